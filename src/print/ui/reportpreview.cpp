/*
 * Shows a BandReport in a modal dialog built from QPrintPreviewWidget and a toolbar for paging,
 * zoom, print and close. The widget asks for pages through paintRequested, which paints every page
 * of the report. The page spin box and previewChanged keep each other in step, with a signal
 * blocker stopping the echo. The page count comes from measuring the report against the body
 * height for its orientation. The first show fits the zoom once the layout has given the widget
 * its size.
 */
#include "print/ui/reportpreview.h"

#include "print/pagegeometry.h"
#include "print/ui/previewwindow.h"

#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

TfrmReportPreview::TfrmReportPreview(const BandReport &report, QPrinter &printer, const QString &caption,
                                     QWidget *parent)
    : QDialog(parent), m_report(report), m_preview(new QPrintPreviewWidget(&printer, this)),
      m_spePage(new QSpinBox(this))
{
    setObjectName(QStringLiteral("frmReportPreview"));
    setWindowTitle(caption);
    // The printer's page setup is prepared from the report before the preview first paints, which
    // happens at updatePreview below.
    PrepareReportDevice(m_report, printer);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(this);
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);
    m_preview->setObjectName(QStringLiteral("pvwPage"));
    const auto button = [this, bar](const QString &name, const QString &text,
                                    const std::function<void()> &action) {
        auto *tool = new QToolButton(bar);
        tool->setObjectName(name);
        tool->setText(text);
        bar->addWidget(tool);
        connect(tool, &QToolButton::clicked, this, action);
    };
    bar->addWidget(new QLabel(QStringLiteral("ページ"), bar));
    m_spePage->setObjectName(QStringLiteral("spePage"));
    // The upper bound is at least 1, so the box keeps a valid range even for a report with no
    // pages.
    m_spePage->setRange(1, std::max(1, pageCount()));
    // Without keyboard tracking, the page changes only when typing ends, not at every digit.
    m_spePage->setKeyboardTracking(false);
    bar->addWidget(m_spePage);
    button(QStringLiteral("btnFirstPage"), QStringLiteral("最初のページ"), [this] { showPage(1); });
    button(QStringLiteral("btnPriorPage"), QStringLiteral("前のページ"),
           [this] { showPage(currentPage() - 1); });
    button(QStringLiteral("btnNextPage"), QStringLiteral("次のページ"),
           [this] { showPage(currentPage() + 1); });
    button(QStringLiteral("btnLastPage"), QStringLiteral("最後のページ"), [this] { showPage(pageCount()); });
    bar->addSeparator();
    m_speZoom = AddZoomBox(bar, m_preview);
    button(QStringLiteral("btnFit"), QStringLiteral("フィット"), [this] { fitZoom(); });
    button(QStringLiteral("btn100"), QStringLiteral("１００％"), [this] { setZoom(100); });
    bar->addSeparator();
    button(QStringLiteral("btnPrint"), QStringLiteral("印刷"), [this] {
        if (onPrint)
            onPrint(pageCount());
    });
    button(QStringLiteral("btnClose"), QStringLiteral("閉じる(&X)"), [this] { reject(); });

    connect(m_spePage, &QSpinBox::valueChanged, this, [this](int page) { m_preview->setCurrentPage(page); });
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *device) {
        QPainter painter(device);
        PaintBandReport(m_report, painter, *device, 1, pageCount());
    });
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, [this] {
        // Blocks the box's valueChanged, so setting it from the widget does not call
        // setCurrentPage again.
        const QSignalBlocker blocker(m_spePage);
        m_spePage->setValue(m_preview->currentPage());
    });
    // The dialog is sized to the parent, or to 900 by 700 without one, and opens at 100 %;
    // showEvent fits the zoom later.
    resize(parent ? parent->size() : QSize(900, 700));
    m_preview->updatePreview();
    setZoom(100);
}

void TfrmReportPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The fit zoom needs the preview box as the laid-out window gives it.
    if (std::exchange(m_fitted, true))
        return;
    // Activating the layout first gives the preview widget its real size for the fit.
    layout()->activate();
    fitZoom();
}

int TfrmReportPreview::zoom() const
{
    return m_speZoom->value();
}

void TfrmReportPreview::setZoom(int percent)
{
    SetPreviewZoom(m_speZoom, m_preview, percent);
}

void TfrmReportPreview::fitZoom()
{
    // The page as the screen shows it at 100 %.
    const QSizeF page =
        ReportPageLayout(m_report.orientation).fullRectPixels(logicalDpiY()).size();
    // FitZoom receives the preview widget's size and the page's size at 100 %.
    setZoom(FitZoom(m_preview->width(), m_preview->height(), page.width(), page.height()));
}

int TfrmReportPreview::pageCount() const
{
    return m_report.pageCount(ReportBodySize(m_report.orientation).height());
}

int TfrmReportPreview::currentPage() const
{
    return m_preview->currentPage();
}

void TfrmReportPreview::showPage(int page)
{
    // Clamps to the range 1 to pageCount, so "previous" on page 1 and "next" on the last page stay
    // where they are.
    m_preview->setCurrentPage(std::clamp(page, 1, pageCount()));
}
