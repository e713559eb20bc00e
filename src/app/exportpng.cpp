/*
 * Paints a schedule's window view into a PNG file for --export-png. `parse` fills Options and
 * `run` lets BatchStart::Start load the document. `render` then cuts the image into bands: a
 * header row, the item panel beside the chart area, and the load graph at the bottom. Each band is
 * painted through one ViewScene. The sizes come from ScreenFrame and LoadGraphScale; the chart
 * area takes the width right of `chartLeft` and the height left over after the header and the
 * graph. `run` encodes the image into memory and writes it to the output path.
 */
#include "app/exportpng.h"

#include "app/batchstart.h"

#include "file/batchcommands.h"
#include "model/datetime.h"
#include "platform/atomicfile.h"
#include "platform/clock.h"
#include "view/chartindex.h"
#include "view/fonts.h"
#include "view/loadgraph.h"
#include "view/viewgeometry.h"
#include "view/screenframe.h"
#include "view/viewscene.h"

#include <QBuffer>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace ExportPng {

namespace {

// Both bounds are inclusive and apply to width and height alike.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;

// Accepts "1280x800" and, because the split ignores case, "1280X800". "1280x" fails because the
// empty height does not parse, and "1x2x3" fails because it has three parts. `size` is only
// changed on success.
bool parseSize(const QString &text, QSize &size)
{
    const QStringList parts = text.split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (parts.size() != 2)
        return false;
    bool okW = false, okH = false;
    const int w = QLocale::c().toInt(parts[0], &okW);
    const int h = QLocale::c().toInt(parts[1], &okH);
    if (!okW || !okH || w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide)
        return false;
    size = QSize(w, h);
    return true;
}

// The scale labels and the group name beside the load graph.
void paintGraphSide(QPainter &painter, const QRect &side, const Schedule &schedule,
                    const LoadGraphScale &scale)
{
    // Saving and restoring the painter keeps this clip, font and pen from reaching later painting.
    painter.save();
    painter.setClipRect(side);
    painter.fillRect(side, kScreenPanelColor);
    // Small figures, so both fit beside the narrowest strip.
    painter.setFont(FontOf(QStringLiteral("MS UI Gothic"), -8));
    const int lineHeight = painter.fontMetrics().height();
    // Each label rectangle starts at the side's left edge and is 4 pixels narrower than the side,
    // so right-aligned text ends 4 pixels short of the right edge.
    const int right = side.width() - 4;
    painter.setPen(Qt::red);
    // The maximum label sits at the top, one pixel up; the middle label sits at the scale's
    // `midLabelTop` plus 2.
    painter.drawText(QRect(side.left(), side.top() - 1, right, lineHeight), Qt::AlignRight | Qt::AlignTop,
                     scale.maxLabel);
    painter.setPen(Qt::blue);
    painter.drawText(QRect(side.left(), side.top() + scale.midLabelTop + 2, right, lineHeight),
                     Qt::AlignRight | Qt::AlignTop, scale.midLabel);
    painter.setPen(Qt::black);
    // With no group name in the schedule, kAllGroups is shown.
    const QString group = schedule.fukagroupname.isEmpty() ? kAllGroups : schedule.fukagroupname;
    // The name starts 3 pixels in and ends 37 pixels short of the right edge, where the
    // right-aligned scale labels are.
    painter.drawText(QRect(side.left() + 3, side.top(), side.width() - 40, side.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, group);
    painter.restore();
}

} // namespace

bool parse(const QStringList &arguments, Options &options, QString &error)
{
    BatchStart::Arguments split;
    // The checks run in this order: option split, --size, --start, --scale, file count. The first
    // failure fills `error` and ends the parse.
    if (!BatchStart::SplitArguments(arguments,
                                    {QStringLiteral("--size"), QStringLiteral("--start"),
                                     QStringLiteral("--scale"), QStringLiteral("--ini")},
                                    {}, split, error))
        return false;
    options.ini = split.values.value(QStringLiteral("--ini"));
    // Without --size, `options.size` keeps kDefaultSize.
    if (split.values.contains(QStringLiteral("--size")) &&
        !parseSize(split.values.value(QStringLiteral("--size")), options.size)) {
        error = QStringLiteral("--size には 幅x高さ を %1 から %2 までの画素数で指定して下さい。")
                    .arg(kMinSide)
                    .arg(kMaxSide);
        return false;
    }
    if (!BatchStart::TakeStartDay(split, options.start, error))
        return false;
    if (split.values.contains(QStringLiteral("--scale"))) {
        bool ok = false;
        const int days = QLocale::c().toInt(split.values.value(QStringLiteral("--scale")), &ok);
        // The range is inclusive, 1 to 9999 days across the chart area.
        if (!ok || days < 1 || days > 9999) {
            error = QStringLiteral("--scale には表示する日数を 1 から 9999 までで指定して下さい。");
            return false;
        }
        options.scale = days;
    }
    const QStringList &files = split.files;
    // Exactly two plain arguments are needed: the schedule to read, then the PNG to write.
    if (files.size() != 2) {
        error = QStringLiteral("--export-png には読み込むファイルと書き出す PNG ファイルを指定して下さい。");
        return false;
    }
    options.file = files.at(0);
    options.output = files.at(1);
    return true;
}

QImage render(Schedule &schedule, const WorkingCalendar &calendar, const Settings &settings,
              const Options &options, double today)
{
    // The whole image is first filled with the panel colour, so any pixel that no band paints
    // matches the panels.
    QImage image(options.size, QImage::Format_RGB32);
    image.fill(kScreenPanelColor);

    const int width = options.size.width();
    const int height = options.size.height();
    // The frame is worked out for this image and its width; it supplies the header height, the
    // item panel width and the left edge of the chart area.
    const ScreenFrame frame = ScreenFrame::of(schedule, settings, &image, width);
    const int headerHeight = frame.headerHeight;
    const LoadGraphScale scale = LoadGraphScaleOf(settings.FukaGraphMax, settings.FukaGraphHeight);
    const int graphHeight = scale.panelHeight;
    const int itemWidth = frame.itemWidth;
    const int chartLeft = frame.chartLeft;
    // The floor of 1 keeps the area from being empty or negative on a small image. For example, if
    // `chartLeft` were 300 on a 64-pixel-wide image, the width would be 1 rather than -236.
    const int chartWidth = std::max(1, width - chartLeft);
    // The chart height is what remains after the header and the graph, again with a floor of 1.
    const int chartHeight = std::max(1, height - headerHeight - graphHeight);

    ViewGeometry view;
    // The time scale is --scale when given, otherwise the one SelectTimeScale picks from the
    // schedule's calendar index and custom scale.
    view.timeScale = options.scale
                         ? *options.scale
                         : SelectTimeScale(schedule.calendarindex, schedule.customTimeScale).timeScale;
    // The first day and the panel height are set before the view is fitted to the chart width and
    // the calendar.
    view.resetDays(options.start ? *options.start : schedule.startdate);
    view.panelHeight = chartHeight;
    view.scaleToWidth(chartWidth, calendar);
    ChartIndex chartIndex;
    // The scene works on `schedule` itself; stackRows(0) lays out the rows from the first item on,
    // which is why `render` takes the schedule as non-const.
    ViewScene scene(schedule, calendar, settings, view, chartIndex);
    scene.rebuildCaches();
    scene.stackRows(0);

    QPainter painter(&image);
    // `region` moves the origin to the area's top-left corner and clips to the area. Each paint
    // call therefore draws in local coordinates with a rectangle at (0,0), and the restore undoes
    // both.
    const auto region = [&painter](const QRect &area, const auto &paint) {
        painter.save();
        painter.translate(area.topLeft());
        painter.setClipRect(QRect(QPoint(), area.size()));
        paint(QRect(QPoint(), area.size()));
        painter.restore();
    };

    // Left of the header: the title and the column titles; right of it: the date header.
    PaintTitleCorner(painter, frame, schedule);
    region(QRect(chartLeft, 0, chartWidth, headerHeight),
           [&](const QRect &area) { scene.paintDateHeader(painter, area, today); });

    region(QRect(0, headerHeight, itemWidth, chartHeight), [&](const QRect &area) {
        // The item panel is filled before the scene paints its rows over it.
        painter.fillRect(area, kScreenPanelColor);
        scene.paintItemPanel(painter, area, itemWidth, chartHeight, kScreenPanelColor);
    });
    region(QRect(chartLeft, headerHeight, chartWidth, chartHeight),
           [&](const QRect &area) { scene.paintChartArea(painter, area, today); });

    // The graph band starts directly below the chart area.
    const int graphTop = headerHeight + chartHeight;
    // The graph side sets its own clip, so it is painted in image coordinates rather than through
    // `region`.
    paintGraphSide(painter, QRect(0, graphTop, itemWidth, graphHeight), schedule, scale);
    region(QRect(chartLeft, graphTop, chartWidth, graphHeight),
           [&](const QRect &area) { scene.paintLoadGraph(painter, area, graphHeight); });
    return image;
}

int run(const QStringList &arguments, FILE *err)
{
    Options options;
    BatchCommands::LoadedDocument document;
    if (const std::optional<int> exit =
            BatchStart::Start(arguments, options, &parse, BatchCommands::usage(), document, err))
        return *exit;
    // Today's day number comes from the clock at run time and is used to mark today in the header
    // and the chart.
    const QImage image = render(document.schedule, document.calendar, document.settings, options,
                                DateTime::fromDate(Clock::today()));

    QByteArray png;
    // The PNG is encoded into the `png` byte array through the buffer and then written in one
    // call. A failure to open the buffer, to encode or to write gives the same message; only the
    // write fills `reason`.
    QBuffer buffer(&png);
    QString reason;
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") ||
        !WriteFileAtomically(options.output, png, &reason)) {
        BatchCommands::printLine(err, BatchCommands::WriteFailureText(QStringLiteral("画像を書き込めませんでした。"),
                                                                      options.output, reason));
        return BatchCommands::kExitFailed;
    }
    return BatchCommands::kExitOk;
}

} // namespace ExportPng
