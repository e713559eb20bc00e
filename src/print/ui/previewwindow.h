#pragma once

#include "print/ui/chartprint.h"

#include <QDialog>
#include <QSizeF>

#include <functional>
#include <memory>

class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;
class QToolBar;
class QToolButton;

// The "倍率" box of a preview tool bar (30 to 100 % in steps of 10, typing Delete in it changes
// nothing): a finished value zooms `preview`.
QSpinBox *AddZoomBox(QToolBar *bar, QPrintPreviewWidget *preview);
// Puts `percent` (limited to 30 .. 100) into the box and zooms the preview to it.
void SetPreviewZoom(QSpinBox *box, QPrintPreviewWidget *preview, int percent);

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
    void showEvent(QShowEvent *event) override;

private:
    QToolButton *addButton(const QString &name, const QString &text);

    std::unique_ptr<ChartPrint> m_print;
    QPrintPreviewWidget *m_preview;
    QSpinBox *m_spePage;
    QSpinBox *m_speZoom;
    QSizeF m_pageSize; // the paper in screen pixels
    bool m_fitted = false;
};
