#include "app/waitwindow.h"

#include "platform/ui/prompts.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

WaitWindow::WaitWindow(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_owner(owner), m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmWait"));
    setWindowTitle(ScheduleReader::kWaitCaption);
    m_bar->setObjectName(QStringLiteral("pgbWait"));
    m_bar->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_bar);
    setFixedSize(300, 50);
}

void WaitWindow::start(int maximum, int step)
{
    m_step = std::max(step, 1);
    m_bar->setRange(0, std::max(maximum, 1));
    m_bar->setValue(0);
    m_lastMaximum = maximum;
    m_lastValue = 0;
    m_shownPercent = -1;
    // Centred on the main window; before the window is first shown (a file opened at start-up),
    // on the screen it will appear on.
    if (m_owner) {
        QRect area = m_owner->frameGeometry();
        if (!m_owner->isVisible()) {
            if (const QScreen *screen = m_owner->screen())
                area = screen->availableGeometry();
        }
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    // Let the window appear before the load takes the thread; the user's input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitWindow::advance()
{
    m_lastValue = std::min(m_lastValue + m_step, m_bar->maximum());
    m_bar->setValue(m_lastValue);
    // Repaint whole percents only, so a large file is not slowed down by its progress bar.
    const int percent = int(qint64(m_lastValue) * 100 / m_bar->maximum());
    if (percent != m_shownPercent && isVisible()) {
        m_shownPercent = percent;
        m_bar->repaint();
    }
}

void WaitWindow::finish()
{
    hide();
}

void WindowReadObserver::progressStarted(int maximum, int step)
{
    if (m_waitWindow)
        m_waitWindow->start(maximum, step);
}

void WindowReadObserver::progressAdvanced()
{
    if (m_waitWindow)
        m_waitWindow->advance();
}

void WindowReadObserver::progressFinished()
{
    if (m_waitWindow)
        m_waitWindow->finish();
}

void WindowReadObserver::failed(MessageKind kind, const QString &text)
{
    Q_UNUSED(kind)
    Q_UNUSED(text)
    // The caller shows the failure with the file's name; the wait window must not hide it.
    progressFinished();
}
