#pragma once

#include "model/records.h"

#include <QList>
#include <QString>

#include <vector>

// The arithmetic of the printed chart: the scale between printer and screen, margins, the header
// and footer heights, the paper time axis and the split of the items into pages. Everything is in
// device pixels of the output; nothing here measures text or paints.

// Pixels per millimetre at screen scale.
constexpr double kScreenPixelsPerMm = 3.6;
// The largest margin the page setting takes, in millimetres.
constexpr long double kMaxMarginMm = 200;
// The narrowest chart part (the page less its margins and the item column) the margins may leave,
// in millimetres: below it a week of bars is no longer readable.
constexpr long double kMinChartWidthMm = 30;
// The highest page number a page box offers: "all pages" prints 1 to this.
constexpr int kLastPageNumber = 999;

// s: the printer's vertical resolution over the screen's; 1 when either is unknown.
double PrintScale(double printerDpi, double screenDpi);
// A margin in device pixels: truncate(round(millimetres x 3.6) x s).
int MarginPixels(long double millimetres, double s);
// 70, 85 with week numbers, 90 with stamp boxes, 105 with both; times s, truncated.
int HeaderHeight(double s, bool showWeekNo, bool anyStampShown);

// Tops of the rows of the paper date table: 45, 60, 75, 90 when any stamp box is shown, else
// 25, 40, 55, 70, each times u, truncated.
struct HeaderRows
{
    int r0 = 0, r1 = 0, r2 = 0, r3 = 0;
    bool operator==(const HeaderRows &) const = default;
};
HeaderRows HeaderRowsOf(double u, bool anyStampShown);

// Lines of a multi-line setting text (CR LF, CR or LF between them); 0 for an empty text.
QStringList TextLines(const QString &text);
// 0 when both texts are empty; else the larger line count times the line height, plus
// truncate(s x 5).
int FooterHeight(const QString &company, const QString &comment, int lineHeight, double s);

// The chart part of the paper: the item column on the left, whole days across the rest.
struct PaperAxis
{
    long double pixelsPerDay = 1;
    long double pixelsPerHour = 0; // one-day scale only
    int days = 1;
    int itemColumnWidth = 0;
    int chartWidth = 0;
};
// `itemPanelWidth` is the width of the item panel on screen, `hoursPerDay` the working hours.
PaperAxis PaperAxisOf(int usableWidth, int itemPanelWidth, double s, int timeScale, int hoursPerDay);

// The height an item takes on paper: truncate(s x height), at most the page body `bodyHeight`
// (the space between header and footer); an item taller than that is cut.
int BandHeight(int itemHeight, double s, int bodyHeight);

// The index of the first item of each page. Items not marked for printing take no room; an item
// that does not fit under the previous ones starts a new page, so no item is split.
QList<int> Paginate(const OwnedList<TItem> &items, double s, int usableHeight, int headerHeight,
                    int footerHeight);

// Pages `from` .. `to` (numbered from 1) of a print of `pageCount` pages, as indexes from 0;
// `last` < `first` when nothing is left to print.
struct PageSpan
{
    int first = 0;
    int last = -1;
    bool operator==(const PageSpan &) const = default;
};
PageSpan PagesToPrint(int from, int to, int pageCount);

// The zoom (in per cent) that fits a page into a box: truncate(100 x the smaller of the two
// ratios), rounded to tens, at least 30 and at most 100.
int FitZoom(double boxWidth, double boxHeight, double pageWidth, double pageHeight);

// The margins of a schedule, in millimetres.
struct PageMargins
{
    long double top = 10, bottom = 10, left = 10, right = 10;
};
PageMargins MarginsOf(const Schedule &schedule);
// Margins fit a page when each lies between 0 and kMaxMarginMm, they leave a chart part of at least
// kMinChartWidthMm beside the item column (`itemPanelWidth` screen pixels) and more height than the
// header takes (`headerHeight`), all at screen scale; otherwise every layout on the page is nonsense.
// The paper is given as it lies (landscape: the long side across).
bool MarginsFit(const PageMargins &margins, double paperWidthMm, double paperHeightMm, int itemPanelWidth,
                int headerHeight);
// The margins a print uses: the schedule's own when they fit the paper, else the defaults
// (`replaced` tells which).
PageMargins PrintMargins(const Schedule &schedule, double paperWidthMm, double paperHeightMm,
                         int headerHeight, bool *replaced = nullptr);
// The header height at screen scale for the schedule's stamp boxes.
int ScreenHeaderHeight(const Schedule &schedule, bool showWeekNo);

// What one print run is computed from.
struct PrintInputs
{
    double s = 1;
    int pageWidth = 0; // the whole page, device pixels
    int pageHeight = 0;
    PageMargins margins;
    bool marginsReplaced = false; // the schedule's margins did not fit: the defaults are used
    bool preview = false;
    bool showWeekNo = false;
    int footerLineHeight = 0; // text height of a line at font size 10 on the output
    int itemPanelWidth = 0;   // the item panel on screen
    double startdate = 0;     // the first day the chart view shows
    int timeScale = 7;
    int hoursPerDay = 9;
};

// The geometry of one print run: the values above for the schedule's page settings, the pages and
// where each printed item lies on its page, and which memos continue onto which page. Computed
// afresh for every run from the records, so nothing of an earlier run is carried over and the
// records are never written.
class PrintPlan
{
public:
    PrintPlan(const Schedule &schedule, const PrintInputs &inputs);

    double s = 1;
    int leftOffset = 0;
    int topOffset = 0;
    int usableWidth = 0;
    int usableHeight = 0;
    int headerHeight = 0;
    int footerHeight = 0;
    int framePenWidth = 1;
    double startdate = 0;
    int timeScale = 7;
    PaperAxis axis;

    // The page keeps a chart part beside the item column and a body under the header; without
    // them nothing is printed.
    bool hasBody() const { return m_hasBody; }
    int pageCount() const { return int(m_pages.size()); }
    // Items [firstItem, endItem) of the schedule's list belong to page `page` (from 0).
    int firstItem(int page) const { return m_pages[page]; }
    int endItem(int page) const;
    // The band of an item on page `page`; items of other pages lie above or below the body.
    int bandTop(int page, int item) const;
    int bandHeight(int item) const { return m_bandHeight[size_t(item)]; }
    // Bottom of the page body: the usable height less the footer.
    int bodyBottom() const { return usableHeight - footerHeight; }
    // The memos (indexes in the schedule's memo list) that were cut at the bottom of the page
    // before `page` and continue on it.
    const QList<int> &continuedMemos(int page) const { return m_continued[size_t(page)]; }
    // The memos anchored to an item, in list order.
    const QList<int> &memosOf(int item) const { return m_memosOfItem[size_t(item)]; }

    // Paper x of a timeline position, from the chart part's left end.
    int paperX(long double position) const;
    // Vertical extent of a memo of item `item` (`itemHeight` high on screen) on page `page`: top and
    // bottom before cutting.
    struct MemoSpan
    {
        int top = 0;
        int bottom = 0;
        double k = 1; // the item's cut ratio, to four decimals
    };
    MemoSpan memoSpan(int item, int itemHeight, const TMemoBox &memo, int page) const;
    // A memo of a page's own items is drawn when it reaches into the chart part across.
    bool memoAcross(const TMemoBox &memo) const;

private:
    void placeMemos(const Schedule &schedule);

    QList<int> m_pages;
    bool m_hasBody = false;
    int m_itemCount = 0;
    std::vector<int> m_bandHeight; // 0 for items not printed
    std::vector<int> m_bandOffset; // sum of the band heights before each item, one past the end
    std::vector<int> m_pageOfItem;
    std::vector<QList<int>> m_continued;
    std::vector<QList<int>> m_memosOfItem;
};
