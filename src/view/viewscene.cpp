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

void ViewScene::rebuildCaches()
{
    m_chartIndex.rebuild(m_schedule.itemlist);
    m_loadIndex.rebuild(m_schedule);
    m_hintTexts.clear();
}

QString ViewScene::hintTextOf(const TChart &chart)
{
    if (m_hintLines != m_settings.Hint) {
        m_hintTexts.clear();
        m_hintLines = m_settings.Hint;
    }
    auto text = m_hintTexts.constFind(&chart);
    if (text == m_hintTexts.constEnd())
        text = m_hintTexts.insert(&chart, BuildHintText(chart, m_hintLines, m_calendar));
    return *text;
}

int ViewScene::stackRows(int first)
{
    // Every chart's rectangle follows its line (the chart area lays out again the charts it
    // shows, as the first day moves); this is arithmetic only, no text is measured.
    const bool ratio = m_settings.ChartHeightRatio;
    const int listHeight =
        StackItemRows(m_schedule.itemlist, first, ratio,
                      [this, ratio](TItem &item, TChart &chart) { ChartLayout(m_view, item, chart, ratio); });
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
    ChartAreaPainter(ChartAreaStyle::fromSettings(m_settings), m_view, m_calendar, today)
        .paint(painter, exposed, rows, m_chartIndex, selection);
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
