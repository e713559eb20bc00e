#include "app/toolbarlayout.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>

#include <algorithm>

namespace {

// Windows' show states kept in "Form.Show".
constexpr int kShowNormal = 1;
constexpr int kShowMaximized = 3;

// Names of the four docks as kept in the toolbar positions.
QString dockName(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::TopToolBarArea:
        return QStringLiteral("dockTop");
    case Qt::BottomToolBarArea:
        return QStringLiteral("dockBottom");
    case Qt::LeftToolBarArea:
        return QStringLiteral("dockLeft");
    case Qt::RightToolBarArea:
        return QStringLiteral("dockRight");
    default:
        return QString();
    }
}

Qt::ToolBarArea dockArea(const QString &name)
{
    if (name.compare(QLatin1String("dockTop"), Qt::CaseInsensitive) == 0)
        return Qt::TopToolBarArea;
    if (name.compare(QLatin1String("dockBottom"), Qt::CaseInsensitive) == 0)
        return Qt::BottomToolBarArea;
    if (name.compare(QLatin1String("dockLeft"), Qt::CaseInsensitive) == 0)
        return Qt::LeftToolBarArea;
    if (name.compare(QLatin1String("dockRight"), Qt::CaseInsensitive) == 0)
        return Qt::RightToolBarArea;
    return Qt::NoToolBarArea;
}

} // namespace

void ApplyWindowPlacement(QMainWindow &window, const WindowPlacement &placement)
{
    if (!placement.present)
        return;
    // The stored rectangle is the window's client area; right and bottom are edges, not sizes.
    const QRect rect(placement.x, placement.y, placement.xSize - placement.x, placement.ySize - placement.y);
    if (rect.width() < window.minimumWidth() || rect.height() < window.minimumHeight())
        return;
    // A window stored on a screen that is gone keeps the default placement rather than opening
    // out of reach.
    bool onScreen = false;
    for (const QScreen *screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(rect);
    if (onScreen)
        window.setGeometry(rect);
    if (placement.show == kShowMaximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

WindowPlacement CurrentWindowPlacement(const QMainWindow &window)
{
    const QRect rect = window.isMaximized() || window.isFullScreen() ? window.normalGeometry() : window.geometry();
    WindowPlacement placement;
    placement.present = true;
    placement.flags = 0;
    placement.show = window.isMaximized() ? kShowMaximized : kShowNormal;
    placement.maxX = -1;
    placement.maxY = -1;
    placement.x = rect.x();
    placement.y = rect.y();
    placement.xSize = rect.x() + rect.width();
    placement.ySize = rect.y() + rect.height();
    return placement;
}

void ToolbarLayout::floatToolBar(QToolBar *toolBar, const QPoint &topLeft, bool visible) const
{
    // The window flags a toolbar takes when the user tears it off its dock.
    toolBar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    // A place on none of the screens leaves the toolbar where the window is.
    bool onScreen = false;
    for (const QScreen *screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().contains(topLeft);
    toolBar->move(onScreen ? topLeft : m_window.geometry().topLeft());
    toolBar->setVisible(visible);
}

QMap<QString, ToolbarPosition> ToolbarLayout::current(const QMap<QString, ToolbarPosition> &stored) const
{
    // Rows are the lines of a dock in screen order: top to bottom for horizontal docks, left to
    // right for vertical ones.
    QMap<QString, ToolbarPosition> positions;
    QMap<Qt::ToolBarArea, QList<int>> lineCoordinates;
    const auto lineOf = [this](QToolBar *toolBar) {
        const Qt::ToolBarArea area = m_window.toolBarArea(toolBar);
        const bool horizontal = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
        return horizontal ? toolBar->y() : toolBar->x();
    };
    for (QToolBar *toolBar : m_toolBars)
        if (!toolBar->isFloating())
            lineCoordinates[m_window.toolBarArea(toolBar)].append(lineOf(toolBar));
    for (auto &coordinates : lineCoordinates) {
        std::sort(coordinates.begin(), coordinates.end());
        coordinates.erase(std::unique(coordinates.begin(), coordinates.end()), coordinates.end());
    }
    for (QToolBar *toolBar : m_toolBars) {
        const Qt::ToolBarArea area = m_window.toolBarArea(toolBar);
        const bool horizontal = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
        ToolbarPosition position = stored.value(toolBar->objectName());
        position.visible = !toolBar->isHidden();
        position.lastDock = dockName(area);
        if (toolBar->isFloating()) {
            position.dockedTo.clear();
            position.floatLeft = toolBar->x();
            position.floatTop = toolBar->y();
        } else {
            position.dockedTo = dockName(area);
            position.dockRow = int(lineCoordinates.value(area).indexOf(lineOf(toolBar)));
            position.dockPos = horizontal ? toolBar->x() : toolBar->y();
        }
        positions.insert(toolBar->objectName(), position);
    }
    return positions;
}

void ToolbarLayout::apply(const QMap<QString, ToolbarPosition> &positions) const
{
    struct Placed
    {
        QToolBar *toolBar;
        Qt::ToolBarArea area;
        int row;
        int pos;
    };
    QList<Placed> placed;
    for (QToolBar *toolBar : m_toolBars) {
        Qt::ToolBarArea area = m_window.toolBarArea(toolBar);
        int row = 0;
        int pos = 0;
        if (positions.contains(toolBar->objectName())) {
            const ToolbarPosition &position = positions[toolBar->objectName()];
            // A toolbar that floated at close comes back docked where it last was.
            const Qt::ToolBarArea stored =
                dockArea(position.dockedTo.isEmpty() ? position.lastDock : position.dockedTo);
            if (stored != Qt::NoToolBarArea && toolBar->isAreaAllowed(stored))
                area = stored;
            row = position.dockRow;
            pos = position.dockPos;
            toolBar->setVisible(position.visible);
        }
        placed.append({toolBar, area, row, pos});
    }
    // The menu bar stays first in its dock.
    std::stable_sort(placed.begin(), placed.end(), [this](const Placed &a, const Placed &b) {
        if (a.area != b.area)
            return a.area < b.area;
        if ((a.toolBar == m_menuBar) != (b.toolBar == m_menuBar))
            return a.toolBar == m_menuBar;
        if (a.row != b.row)
            return a.row < b.row;
        return a.pos < b.pos;
    });
    // Re-dock line by line. Lines of the top and left docks are added from the window's edge
    // inward, which is screen order; the bottom and right docks grow from their edge inward, so
    // their lines go in reverse, after the horizontal bar on the outermost bottom line.
    m_window.removeToolBar(m_fixedBar);
    for (const Placed &entry : std::as_const(placed))
        m_window.removeToolBar(entry.toolBar);
    m_window.addToolBar(Qt::BottomToolBarArea, m_fixedBar);
    for (Qt::ToolBarArea area :
         {Qt::TopToolBarArea, Qt::LeftToolBarArea, Qt::BottomToolBarArea, Qt::RightToolBarArea}) {
        QList<QList<QToolBar *>> lines;
        for (qsizetype i = 0; i < placed.size(); ++i) {
            const Placed &entry = placed[i];
            if (entry.area != area)
                continue;
            const bool sameLine = !lines.isEmpty() && placed[i - 1].area == area &&
                                  placed[i - 1].row == entry.row && placed[i - 1].toolBar != m_menuBar;
            if (!sameLine)
                lines.append(QList<QToolBar *>());
            lines.last().append(entry.toolBar);
        }
        if (area == Qt::BottomToolBarArea || area == Qt::RightToolBarArea)
            std::reverse(lines.begin(), lines.end());
        for (qsizetype line = 0; line < lines.size(); ++line) {
            if (line > 0 || area == Qt::BottomToolBarArea)
                m_window.addToolBarBreak(area);
            for (QToolBar *toolBar : std::as_const(lines[line])) {
                m_window.addToolBar(area, toolBar);
                toolBar->setVisible(!positions.contains(toolBar->objectName()) ||
                                    positions[toolBar->objectName()].visible);
            }
        }
    }
    // A toolbar that floated at close floats again where it was left, once it is docked in its
    // last dock (where the user can put it back by dragging).
    for (QToolBar *toolBar : m_toolBars) {
        const auto found = positions.constFind(toolBar->objectName());
        if (found == positions.cend() || !found->dockedTo.isEmpty() || !toolBar->isFloatable() ||
            toolBar == m_menuBar)
            continue;
        floatToolBar(toolBar, QPoint(found->floatLeft, found->floatTop), found->visible);
    }
    m_fixedBar->show();
    m_menuBar->show();
}
