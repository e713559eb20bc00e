#include "windowkeys.h"

#include "view/viewgeometry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

WindowKeys::WindowKeys(QWidget *window, WindowKeyActions actions, QObject *parent)
    : QObject(parent), m_window(window), m_actions(std::move(actions))
{
    // The window previews every key: the application's filter sees a key before the control with
    // the focus does.
    qApp->installEventFilter(this);
}

WindowKeys::~WindowKeys()
{
    qApp->removeEventFilter(this);
}

namespace {

// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, and whatever the platform calls undo and redo.
bool isHistoryKey(const QKeyEvent &key)
{
    const QKeyCombination pressed = key.keyCombination();
    return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) ||
           pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_Z) ||
           pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
           pressed == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

} // namespace

bool WindowKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
        // A text box would take the key for its own undo: left unaccepted, it goes to the window's
        // undo or redo command instead.
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->window() == m_window && isHistoryKey(*static_cast<QKeyEvent *>(event))) {
            if (m_actions.commitEditors)
                m_actions.commitEditors();
            event->ignore();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // A key not taken by the focused control travels up to its parents; look at it once, where
    // it starts, and only in this window (never in a dialog or a popup menu).
    QWidget *focus = QApplication::focusWidget();
    if (widget != (focus ? focus : m_window) || widget->window() != m_window)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    return FormKeyDown(key->key(), key->modifiers());
}

bool WindowKeys::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (m_actions.chartAreaIdle && !m_actions.chartAreaIdle()) {
        if (key != Qt::Key_Escape || !m_actions.cancelMouseWork)
            return false;
        m_actions.cancelMouseWork();
        return true;
    }
    switch (key) {
    case Qt::Key_Escape:
        if (m_actions.cancelClickMode)
            m_actions.cancelClickMode();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (m_actions.scrollItems)
            m_actions.scrollItems(key == Qt::Key_PageUp ? -ItemScroll::largeChange : ItemScroll::largeChange);
        return true;
    case Qt::Key_Delete:
        return deleteSelection();
    case Qt::Key_F1:
        if (!m_actions.showHelp)
            return false;
        m_actions.showHelp();
        return true;
    case Qt::Key_F3:
        if (!m_actions.searchAgain)
            return false;
        m_actions.searchAgain(modifiers & Qt::ShiftModifier);
        return true;
    default:
        return false;
    }
}

bool WindowKeys::deleteSelection()
{
    bool deleted = false;
    // While a chart's text is typed, Delete belongs to that text.
    if (!(m_actions.chartTextOpen && m_actions.chartTextOpen()) && m_actions.deleteCharts)
        deleted = m_actions.deleteCharts();
    if (m_actions.deleteEvent && m_actions.deleteEvent())
        deleted = true;
    if (m_actions.deleteMemo && m_actions.deleteMemo())
        deleted = true;
    return deleted;
}
