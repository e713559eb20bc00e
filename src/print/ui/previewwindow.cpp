/*
 * Builds the chart print preview: a tool bar of page and zoom controls above a
 * QPrintPreviewWidget, which paints every page of its own ChartPrint whenever it asks for a
 * preview. The page box and the preview's current page follow each other both ways, with a signal
 * blocker on the box so that setting one from the other does not loop back. Zoom is always the
 * preview's custom mode, with the percent held in the zoom box. The page size in screen pixels is
 * taken at construction, and the fit zoom is applied once, on the first show, after the layout has
 * sized the preview.
 */
#include "previewwindow.h"

#include <QKeyEvent>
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
#include <cmath>
#include <utility>

namespace {

// Typing Delete in a box of the tool bar changes nothing.
class IgnoreDeleteKey : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returns true for a Delete key press, which Qt takes as handled so the box never sees it;
    // every other event goes on to the base filter.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) ||
               QObject::eventFilter(watched, event);
    }
};

} // namespace

// Keyboard tracking is off, so typing "5" on the way to "50" does not zoom; valueChanged fires
// only when the edit is finished or an arrow steps. The filter is parented to the box and goes
// away with it.
QSpinBox *AddZoomBox(QToolBar *bar, QPrintPreviewWidget *preview)
{
    bar->addWidget(new QLabel(QStringLiteral("倍率"), bar));
    auto *box = new QSpinBox(bar);
    box->setObjectName(QStringLiteral("speZoom"));
    box->setRange(30, 100);
    box->setSingleStep(10);
    box->setSuffix(QStringLiteral("％"));
    box->setKeyboardTracking(false);
    box->installEventFilter(new IgnoreDeleteKey(box));
    bar->addWidget(box);
    QObject::connect(box, &QSpinBox::valueChanged, preview, [preview](int percent) {
        preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview->setZoomFactor(percent / 100.0);
    });
    return box;
}

void SetPreviewZoom(QSpinBox *box, QPrintPreviewWidget *preview, int percent)
{
    // When the box already holds the value, setValue emits nothing, so the preview is zoomed here
    // directly too. The factor is read back from the box, so it is the clamped value: a fit of 25
    // gives 30 and a factor of 0.3.
    box->setValue(std::clamp(percent, 30, 100));
    preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview->setZoomFactor(box->value() / 100.0);
}

TfrmLightRep::TfrmLightRep(const ChartPrint::Context &context, QPrinter &printer, double screenDpi,
                           QWidget *parent)
    : QDialog(parent), m_print(std::make_unique<ChartPrint>(context, printer, screenDpi, true)),
      m_preview(new QPrintPreviewWidget(&printer, this)), m_spePage(new QSpinBox(this))
{
    setObjectName(QStringLiteral("frmLightRep"));
    setWindowTitle(QStringLiteral("印刷"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(this);
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);
    m_preview->setObjectName(QStringLiteral("pvwPage"));

    bar->addWidget(new QLabel(QStringLiteral("ページ"), bar));
    m_spePage->setObjectName(QStringLiteral("spePage"));
    // The range keeps at least 1, so a print without pages still gives the box a valid value; with
    // one page there is nothing to choose, so the box is off.
    m_spePage->setRange(1, std::max(1, pageCount()));
    m_spePage->setEnabled(pageCount() > 1);
    bar->addWidget(m_spePage);
    connect(addButton(QStringLiteral("btnFirstPage"), QStringLiteral("最初のページ")), &QToolButton::clicked,
            this, [this] { showPage(1); });
    connect(addButton(QStringLiteral("btnPriorPage"), QStringLiteral("前のページ")), &QToolButton::clicked,
            this, [this] { showPage(currentPage() - 1); });
    connect(addButton(QStringLiteral("btnNextPage"), QStringLiteral("次のページ")), &QToolButton::clicked,
            this, [this] { showPage(currentPage() + 1); });
    connect(addButton(QStringLiteral("btnLastPage"), QStringLiteral("最後のページ")), &QToolButton::clicked,
            this, [this] { showPage(pageCount()); });
    bar->addSeparator();
    m_speZoom = AddZoomBox(bar, m_preview);
    connect(addButton(QStringLiteral("btnFit"), QStringLiteral("フィット")), &QToolButton::clicked, this,
            &TfrmLightRep::fitZoom);
    connect(addButton(QStringLiteral("btn100"), QStringLiteral("１００％")), &QToolButton::clicked, this,
            [this] { setZoom(100); });
    bar->addSeparator();
    connect(addButton(QStringLiteral("btnPrint"), QStringLiteral("印刷")), &QToolButton::clicked, this,
            [this] {
                // With no handler set, the print button does nothing.
                if (onPrint)
                    onPrint(pageCount());
            });
    QToolButton *close = addButton(QStringLiteral("btnClose"), QStringLiteral("閉じる(&X)"));
    close->setToolTip(QStringLiteral("プレビューを閉じる"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    // The page box changes page when its value is finished, and typing Delete in it changes nothing.
    m_spePage->setKeyboardTracking(false);
    m_spePage->installEventFilter(new IgnoreDeleteKey(m_spePage));
    connect(m_spePage, &QSpinBox::valueChanged, this, [this](int page) { m_preview->setCurrentPage(page); });
    // The preview asks for all pages at once; they are painted from 1 to the page count through
    // one painter on the preview's own printer.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *device) {
        QPainter painter(device);
        m_print->printPages(painter, *device, 1, m_print->pageCount());
    });
    // The box is blocked while it follows the preview, so its valueChanged does not set the
    // preview's page again.
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, [this] {
        const QSignalBlocker blocker(m_spePage);
        m_spePage->setValue(m_preview->currentPage());
    });
    resize(parent ? parent->size() : QSize(900, 700));
    m_preview->updatePreview();
    // The page as the screen shows it at 100 %.
    m_pageSize = printer.pageLayout().fullRectPixels(int(std::lround(screenDpi))).size();
    // Starts at 100 % on page 1; the first show replaces this zoom with the fit zoom.
    setZoom(100);
    showPage(1);
}

void TfrmLightRep::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The fit zoom needs the preview box as the laid-out window gives it.
    if (std::exchange(m_fitted, true))
        return;
    // Activating the layout gives the preview its final size before fitZoom reads it.
    layout()->activate();
    fitZoom();
}

TfrmLightRep::~TfrmLightRep() = default;

QToolButton *TfrmLightRep::addButton(const QString &name, const QString &text)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    // The tooltip drops the mnemonic marker: "閉じる(&X)" becomes "閉じる(X)".
    button->setToolTip(QString(text).remove(QLatin1Char('&')));
    // findChild returns the first tool bar child; the constructor creates only the one.
    findChild<QToolBar *>()->addWidget(button);
    return button;
}

int TfrmLightRep::pageCount() const
{
    return m_print->pageCount();
}

int TfrmLightRep::currentPage() const
{
    return m_preview->currentPage();
}

int TfrmLightRep::zoom() const
{
    return m_speZoom->value();
}

void TfrmLightRep::showPage(int page)
{
    // Prior on page 1 asks for 0 and gets 1; Next on the last page asks for one more and gets the
    // last.
    page = std::clamp(page, 1, std::max(1, pageCount()));
    m_preview->setCurrentPage(page);
    // Blocked so the box's valueChanged does not set the preview's page a second time.
    const QSignalBlocker blocker(m_spePage);
    m_spePage->setValue(page);
}

void TfrmLightRep::setZoom(int percent)
{
    SetPreviewZoom(m_speZoom, m_preview, percent);
}

void TfrmLightRep::fitZoom()
{
    const QSize box = m_preview->size();
    setZoom(FitZoom(box.width(), box.height(), m_pageSize.width(), m_pageSize.height()));
}
