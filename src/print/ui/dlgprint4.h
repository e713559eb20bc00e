#pragma once

#include "print/ui/dlgprint3.h"

class QRadioButton;

// "印刷指定" of the ToDo list: copies, printer, "用紙サイズ" "A4縦" / "A4横"; OK reads "印刷", and
// "プレビュー" hands the choice to `onPreview`.
class TdlgPrint4 : public DialogBase
{
    Q_OBJECT
public:
    TdlgPrint4(const QStringList &printers, int printerIndex, bool landscape, QWidget *parent = nullptr);

    ReportPrintChoice choice() const;
    // From a preview window: the orientation is the preview's and there is no second preview.
    void fixForPreview();

    std::function<void(int printerIndex)> onPrinterChosen;
    std::function<void(const ReportPrintChoice &)> onPreview;

private:
    QComboBox *m_cmbCopies;
    QComboBox *m_cmbPrinterName;
    QRadioButton *m_rbPortrait;
    QRadioButton *m_rbLandscape;
    QPushButton *m_btnPreview;
};
