#pragma once

#include "print/ui/printdesk.h"

#include "platform/ui/dialogbase.h"

#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// What "印刷指定" asks: the pages, the printer, the copies and the creation date.
struct PrintRequest
{
    PaperSettings paper;
    bool allPages = true;
    int from = 1;
    int to = 999;
    QDate creationDate;

    // Pages to print, from 1: 1 to 999 for all pages.
    int firstPage() const { return allPages ? 1 : from; }
    int lastPage() const;
};

// "印刷指定": the print range ("すべて" or "ページ指定" with `speStart` "～" `speEnd`), the printer,
// the copies, the creation date; "ページ設定" and "プリンタ設定" run through the caller. OK reads
// "印刷".
class TdlgPrint1 : public DialogBase
{
    Q_OBJECT
public:
    // `lastPage` limits the page boxes and presets `speEnd` (the preview knows its page count);
    // 0 leaves them at 1 to 999.
    TdlgPrint1(const PrintRequest &request, const QStringList &printers, int lastPage = 0,
               QWidget *parent = nullptr);

    const PrintRequest &request() const { return m_request; }
    // "ページ設定" and "プリンタ設定": the caller opens its dialogs; the printer set-up gives back
    // the paper settings it read, nothing when it was cancelled or failed.
    std::function<void()> onPageSetting;
    std::function<std::optional<PaperSettings>(const PaperSettings &)> onPrinterSetting;

protected:
    bool commitInput() override;

private:
    void showPaper(const PaperSettings &paper);
    void rangeChanged();

    PrintRequest m_request;
    QRadioButton *m_rbAll;
    QRadioButton *m_rbPages;
    QSpinBox *m_speStart;
    QSpinBox *m_speEnd;
    QLabel *m_lblRangeTo; // "～" between the page boxes
    QSpinBox *m_speCopies;
    QComboBox *m_cmbPrinter;
    QDateEdit *m_dtpCreation;
};
