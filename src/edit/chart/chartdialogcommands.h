#pragma once

#include "platform/ui/commandbinding.h"

#include <QObject>

#include <functional>
#include <span>

class ChartAreaController;
class QLabel;
class QWidget;
struct EditorState;

// What the chart dialog commands need of the view beyond the chart area.
struct ChartDialogViewAccess
{
    // Lays out the items from the one given on (heights, tops, scroll ranges).
    std::function<void(int first)> layoutItems;
    // Repaints the item panel, the chart area and the load graph.
    std::function<void()> repaintAll;
    std::function<void()> repaintLoadGraph;
    std::function<void(int position)> setScrollPosition;
    QLabel *lblItemSuu = nullptr;
};

// The chart commands that open a dialog of their own: height and position, move by days, repeat,
// file association and font on the current chart, and delete-all over the whole schedule. Each
// commits the in-place text first, runs its dialog (which applies the result on OK), then lets
// the view follow and marks the document modified.
class ChartDialogCommands : public QObject
{
    Q_OBJECT
public:
    ChartDialogCommands(EditorState &state, ChartAreaController &area, const ChartDialogViewAccess &view,
                        QWidget *window, const CommandLookup &commands, QObject *parent = nullptr);

    static std::span<const CommandBinding<ChartDialogCommands>> bindings();

    // Handlers.
    void mitChartHeightClick();
    void mitChartMoveClick();
    void mitChartRepeatClick();
    void mitChartKanlenClick();
    void mitFontChange2Click();
    void actChartDeleteAllExecute();

private:
    void updateActions();
    // The charts concerned changed: caches, repaint, modified.
    void chartsChanged();

    EditorState &m_state;
    ChartAreaController &m_area;
    ChartDialogViewAccess m_view;
    QWidget *m_window;
    const CommandLookup &m_commands;
};
