#pragma once

#include <QObject>

#include <functional>

class QWidget;

// What the window's own keys do; each area offers its part. A deletion returns whether it deleted
// something.
struct WindowKeyActions
{
    std::function<bool()> chartAreaIdle;
    std::function<void()> cancelClickMode;
    // Esc while the chart area's mouse is busy: the drag, rubber band or link pick is dropped.
    std::function<void()> cancelMouseWork;
    // An undo or redo key: what an in-place editor holds becomes a step first, so that undo is
    // there to take it back.
    std::function<void()> commitEditors;
    std::function<bool()> chartTextOpen;
    std::function<bool()> deleteCharts;
    std::function<bool()> deleteEvent;
    std::function<bool()> deleteMemo;
    // Scrolls the item list by `step` pixels (clamped to its range).
    std::function<void(int step)> scrollItems;
    // Repeats the last search, downward or upward (the direction is kept for later searches).
    std::function<void(bool upward)> searchAgain;
    // F1: the help.
    std::function<void()> showHelp;
};

// The keys the window sees before the focused control does (`FormKeyDown`): Esc drops a drag in
// progress or a pending chart-area click mode, Page Up / Page Down scroll the item list, Delete
// deletes the selected charts, then the selected event and memo box, F3 repeats the last
// search and F1 opens the help. Apart from Esc they act only while the chart area's mouse is
// idle; a key they do not use goes on to the focused control. Undo and redo keys always reach the window's commands, even when
// a text box has the focus: the document's history is the one undo of the window.
class WindowKeys : public QObject
{
    Q_OBJECT
public:
    WindowKeys(QWidget *window, WindowKeyActions actions, QObject *parent = nullptr);
    ~WindowKeys() override;

    // True when the key was used up.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool deleteSelection();

    QWidget *m_window;
    WindowKeyActions m_actions;
};
