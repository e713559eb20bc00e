#pragma once

#include "platform/ui/commandbinding.h"

#include <QObject>

#include <span>

class ChartAreaController;
class QMenu;
class QWidget;
class TChart;
struct EditorState;

// The commands on the current chart or the chart selection, from the menus, the toolbar and the
// chart context menu: add at the context point, delete, complete and reopen, link, select linked
// and unlink, select by a shared property, colour, the chart clipboard (copy, cut, paste by click,
// at the context point, on the charts' own dates), the chart settings dialog and running a chart's
// associated files. Each edit records its undo snapshot first, then changes the charts, lets the
// chart area follow and marks the document modified.
class ChartCommands : public QObject
{
    Q_OBJECT
public:
    ChartCommands(EditorState &state, ChartAreaController &area, QWidget *window, const CommandLookup &commands,
                  QObject *parent = nullptr);

    static std::span<const CommandBinding<ChartCommands>> bindings();

    // Handlers.
    void actChartDeleteExecute();
    void actChartSettingExecute();
    void mitChartAdd2Click();
    void mitChartEndClick();
    void mitChartEndKaijyoClick();
    void mitChartLinkClick();
    void mitChartLinkSelectClick();
    void mitChartLinkDelClick();
    void mitGroupSelChartClick();
    void mitItemSelChartClick();
    void mitSelectStDateClick();
    void mitSelectEdDateClick();
    void mitColorChange2Click();
    void actChartCopyExecute();
    void actChartCutExecute();
    void actChartPasteExecute();
    void mitPasteClick();
    void mitPaste2Click();
    void kanlenSubMenuClick(int entry);

    // Deletes the charts concerned; false when nothing was deleted (a lone locked chart), so the
    // Delete key can go on to the event or memo.
    bool deleteCharts();
    // A paste at client x `x` and document y `h`: the copied charts keep their layout, or a single
    // copy lands there; `keepDates` keeps the charts' own dates.
    void pasteAt(int x, int h, bool keepDates);

private:
    void pasteClicked(int x, int h, bool shiftHeld);
    void setCompleted(bool completed);
    void select(const QList<TChart *> &charts);
    void fillAssociatedFiles(QMenu *menu);
    void updateActions();

    EditorState &m_state;
    ChartAreaController &m_area;
    QWidget *m_window;
    const CommandLookup &m_commands;
};
