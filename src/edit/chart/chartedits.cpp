/*
 * Turns chart-area mouse gestures and creation commands into chart record changes on a time axis
 * backed by a working calendar. DragFrame gives the rectangle drawn during a drag. ReleasedSpan
 * turns the release into snapped start and end positions, and SetChartSpan writes such a span back
 * with its dates and load ratio. CompanionMove applies the dragged chart's positional change to
 * the other selected charts, and PushFollowingCharts clears overlaps along one line afterwards.
 * CreateChartAt builds a new, pasted or template chart under the mouse, ChartsInFrame collects
 * charts under a rubber band, and smaller helpers give group names, line thirds and in-place text.
 */
#include "edit/chart/chartedits.h"

#include "model/chartlinks.h"

#include "model/calendar.h"
#include "settings/settings.h"
#include "view/timeaxis.h"

#include <algorithm>
#include <cmath>

namespace {

// Widening a zero length goes pixel by pixel; on wide scales a day is narrower than a pixel, so
// the walk goes on past round(pixelsPerDay) until the two differ, up to this bound.
constexpr int kWidenLimit = 100000;

int widenSteps(const TimeAxis &axis)
{
    // The step bound is the larger of round(pixelsPerDay) and 2/pixelsPerDay+1, clamped to
    // 1..kWidenLimit. Example: 0.01 pixels per day gives max(0, 201) = 201; 24 gives max(24, 1.08)
    // = 24. A non-positive scale counts as 1, giving 3.
    const long double perDay = axis.pixelsPerDay > 0 ? axis.pixelsPerDay : 1.0L;
    return int(std::clamp<long double>(std::max<long double>(std::nearbyint(perDay), 2.0L / perDay + 1),
                                       1, kWidenLimit));
}

// The calendar's comparison of positions: equal within 0.00001, else smaller (1) or greater (2).
bool isSame(long double a, long double b)
{
    return WorkingCalendar::CompareDateValues(a, b) == 0;
}

bool isBefore(long double a, long double b)
{
    return WorkingCalendar::CompareDateValues(a, b) == 1;
}

bool isHiddenAsCompleted(const TChart &chart, bool chartInvisibility)
{
    // A completed chart counts as hidden only while the invisibility setting is on.
    return chart.endflg && chartInvisibility;
}

} // namespace

QRect DragFrame(ChartMouseState state, const PixelRect &chart, int ps, int pe, int x0, int y0, int x, int y,
                int width, int scrollY)
{
    // ps and pe are the chart's start and end pixels, x0 and y0 the drag origin, and x and y the
    // mouse now. Only the vertical values are shifted by scrollY.
    const int top = chart.top - scrollY;
    const int height = chart.bottom - chart.top;
    int left = chart.left;
    int right = chart.right;
    switch (state) {
    case ChartMouseState::Move:
        left = ps + x - x0;
        // Move snaps the left edge to -10 once it passes -9, caps the right edge at width+10, and
        // keeps the frame at least 1 pixel wide. Example: ps 50, x0 100, x 30 gives left -20,
        // which becomes -10.
        if (left < -9)
            left = -10;
        right = std::min(pe + x - x0, width + 10);
        return QRect(left, top, std::max(right - left, 1), height);
    case ChartMouseState::StretchStart:
        left = ps + x - x0;
        // Dragging the start past the end collapses the frame to a 1-pixel strip just left of pe.
        if (left > pe - 1)
            return QRect(pe - 1, top, 1, height);
        return QRect(left, top, pe - left, height);
    case ChartMouseState::StretchEnd:
        return QRect(left, top, std::max(pe + x - x0 - left, 1), height);
    case ChartMouseState::Height:
        // Height moves only the bottom, by y-y0, and never lets the frame get shorter than 8
        // pixels.
        return QRect(left, top, right - left, std::max((chart.bottom - scrollY) + (y - y0) - top, 8));
    default:
        return QRect(left, top, right - left, height);
    }
}

ChartSpan ReleasedSpan(ChartMouseState state, const TChart &chart, const QRect &frame, int x0, int x,
                       const TimeAxis &axis, const WorkingCalendar &calendar, bool dateFit)
{
    const int ps = axis.PixelOf(chart.startposition);
    const int pe = axis.PixelOf(chart.endposition);
    const int frameRight = frame.x() + frame.width();
    const auto snap = [&](int at) { return axis.SnapToAxis(at, calendar, dateFit); };
    ChartSpan span;
    switch (state) {
    case ChartMouseState::Move:
        // A move snaps only the new start and adds nissuu, keeping the length. Stretches snap both
        // ends, the fixed end from its current pixel.
        span.start = snap(ps + x - x0);
        span.end = span.start + chart.nissuu;
        break;
    case ChartMouseState::StretchStart:
        span.start = snap(frame.x());
        span.end = snap(pe);
        break;
    case ChartMouseState::StretchEnd:
        span.start = snap(ps);
        span.end = snap(frameRight);
        break;
    default:
        // Height and any other state return the chart's own span, skipping the widening below.
        span.start = chart.startposition;
        span.end = chart.endposition;
        return span;
    }
    const int steps = widenSteps(axis);
    // If snapping left start and end equal, the moving edge goes one more pixel outward per step
    // until they differ or the steps run out. Start moves left for StretchStart; end moves right
    // otherwise, including a zero-length move.
    for (int i = 1; i <= steps && isSame(span.end, span.start); ++i) {
        if (state == ChartMouseState::StretchStart)
            span.start = snap(frame.x() - i);
        else
            span.end = snap(frameRight + i);
    }
    return span;
}

void SetChartSpan(TChart &chart, long double start, long double end, const WorkingCalendar &calendar)
{
    chart.startposition = start;
    chart.endposition = end;
    // The length in positions is derived first, then both dates. The start uses DateOf(..., false)
    // and the end DateOf(..., true), as elsewhere in this file.
    chart.nissuu = end - start;
    chart.startdate = calendar.DateOf(start, false);
    chart.enddate = calendar.DateOf(end, true);
    ComputeLoadRatio(chart, calendar);
}

std::vector<std::pair<int, int>> CompanionMove(std::span<TChart *const> set, const TChart *current,
                                               ChartMouseState state, long double delta, const TimeAxis &axis,
                                               const WorkingCalendar &calendar, bool dateFit)
{
    std::vector<std::pair<int, int>> touched;
    const int steps = widenSteps(axis);
    for (TChart *chart : set) {
        // The dragged chart itself and locked charts are left alone; delta is added unsnapped, so
        // companions keep their offset to the dragged chart.
        if (chart == current || chart->henkouFukaFlg)
            continue;
        long double start = chart->startposition;
        long double end = chart->endposition;
        switch (state) {
        case ChartMouseState::Move:
            start += delta;
            end += delta;
            break;
        case ChartMouseState::StretchStart:
            start += delta;
            break;
        case ChartMouseState::StretchEnd:
            end += delta;
            break;
        default:
            continue;
        }
        // A stretch that leaves no length is widened by whole pixels (a move keeps its length).
        for (int i = 1; i <= steps && !isBefore(start, end); ++i) {
            if (state == ChartMouseState::StretchStart)
                start = axis.SnapToAxis(axis.PixelOf(end) - i, calendar, dateFit);
            else if (state == ChartMouseState::StretchEnd)
                end = axis.SnapToAxis(axis.PixelOf(start) + i, calendar, dateFit);
        }
        SetChartSpan(*chart, start, end, calendar);
        const std::pair<int, int> row{chart->itemIndex, chart->line};
        // Each (item index, line) pair is returned once, in first-seen order.
        if (std::find(touched.begin(), touched.end(), row) == touched.end())
            touched.push_back(row);
    }
    return touched;
}

void PushFollowingCharts(TItem &item, int line, const TChart *current, bool chartInvisibility,
                         const WorkingCalendar &calendar, const QSet<const TChart *> *fixed)
{
    OwnedList<TChart> &charts = item.chartlist;
    // With fewer than two charts there is nothing to sort or push.
    if (charts.size() < 2)
        return;
    // The current chart goes first among charts that start together.
    TChart *lowered = nullptr;
    for (const auto &chart : charts)
        if (chart.get() == current)
            lowered = chart.get();
    // The 0.001 offset makes the sort key, which is the rounded difference times 1000, put current
    // before a chart with the same start; it is undone right after. Starts closer than 0.0005
    // compare equal, so stable_sort keeps their list order.
    if (lowered)
        lowered->startposition -= 0.001L;
    // The sort reorders the item's whole chartlist in place, for every line, not just `line`.
    std::stable_sort(charts.begin(), charts.end(), [](const auto &a, const auto &b) {
        return std::nearbyint((a->startposition - b->startposition) * 1000) < 0;
    });
    if (lowered)
        lowered->startposition += 0.001L;

    const auto onLine = [&](const TChart &chart) {
        return chart.line == line && !isHiddenAsCompleted(chart, chartInvisibility);
    };
    // In start order, each visible chart on the line pushes at most one later chart: the first one
    // on the line, neither locked nor fixed, that starts before its end. The pushed chart keeps
    // its nissuu and starts at the pusher's end. Since it becomes a pusher later in the loop,
    // overlaps ripple forward. Example: A 0–5, B 3–6, C 6–8 gives B 5–8, then C 8–10.
    for (size_t c = 0; c < charts.size(); ++c) {
        const TChart &pusher = *charts[c];
        if (!onLine(pusher))
            continue;
        for (size_t d = c + 1; d < charts.size(); ++d) {
            TChart &pushed = *charts[d];
            if (!onLine(pushed) || pushed.henkouFukaFlg || (fixed && fixed->contains(&pushed)))
                continue;
            if (isBefore(pushed.startposition, pusher.endposition)) {
                const long double length = pushed.nissuu;
                pushed.startposition = pusher.endposition;
                pushed.endposition = pushed.startposition + length;
                pushed.startdate = calendar.DateOf(pushed.startposition, false);
                pushed.enddate = calendar.DateOf(pushed.endposition, true);
                break;
            }
        }
    }
}

QString GroupNameOfColor(const Schedule &schedule, int color)
{
    // The last slot with that colour wins; no match gives an empty string.
    QString name;
    for (const GroupSlot &slot : schedule.groups)
        if (slot.groupcolor == color)
            name = slot.groupname;
    return name;
}

int LineThirdAt(const TSubItem &line, int h)
{
    // Which third of the line h falls in, from 0 at the top to 2 at the bottom. Lines under 3
    // pixels high always give 0. Example: top 30, height 30, h 55 gives 25/10 = 2.
    const int third = line.height / 3;
    if (third <= 0)
        return 0;
    return std::clamp((h - line.top) / third, 0, 2);
}

namespace {

// Days a new chart lasts on a time scale of `timeScale` days (the one-day scale: one hour).
long double newChartDays(int timeScale)
{
    if (timeScale <= 31)
        return 1;
    if (timeScale <= 62)
        return 2;
    if (timeScale <= 95)
        return 3;
    if (timeScale <= 183)
        return 10;
    if (timeScale <= 365)
        return 15;
    return 30;
}

} // namespace

long double StartUnder(int x, const TimeAxis &axis, const WorkingCalendar &calendar, bool dateFit)
{
    // With dateFit on and any scale but timeScale 1, the start is truncated to a whole day counted
    // from the axis start; otherwise it goes through SnapToAxis. Example: x 250 at 10 pixels per
    // day with startdate 500 gives 525.
    if (axis.timeScale != 1 && dateFit)
        return std::trunc(x / (axis.pixelsPerDay > 0 ? axis.pixelsPerDay : 1.0L)) + axis.startdate;
    return axis.SnapToAxis(x, calendar, dateFit);
}

TChart *CreateChartAt(Schedule &schedule, const Settings &settings, int itemIndex, int lineIndex, int x, int h,
                      NewChartKind kind, const NewChartSource &source, const TimeAxis &axis,
                      const WorkingCalendar &calendar)
{
    TItem &item = *schedule.itemlist.at(itemIndex);
    const TSubItem &line = *item.lines.at(lineIndex);
    auto chart = std::make_unique<TChart>(settings);
    // Both paste kinds copy the source chart's values; only PasteFixedDates also keeps its start
    // position.
    const bool paste = kind == NewChartKind::Paste || kind == NewChartKind::PasteFixedDates;

    // PasteFixedDates without a source chart falls back to the position under the mouse.
    const long double start = kind == NewChartKind::PasteFixedDates && source.chart
                                  ? static_cast<long double>(source.chart->startposition)
                                  : StartUnder(x, axis, calendar, settings.DateFit);

    const int firstLineHeight = item.lines.empty() ? line.height : item.lines.front()->height;
    long double end = 0;
    if (paste && source.chart) {
        const TChart &from = *source.chart;
        chart->nissuu = from.nissuu;
        chart->yotei = from.yotei;
        chart->jisseki = from.jisseki;
        chart->chakushubi = from.chakushubi;
        chart->jissekibi = from.jissekibi;
        chart->ritsu = from.ritsu;
        chart->bikou = from.bikou;
        chart->group = from.group;
        chart->color = from.color;
        chart->text = from.text;
        chart->font = from.font;
        chart->rect = from.rect;
        chart->readtimehour = from.readtimehour;
        chart->readtimemin = from.readtimemin;
        chart->fukasuu = from.fukasuu;
        chart->alignment = from.alignment;
        chart->filename = from.filename;
        chart->keyCode = from.keyCode;
        chart->henkouFukaFlg = from.henkouFukaFlg;
        end = start + from.nissuu;
        chart->height = settings.ChartHeightRatio ? firstLineHeight / 2 : from.height;
        // Links are not carried over: the copy gets as many link entries as the source, all zero.
        chart->linkidno = QList<int32_t>(from.linkidno.size(), 0);
        // A kept id must not be one a chart already has (the copied chart itself, most often).
        chart->idno = source.newNumbers || ChartIdInUse(schedule, from.idno) ? schedule.takeChartId() : from.idno;
        // nextChartId is raised past the id just used, whether kept or newly taken.
        schedule.nextChartId = std::max(schedule.nextChartId, int32_t(chart->idno + 1));
    } else {
        if (kind == NewChartKind::Template && source.chart) {
            const TChart &from = *source.chart;
            // A template lends its length only when that is positive, plus readtimehour, text,
            // bikou and color.
            if (from.nissuu > 0)
                end = start + from.nissuu;
            chart->readtimehour = from.readtimehour;
            chart->text = from.text;
            chart->bikou = from.bikou;
            chart->color = from.color;
        }
        // With no length yet, the chart lasts one hour of calendar time on the timeScale 1 axis.
        // On other scales it gets newChartDays positions; for example, a 90-day scale gives 3.
        if (end == 0) {
            if (axis.timeScale == 1)
                end = calendar.PositionOf(calendar.DateOf(start, false) + 1.0 / 24.0);
            else
                end = start + newChartDays(axis.timeScale);
        }
        if (settings.ChartHeightRatio)
            chart->height = firstLineHeight / 2;
        chart->idno = schedule.takeChartId();
    }
    chart->startposition = start;
    chart->endposition = end;
    chart->nissuu = end - start;
    chart->line = lineIndex;
    chart->startdate = calendar.DateOf(start, false);
    chart->enddate = calendar.DateOf(end, true);
    // The chart's vertical place is the third of the line under the mouse.
    chart->position = uint8_t(LineThirdAt(line, h));
    return item.addChart(std::move(chart));
}

QList<TChart *> ChartsInFrame(const OwnedList<TItem> &items, QRect frame, int scrollY, bool chartInvisibility)
{
    // The band is normalized so one dragged up or left still has a positive size.
    frame = frame.normalized();
    const int frameLeft = frame.x();
    const int frameTop = frame.y();
    const int frameRight = frame.x() + frame.width();
    const int frameBottom = frame.y() + frame.height();
    QList<TChart *> taken;
    for (const auto &item : items) {
        // Items are walked as if in top order: those wholly above the band are skipped, and the
        // loop stops at the first item starting below it.
        if (item->top + item->height - scrollY < frameTop)
            continue;
        if (item->top - scrollY > frameBottom)
            break;
        for (const auto &chart : item->chartlist) {
            // Invisible charts, completed charts hidden by the setting, and charts whose line is
            // not below lineCount are never taken.
            if (!chart->visible || isHiddenAsCompleted(*chart, chartInvisibility) || chart->line >= item->lineCount())
                continue;
            const PixelRect &r = chart->rect;
            // The overlap test uses the cached chart rect with inclusive edges, so a band that
            // only touches a chart's edge still takes it.
            if (frameBottom >= r.top - scrollY && r.bottom - scrollY >= frameTop && r.right >= frameLeft &&
                frameRight >= r.left)
                taken.append(chart.get());
        }
    }
    return taken;
}

QString InPlaceEditedText(const QString &text)
{
    QString plain = text;
    // Line breaks are normalised to \n for the split, then rejoined as \r\n.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = plain.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].isEmpty() || lines[i] == QLatin1String(" "))
            lines[i] = QStringLiteral("　");
    return lines.join(QStringLiteral("\r\n"));
}
