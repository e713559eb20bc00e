#pragma once

#include "settings/settings.h"

#include <QList>
#include <QMap>
#include <QString>

class QMainWindow;
class QPoint;
class QToolBar;

// The window's stored placement (its client rectangle and show state) put back and read again. A
// placement on no screen, or smaller than the window's minimum, leaves the window where it is.
void ApplyWindowPlacement(QMainWindow &window, const WindowPlacement &placement);
WindowPlacement CurrentWindowPlacement(const QMainWindow &window);

// Where the dockable toolbars of a main window are, as the settings keep it (dock, line, place
// in the line, floating position), read from the window and put back into it. The menu bar's
// toolbar stays first in its dock; the fixed bar keeps the outermost line of the bottom dock.
class ToolbarLayout
{
public:
    ToolbarLayout(QMainWindow &window, QList<QToolBar *> toolBars, QToolBar *menuBar, QToolBar *fixedBar)
        : m_window(window), m_toolBars(std::move(toolBars)), m_menuBar(menuBar), m_fixedBar(fixedBar)
    {}

    // Re-docks every toolbar line by line as `positions` says; a toolbar that floated floats again.
    void apply(const QMap<QString, ToolbarPosition> &positions) const;
    // The positions now, keeping what `stored` held for the keys the window does not decide.
    QMap<QString, ToolbarPosition> current(const QMap<QString, ToolbarPosition> &stored) const;

private:
    void floatToolBar(QToolBar *toolBar, const QPoint &topLeft, bool visible) const;

    QMainWindow &m_window;
    QList<QToolBar *> m_toolBars;
    QToolBar *m_menuBar;
    QToolBar *m_fixedBar;
};
