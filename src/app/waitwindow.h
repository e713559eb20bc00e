#pragma once

#include "file/schedulereader.h"

#include <QWidget>

class QProgressBar;

// The small stay-on-top window "XML展開中．．．" with a progress bar that a schedule load shows.
// It is shown without blocking: the load runs on and moves the bar on.
class WaitWindow : public QWidget
{
    Q_OBJECT
public:
    explicit WaitWindow(QWidget *owner);

    void start(int maximum, int step);
    void advance();
    void finish();

    QProgressBar *bar() const { return m_bar; }
    // The largest maximum and the last value of the latest run, for callers that check progress.
    int lastMaximum() const { return m_lastMaximum; }
    int lastValue() const { return m_lastValue; }

private:
    QWidget *m_owner;
    QProgressBar *m_bar;
    int m_step = 1;
    int m_lastMaximum = 0;
    int m_lastValue = 0;
    int m_shownPercent = -1;
};

// Passes the reader's progress to the wait window, which a failure closes; the caller shows the
// failure (ScheduleReader::failureText names the file).
class WindowReadObserver : public ScheduleReadObserver
{
public:
    explicit WindowReadObserver(WaitWindow *waitWindow) : m_waitWindow(waitWindow) {}

    void progressStarted(int maximum, int step) override;
    void progressAdvanced() override;
    void progressFinished() override;
    void failed(MessageKind kind, const QString &text) override;

private:
    WaitWindow *m_waitWindow;
};
