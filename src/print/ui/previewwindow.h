#pragma once

#include "print/ui/chartprint.h"

#include <QDialog>
#include <QSizeF>

#include <functional>
#include <memory>

class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;
class QToolButton;

// The preview of the chart print ("印刷"): the pages as the print gives them at screen scale, with
// a page box and first, previous, next and last page, the zoom box (30 to 100 %), "フィット",
// "１００％", "印刷" (which hands the page count to `onPrint`) and close.
class TfrmLightRep : public QDialog
{
    Q_OBJECT
public:
    // `printer` is the preview's paper; it must outlive the window.
    TfrmLightRep(const ChartPrint::Context &context, QPrinter &printer, double screenDpi,
                 QWidget *parent = nullptr);
    ~TfrmLightRep() override;

    int pageCount() const;
    int currentPage() const; // from 1
    int zoom() const;        // per cent
    void showPage(int page);
    void setZoom(int percent);
    // "フィット": the zoom that fits the page into the preview box.
    void fitZoom();

    std::function<void(int pageCount)> onPrint;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *addButton(const QString &name, const QString &text);

    std::unique_ptr<ChartPrint> m_print;
    QPrintPreviewWidget *m_preview;
    QSpinBox *m_spePage;
    QSpinBox *m_speZoom;
    QSizeF m_pageSize; // the paper in device pixels
};
