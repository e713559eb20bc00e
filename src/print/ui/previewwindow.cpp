#include "previewwindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmLightRep::TfrmLightRep(const ChartPrint::Context &context, QPrinter &printer, double screenDpi,
                           QWidget *parent)
    : QDialog(parent), m_print(std::make_unique<ChartPrint>(context, printer, screenDpi, true)),
      m_preview(new QPrintPreviewWidget(&printer, this)), m_spePage(new QSpinBox(this)),
      m_speZoom(new QSpinBox(this))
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
    bar->addWidget(new QLabel(QStringLiteral("倍率"), bar));
    m_speZoom->setObjectName(QStringLiteral("speZoom"));
    m_speZoom->setRange(30, 100);
    m_speZoom->setSingleStep(10);
    m_speZoom->setSuffix(QStringLiteral("％"));
    bar->addWidget(m_speZoom);
    connect(addButton(QStringLiteral("btnFit"), QStringLiteral("フィット")), &QToolButton::clicked, this,
            &TfrmLightRep::fitZoom);
    connect(addButton(QStringLiteral("btn100"), QStringLiteral("１００％")), &QToolButton::clicked, this,
            [this] { setZoom(100); });
    bar->addSeparator();
    connect(addButton(QStringLiteral("btnPrint"), QStringLiteral("印刷")), &QToolButton::clicked, this,
            [this] {
                if (onPrint)
                    onPrint(pageCount());
            });
    QToolButton *close = addButton(QStringLiteral("btnClose"), QStringLiteral("閉じる(&X)"));
    close->setToolTip(QStringLiteral("プレビューを閉じる"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    // A box changes page or zoom when its value is finished, and typing Delete in it changes nothing.
    for (QSpinBox *box : {m_spePage, m_speZoom}) {
        box->setKeyboardTracking(false);
        box->installEventFilter(this);
    }
    connect(m_spePage, &QSpinBox::valueChanged, this, [this](int page) { m_preview->setCurrentPage(page); });
    connect(m_speZoom, &QSpinBox::valueChanged, this, [this](int percent) {
        m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_preview->setZoomFactor(percent / 100.0);
    });
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *device) {
        QPainter painter(device);
        m_print->printPages(painter, *device, 1, m_print->pageCount());
    });
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, [this] {
        const QSignalBlocker blocker(m_spePage);
        m_spePage->setValue(m_preview->currentPage());
    });
    resize(parent ? parent->size() : QSize(900, 700));
    m_preview->updatePreview();
    m_pageSize = printer.pageLayout().fullRectPixels(printer.resolution()).size();
    fitZoom();
    showPage(1);
}

TfrmLightRep::~TfrmLightRep() = default;

bool TfrmLightRep::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_spePage || watched == m_speZoom) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete)
        return true;
    return QDialog::eventFilter(watched, event);
}

QToolButton *TfrmLightRep::addButton(const QString &name, const QString &text)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(QString(text).remove(QLatin1Char('&')));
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
    page = std::clamp(page, 1, std::max(1, pageCount()));
    m_preview->setCurrentPage(page);
    const QSignalBlocker blocker(m_spePage);
    m_spePage->setValue(page);
}

void TfrmLightRep::setZoom(int percent)
{
    m_speZoom->setValue(std::clamp(percent, 30, 100));
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(m_speZoom->value() / 100.0);
}

void TfrmLightRep::fitZoom()
{
    const QSize box = m_preview->size();
    setZoom(FitZoom(box.width(), box.height(), m_pageSize.width(), m_pageSize.height()));
}
