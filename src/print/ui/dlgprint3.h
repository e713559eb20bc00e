#pragma once

#include "platform/ui/dialogbase.h"

#include <functional>

class QComboBox;
class QFormLayout;
class QPushButton;

// What the report print dialogs choose besides their filters.
struct ReportPrintChoice
{
    int printerIndex = -1; // in the printer list; -1 the first
    int copies = 1;        // 1 to 10
    bool landscape = false;
};

// Adds "部数" ("1" to "10") and "プリンタ" rows to `form` owned by `parent`; choosing a printer calls
// `printerChosen` at once.
QComboBox *AddCopiesRow(QFormLayout *form, QWidget *parent, int copies);
QComboBox *AddPrinterRow(QFormLayout *form, QWidget *parent, const QStringList &printers, int printerIndex,
                         const std::function<void(int)> &printerChosen);

// "印刷指定" of the project information sheet: copies, printer, the fixed note "用紙サイズ　A4横";
// OK reads "印刷", and "プレビュー" hands the choice to `onPreview`.
class TdlgPrint3 : public DialogBase
{
    Q_OBJECT
public:
    TdlgPrint3(const QStringList &printers, int printerIndex, QWidget *parent = nullptr);

    ReportPrintChoice choice() const;
    // From a preview window the preview button is hidden.
    void hidePreview();

    std::function<void(int printerIndex)> onPrinterChosen;
    std::function<void(const ReportPrintChoice &)> onPreview;

private:
    QComboBox *m_cmbCopies;
    QComboBox *m_cmbPrinterName;
    QPushButton *m_btnPreview;
};
