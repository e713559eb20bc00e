#pragma once

#include "file/templatefile.h"
#include "platform/ui/commandbinding.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <span>

class ChartAreaController;
class TdlgChartTemplate;
struct EditorState;

// "よく使うチャートの登録(&W)": the chart template list window, at most one, beside the main window.
// A template picked there is what the chart area's click mode `Template` creates.
class TemplateController : public QObject
{
    Q_OBJECT
public:
    // `chartsChanged` repaints the chart area and the load graph after the list was saved.
    TemplateController(EditorState &state, ChartAreaController &chartArea, QWidget *window,
                       std::function<void()> chartsChanged, const CommandLookup &commands,
                       QObject *parent = nullptr);

    static std::span<const CommandBinding<TemplateController>> bindings();

    void actChartTemplateExecute();
    // The schedule was replaced: the window closes, so nothing of the old one is applied.
    void documentReset();

    TdlgChartTemplate *window() const;
    const std::optional<ChartTemplate> &picked() const { return m_picked; }

private:
    QString filePath() const;
    void pick(const ChartTemplate &entry);
    void dropPick();
    void save();
    void closed();
    void showPointer();

    EditorState &m_state;
    ChartAreaController &m_chartArea;
    QWidget *m_window;
    std::function<void()> m_chartsChanged;
    QPointer<TdlgChartTemplate> m_dialog;
    std::optional<ChartTemplate> m_picked;
};
