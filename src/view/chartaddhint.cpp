/*
 * Decides when a schedule needs the chart-adding hint and paints that hint as a framed box in the
 * middle of the chart area. HasNoCharts looks at both the shown and the hidden items, and
 * PaintChartAddHint saves and restores the painter around its drawing.
 */
#include "chartaddhint.h"

#include "model/records.h"

#include <QPainter>
#include <QRect>

#include <algorithm>

bool HasNoCharts(const Schedule &schedule)
{
    // An empty list counts as chartless, so a schedule with no items at all gives true.
    const auto chartless = [](const OwnedList<TItem> &items) {
        return std::all_of(items.begin(), items.end(), [](const auto &item) { return item->chartlist.empty(); });
    };
    return chartless(schedule.itemlist) && chartless(schedule.hiddenItems);
}

void PaintChartAddHint(QPainter &painter, const QRect &area, const QFont &font, bool noItems)
{
    constexpr int kPadding = 12;
    // With no items, the item hint comes first on its own line, above the chart hint.
    const QString text = noItems ? kItemAddHint + QLatin1Char('\n') + kChartAddHint : kChartAddHint;
    painter.save();
    painter.setFont(font);
    // The box is the text's bounds with 12 pixels added left and right and 6 above and below, then
    // centred on the area.
    QRect box = painter.fontMetrics()
                    .boundingRect(area, Qt::AlignCenter, text)
                    .adjusted(-kPadding, -kPadding / 2, kPadding, kPadding / 2);
    box.moveCenter(area.center());
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(QColor(0xFF, 0xFF, 0xF0));
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}
