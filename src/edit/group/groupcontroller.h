#pragma once

#include "platform/ui/commandbinding.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <span>

class ChartAreaController;
class TdlgGroup;
struct EditorState;

// "グループの設定(&G)": the group window, at most one, beside the main window. Its rows replace
// the schedule's group table on OK; a row pressed there paints its group onto clicked charts.
class GroupController : public QObject
{
    Q_OBJECT
public:
    // `chartsChanged` repaints the chart area and the load graph after the table was applied.
    GroupController(EditorState &state, ChartAreaController &chartArea, QWidget *window,
                    std::function<void()> chartsChanged, const CommandLookup &commands, QObject *parent = nullptr);

    static std::span<const CommandBinding<GroupController>> bindings();

    void actGroupExecute();
    // The schedule was replaced: the window closes, so its rows never reach the new schedule.
    void documentReset();

    TdlgGroup *window() const;

private:
    void setPaint(const QString &name, int color);
    void apply();
    void closed();
    void showPointer();

    EditorState &m_state;
    ChartAreaController &m_chartArea;
    QWidget *m_window;
    std::function<void()> m_chartsChanged;
    QPointer<TdlgGroup> m_dialog;
};
