#pragma once

#include "print/ui/bandreport.h"

#include <QDialog>

#include <functional>

class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;

// The preview of a list report: its pages on the paper of `printer`, a page box with first,
// previous, next and last page, the zoom box "倍率", "フィット", "１００％", "印刷" (which hands the page count to
// `onPrint`) and close.
class TfrmReportPreview : public QDialog
{
    Q_OBJECT
public:
    // `printer` is the preview's paper; it must outlive the window.
    TfrmReportPreview(const BandReport &report, QPrinter &printer, const QString &caption,
                      QWidget *parent = nullptr);

    int pageCount() const;
    int currentPage() const;
    void showPage(int page);
    int zoom() const; // per cent
    void setZoom(int percent);
    // "フィット": the zoom that fits the page into the preview box.
    void fitZoom();

    std::function<void(int pageCount)> onPrint;

protected:
    void showEvent(QShowEvent *event) override;

private:
    BandReport m_report;
    QPrintPreviewWidget *m_preview;
    QSpinBox *m_spePage;
    QSpinBox *m_speZoom = nullptr;
    bool m_fitted = false;
};
