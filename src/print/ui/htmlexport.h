#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class Schedule;
class WorkingCalendar;
struct Settings;

// The schedule as one self-contained HTML page for people without the program: the title and the
// project information, then the window's chart view (title corner, date header, item panel, chart
// area with its memo labels, link lines and progress line) drawn by the view's own painters as
// SVG, at the scale the window has for the file's time-scale button at the width of the PNG
// export. Nothing is fetched when the page opens. The item panel and the date header stay in
// place while the page scrolls; a chart shows its information text under the pointer. A small
// inline script adds the zoom (buttons day, week, month, and Ctrl+wheel); without it the page
// reads as drawn.
//
// A schedule with more charts in the range than kWholeDrawingLimit is not drawn whole: the page
// holds its rows and charts as a compact data block and the script draws what is on screen.
namespace HtmlExport {

// The width of the window whose scale the page takes.
constexpr int kScreenWidth = 1280;
// The bar above the view: title, project information, zoom buttons.
constexpr int kBarHeight = 30;
// Charts drawn whole as SVG; above this the script draws from the data block.
constexpr int kWholeDrawingLimit = 4000;
// Days a page holds at most.
constexpr int kMaxDays = 3660;

struct Options
{
    std::optional<double> start; // first day; the file's first day without it
    std::optional<int> days;     // days across; without it up to the last chart's end
};

// The page, as UTF-8. Lays out the schedule's items.
QByteArray PageText(Schedule &schedule, const WorkingCalendar &calendar, const Settings &settings,
                    const Options &options, double today);

inline const QString kHtmlFilter = QStringLiteral("HTMLファイル (*.html *.htm)");
inline const QString kHtmlSuffix = QStringLiteral("html");

} // namespace HtmlExport
