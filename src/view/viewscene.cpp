#include "viewscene.h"

#include "charthittest.h"
#include "chartindex.h"
#include "chartlayout.h"
#include "dateheader.h"
#include "hinttext.h"
#include "itemlayout.h"
#include "itempanel.h"
#include "memolabels.h"
#include "model/calendar.h"
#include "model/records.h"
#include "progressline.h"
#include "rowsource.h"
#include "settings/settings.h"
#include "viewgeometry.h"

#include <QPainter>

#include <algorithm>
#include <limits>
#include <utility>

void ViewScene::rebuildCaches()
{
    m_chartIndex.rebuild(m_schedule.itemlist);
    m_loadIndex.rebuild(m_schedule);
    m_hintTexts.clear();
    m_chainKnown = false;
}

namespace {

// Calls `visit` with every item of `spans` that is in the list.
template<typename Visit>
void forEachItemIn(const OwnedList<TItem> &items, const std::vector<ItemSpan> &spans, Visit visit)
{
    for (const ItemSpan &span : spans)
        for (int i = std::max(span.first, 0); i < std::min(span.first + span.count, int(items.size())); ++i)
            visit(*items[i]);
}

} // namespace

void ViewScene::itemsAboutToChange(const ItemSpans &items, bool chartsKept)
{
    m_loadsBefore.clear();
    size_t itemCount = 0;
    for (const ItemSpan &span : items.spans)
        itemCount += size_t(std::max(span.count, 0));
    // Noting more than a part of the schedule costs what a rebuild after costs.
    m_loadsNoted = !items.all && (chartsKept || itemCount * 8 <= m_schedule.itemlist.size() + 8);
    if (m_loadsNoted && !chartsKept)
        forEachItemIn(m_schedule.itemlist, items.spans,
                      [this](const TItem &item) { m_loadIndex.appendEntriesOf(item, m_loadsBefore); });
    // The chain is kept through edits only while it is shown.
    m_chainTouched = {};
    if (!m_settings.CriticalPathVisible)
        m_chainKnown = false;
    if (m_chainKnown && m_loadsNoted && !chartsKept)
        forEachItemIn(m_schedule.itemlist, items.spans, [this](const TItem &item) {
            for (const auto &chart : item.chartlist)
                m_chainTouched.idsBefore.push_back(chart->idno);
        });
}

void ViewScene::itemsChanged(const ItemSpans &items, bool itemCountChanged, bool chartsKept,
                             const std::optional<std::vector<int32_t>> &relinked)
{
    const bool noted = std::exchange(m_loadsNoted, false);
    if (!noted || items.all) {
        rebuildCaches();
        return;
    }
    m_hintTexts.clear();
    if (itemCountChanged)
        m_chartIndex.rebuild(m_schedule.itemlist);
    else
        m_chartIndex.itemsEdited(m_schedule.itemlist, items.spans);
    if (chartsKept)
        return; // items that only changed places keep their charts' dates and links
    updateDrivingChain(items, relinked);
    std::vector<ChartLoadIndex::Entry> after;
    forEachItemIn(m_schedule.itemlist, items.spans,
                  [&](const TItem &item) { m_loadIndex.appendEntriesOf(item, after); });
    if (!m_loadIndex.replace(m_schedule, m_loadsBefore, std::move(after)))
        m_loadIndex.rebuild(m_schedule);
}

void ViewScene::updateDrivingChain(const ItemSpans &items, const std::optional<std::vector<int32_t>> &relinked)
{
    if (!m_chainKnown)
        return;
    if (!relinked) {
        m_chainKnown = false;
        return;
    }
    DrivingChain::Touched touched = std::exchange(m_chainTouched, {});
    touched.relinked = *relinked;
    forEachItemIn(m_schedule.itemlist, items.spans, [&](const TItem &item) {
        for (const auto &chart : item.chartlist)
            touched.chartsNow.push_back(chart.get());
    });
    m_chain.update(touched, [this](int32_t idno) -> const TChart * {
        return m_chartIndex.find(m_schedule.itemlist, idno);
    });
}

QString ViewScene::hintTextOf(const TChart &chart)
{
    if (m_hintLines != m_settings.Hint) {
        m_hintTexts.clear();
        m_hintLines = m_settings.Hint;
    }
    auto text = m_hintTexts.constFind(&chart);
    if (text == m_hintTexts.constEnd())
        // The drift and the slack are told while the baseline and the critical path are shown;
        // switching either drops the texts built so far.
        text = m_hintTexts.insert(
            &chart, BuildHintText(chart, m_hintLines, m_calendar,
                                  m_settings.KijunVisible ? &m_schedule.baseline : nullptr,
                                  m_settings.CriticalPathVisible ? drivingChain().slackOf(chart) : std::nullopt));
    return *text;
}

const DrivingChain &ViewScene::drivingChain() const
{
    if (!m_chainKnown) {
        m_chain.compute(m_schedule, m_calendar);
        m_chainKnown = true;
    }
    return m_chain;
}

int ViewScene::stackRows(const ItemSpans &items, bool reordered)
{
    if (items.all && !reordered)
        return stackRows(0);
    if (items.spans.empty() && !items.all)
        return stackRows(int(m_schedule.itemlist.size()));
    int first = items.all ? 0 : std::numeric_limits<int>::max();
    int last = items.all ? int(m_schedule.itemlist.size()) - 1 : 0;
    for (const ItemSpan &span : items.spans) {
        first = std::min(first, span.first);
        last = std::max(last, span.first + span.count - 1);
    }
    if (!reordered)
        return stackRows(first, last);
    // The rows below the run keep their tops: the run holds the same items as before.
    const int listHeight = MoveItemRows(m_schedule.itemlist, first, last);
    m_view.itemScroll.setMaximum(ItemScrollMaximum(listHeight, m_view.panelHeight));
    return listHeight;
}

int ViewScene::stackRows(int first, int settledAfter)
{
    // Every chart's rectangle follows its line (the chart area lays out again the charts it
    // shows, as the first day moves); this is arithmetic only, no text is measured.
    const bool ratio = m_settings.ChartHeightRatio;
    const int listHeight =
        StackItemRows(m_schedule.itemlist, first, ratio,
                      [this, ratio](TItem &item, TChart &chart) { ChartLayout(m_view, item, chart, ratio); },
                      settledAfter);
    m_view.itemScroll.setMaximum(ItemScrollMaximum(listHeight, m_view.panelHeight));
    return listHeight;
}

void ViewScene::paintDateHeader(QPainter &painter, const QRect &exposed, double today) const
{
    DateHeaderPainter(DateHeaderStyle::fromSettings(m_settings))
        .paint(painter, exposed, m_view, m_calendar, today);
}

void ViewScene::paintItemPanel(QPainter &painter, const QRect &exposed, int panelWidth, int panelHeight,
                               const QColor &panelColor, const TItem *current) const
{
    ItemPanelPainter(ItemPanelStyle::fromSettings(m_settings, panelColor))
        .paint(painter, exposed, m_view, m_schedule, panelWidth, panelHeight, current);
}

void ViewScene::paintChartArea(QPainter &painter, const QRect &exposed, double today,
                               const ChartSelection &selection, const TMemoBox *currentMemo) const
{
    const ScreenRows rows(m_schedule.itemlist, m_view.itemScroll.position, m_view.panelHeight);
    ChartAreaPainter chartArea(ChartAreaStyle::fromSettings(m_settings), m_view, m_calendar, today);
    chartArea.withBaseline(m_schedule.baseline);
    // The chain is computed only while it is shown.
    if (m_settings.CriticalPathVisible)
        chartArea.withDrivingChain(drivingChain());
    chartArea.paint(painter, exposed, rows, m_chartIndex, selection);
    // Memo labels float over the area; only those that reach into the exposed part are drawn.
    for (const MemoLabelPlacement &label : PlaceMemoLabels(m_schedule, m_view)) {
        if (!label.rect.intersects(exposed))
            continue;
        painter.save();
        painter.setClipRect(exposed, Qt::IntersectClip);
        PaintMemoLabel(painter, *label.memo, label.rect, label.memo == currentMemo);
        painter.restore();
    }
}

ColumnLoads ViewScene::paintLoadGraph(QPainter &painter, const QRect &exposed, int graphHeight) const
{
    const LoadGraphStyle style = LoadGraphStyle::fromSettings(m_settings);
    ColumnLoads loads = ComputeColumnLoads(m_loadIndex, m_schedule, m_view, m_calendar, style, graphHeight);
    LoadGraphPainter(style).paint(painter, exposed, m_view, m_calendar, loads, graphHeight);
    return loads;
}

TChart *ViewScene::chartAt(QPoint point) const
{
    const int h = point.y() + m_view.itemScroll.position;
    const ItemRow row = RowAt(m_schedule.itemlist, h);
    if (row.item < 0 || row.line < 0)
        return nullptr;
    TItem &item = *m_schedule.itemlist[row.item];
    // The item's rectangles afresh, for the first day and scale shown now.
    for (auto &chart : item.chartlist)
        ChartLayout(m_view, item, *chart, m_settings.ChartHeightRatio);
    return ChartAt(item, row.line, h, point.x(), m_settings.ChartInvisibility);
}
