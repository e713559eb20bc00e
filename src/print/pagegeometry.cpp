/*
 * Works out where a printed schedule's parts land on paper: margins in pixels, header and footer
 * heights, the time axis, each item's band and the page breaks. PrintPlan runs all of this once
 * from a schedule and its PrintInputs and keeps per-item band heights, running offsets and page
 * numbers, so its later queries are lookups. placeMemos then lists memos under their items and
 * marks those that run over onto the next page. Paginate and PrintPlan both place bands through
 * PageBreaker, so they agree on the breaks.
 */
#include "pagegeometry.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

int truncated(long double value)
{
    // The clamp keeps the conversion to int in range; trunc goes toward zero, so -2.7 gives -2.
    return int(std::clamp(std::trunc(value), -1e9L, 1e9L));
}

// Halves to the even neighbour, as every pixel of the view is rounded.
int rounded(long double value)
{
    return int(std::rint(std::clamp(value, -1e9L, 1e9L)));
}

// The page-break rule: items go down the body from the header; one that would reach into the
// footer starts a new page, unless it is the first of its page.
class PageBreaker
{
public:
    // The first band of each page starts right under the header.
    PageBreaker(int usableHeight, int headerHeight, int footerHeight)
        : m_usableHeight(usableHeight), m_headerHeight(headerHeight), m_footerHeight(footerHeight),
          m_y(headerHeight)
    {}

    // Places a band `height` high; true when it starts a new page.
    bool place(int height)
    {
        // Example: usable 1000, header 100, footer 50, y 900, band 80: 900 + 80 + 50 > 1000 and y
        // is past the header, so a new page begins and y becomes 180. A band at the top of a page
        // never breaks, however tall.
        const bool newPage = m_y + height + m_footerHeight > m_usableHeight && m_y > m_headerHeight;
        if (newPage)
            m_y = m_headerHeight;
        m_y += height;
        return newPage;
    }

private:
    int m_usableHeight;
    int m_headerHeight;
    int m_footerHeight;
    int m_y;
};

} // namespace

double PrintScale(double printerDpi, double screenDpi)
{
    // The negated tests also catch NaN, so a bad resolution prints at scale 1.
    if (!(printerDpi > 0) || !(screenDpi > 0))
        return 1;
    return printerDpi / screenDpi;
}

int MarginPixels(long double millimetres, double s)
{
    // The margin is first rounded to whole screen pixels and only then scaled and truncated, so
    // print and screen start from the same pixel count.
    return truncated(rounded(millimetres * kScreenPixelsPerMm) * (long double)s);
}

int HeaderHeight(double s, bool showWeekNo, bool anyStampShown)
{
    // Screen pixels: 70 plain, 85 with week numbers, 90 with stamps, 105 with both. Example: s = 2
    // with both gives 210.
    int base = 70;
    if (anyStampShown)
        base = showWeekNo ? 105 : 90;
    else if (showWeekNo)
        base = 85;
    return truncated((long double)s * base);
}

HeaderRows HeaderRowsOf(double u, bool anyStampShown)
{
    const int first = anyStampShown ? 45 : 25;
    const long double scale = u;
    // Four rows 15 apart. Example: u = 1 with stamps gives 45, 60, 75 and 90.
    return {truncated(first * scale), truncated((first + 15) * scale), truncated((first + 30) * scale),
            truncated((first + 45) * scale)};
}

QStringList TextLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    // CR LF comes first among the alternatives, so it counts as one break; "a\n" gives two lines,
    // "a" and an empty one.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

int FooterHeight(const QString &company, const QString &comment, int lineHeight, double s)
{
    if (company.isEmpty() && comment.isEmpty())
        return 0;
    // The longer of the two texts sets the height, plus 5 scaled pixels. Example: 2 and 3 lines,
    // line height 20, s = 1 give 65.
    const qsizetype lines = std::max(TextLines(company).size(), TextLines(comment).size());
    return int(lines) * lineHeight + truncated((long double)s * 5);
}

PaperAxis PaperAxisOf(int usableWidth, int itemPanelWidth, double s, int timeScale, int hoursPerDay)
{
    PaperAxis axis;
    axis.itemColumnWidth = truncated((long double)s * itemPanelWidth);
    const long double chartWidth = usableWidth - axis.itemColumnWidth;
    // Scale 1 spreads the working hours of one day across the chart; any other scale fits that
    // many days. Example: a chart 700 wide with 7 hours gives 100 per hour and 700 per day.
    if (timeScale == 1) {
        const int hours = std::max(1, hoursPerDay);
        axis.pixelsPerHour = chartWidth / hours;
        axis.pixelsPerDay = hours * axis.pixelsPerHour;
        axis.days = 1;
    } else {
        axis.pixelsPerDay = chartWidth / (timeScale == 0 ? 1 : timeScale);
        axis.days = timeScale;
    }
    // The chart part is exactly the rounded days; the item column takes what is left.
    axis.itemColumnWidth = usableWidth - rounded(axis.pixelsPerDay * axis.days);
    axis.chartWidth = usableWidth - axis.itemColumnWidth;
    return axis;
}

int BandHeight(int itemHeight, double s, int bodyHeight)
{
    // Capped at the body height, so a band always fits on one page.
    return std::min(truncated((long double)s * itemHeight), bodyHeight);
}

QList<int> Paginate(const OwnedList<TItem> &items, double s, int usableHeight, int headerHeight,
                    int footerHeight)
{
    // Each entry is the index of the first item of a page; items not marked for printing take no
    // space and stay on the page of the last break.
    QList<int> pages{0};
    const int body = usableHeight - headerHeight - footerHeight;
    PageBreaker breaker(usableHeight, headerHeight, footerHeight);
    for (int i = 0; i < int(items.size()); ++i) {
        if (items[i]->printflg && breaker.place(BandHeight(items[i]->height, s, body)))
            pages.append(i);
    }
    return pages;
}

PageSpan PagesToPrint(int from, int to, int pageCount)
{
    // The range in is 1-based and inclusive, the span out is 0-based; from 0 becomes 0 and a to
    // past the end becomes the last page.
    return {std::max(from, 1) - 1, std::min(to, pageCount) - 1};
}

int FitZoom(double boxWidth, double boxHeight, double pageWidth, double pageHeight)
{
    if (!(pageWidth > 0) || !(pageHeight > 0))
        return 100;
    // Example: a 500 × 700 box and a 1000 × 1000 page give 50; 96 gives 100, and anything from 99
    // up is held at 100.
    const int zoom = truncated(100 * std::min(boxWidth / pageWidth, boxHeight / pageHeight));
    const int tens = (zoom + 5) / 10 * 10;
    // Values that round to 20 or less are raised to the 30 minimum.
    if (tens < 29)
        return 30;
    return tens > 98 ? 100 : tens;
}

PageMargins MarginsOf(const Schedule &schedule)
{
    return {schedule.topmargin, schedule.bottommargin, schedule.leftmargin, schedule.rightmargin};
}

bool MarginsFit(const PageMargins &margins, double paperWidthMm, double paperHeightMm, int itemPanelWidth,
                int headerHeight)
{
    // The negated range test also refuses NaN margins.
    for (const long double margin : {margins.top, margins.bottom, margins.left, margins.right})
        if (!(margin >= 0 && margin <= kMaxMarginMm))
            return false;
    // Measured at scale 1 in screen pixels, the units of itemPanelWidth and headerHeight.
    const int width =
        MarginPixels(paperWidthMm, 1) - MarginPixels(margins.left, 1) - MarginPixels(margins.right, 1);
    const int height =
        MarginPixels(paperHeightMm, 1) - MarginPixels(margins.top, 1) - MarginPixels(margins.bottom, 1);
    return width - itemPanelWidth >= MarginPixels(kMinChartWidthMm, 1) && height > headerHeight;
}

PageMargins PrintMargins(const Schedule &schedule, double paperWidthMm, double paperHeightMm,
                         int headerHeight, bool *replaced)
{
    const PageMargins stored = MarginsOf(schedule);
    const bool fits = MarginsFit(stored, paperWidthMm, paperHeightMm, schedule.itempanel, headerHeight);
    if (replaced)
        *replaced = !fits;
    // Margins that do not fit give default PageMargins, and replaced tells the caller so it can
    // say so.
    return fits ? stored : PageMargins{};
}

namespace {

bool anyStampShown(const Schedule &schedule)
{
    return std::any_of(schedule.printhanko.begin(), schedule.printhanko.end(),
                       [](int shown) { return shown != 0; });
}

} // namespace

int ScreenHeaderHeight(const Schedule &schedule, bool showWeekNo)
{
    // The screen draws at scale 1.
    return HeaderHeight(1, showWeekNo, anyStampShown(schedule));
}

PrintPlan::PrintPlan(const Schedule &schedule, const PrintInputs &inputs)
    : s(inputs.s), startdate(inputs.startdate), timeScale(inputs.timeScale)
{
    leftOffset = MarginPixels(inputs.margins.left, s);
    topOffset = MarginPixels(inputs.margins.top, s);
    usableWidth = inputs.pageWidth - leftOffset - MarginPixels(inputs.margins.right, s);
    usableHeight = inputs.pageHeight - topOffset - MarginPixels(inputs.margins.bottom, s);
    // A 1-pixel frame in the preview, 2 pixels on paper.
    framePenWidth = inputs.preview ? 1 : 2;
    headerHeight = HeaderHeight(s, inputs.showWeekNo, anyStampShown(schedule));
    footerHeight = FooterHeight(schedule.printkaishamei, schedule.printcomment, inputs.footerLineHeight, s);
    axis = PaperAxisOf(usableWidth, inputs.itemPanelWidth, s, inputs.timeScale, inputs.hoursPerDay);
    // Without room for a chart beside the item column or for a body under the header there is
    // nothing to draw.
    m_hasBody = usableWidth > truncated((long double)s * inputs.itemPanelWidth) && usableHeight > headerHeight;

    // One pass over the items: the pages (as Paginate gives them), the band heights and where
    // each band lies from the first one.
    const OwnedList<TItem> &items = schedule.itemlist;
    m_itemCount = int(items.size());
    const int body = usableHeight - headerHeight - footerHeight;
    m_pages = {0};
    m_bandHeight.assign(size_t(m_itemCount), 0);
    // One entry more than the items: entry i + 1 is the height of all bands before it, so any run
    // of bands is a difference of two entries.
    m_bandOffset.assign(size_t(m_itemCount) + 1, 0);
    m_pageOfItem.assign(size_t(m_itemCount), 0);
    PageBreaker breaker(usableHeight, headerHeight, footerHeight);
    for (int i = 0; i < m_itemCount; ++i) {
        const TItem &item = *items[size_t(i)];
        if (item.printflg) {
            const int h = BandHeight(item.height, s, body);
            if (breaker.place(h))
                m_pages.append(i);
            m_bandHeight[size_t(i)] = h;
        }
        // An item not printed gets a band height of 0 and the page of the last break, so the
        // offsets stay running totals.
        m_pageOfItem[size_t(i)] = int(m_pages.size()) - 1;
        m_bandOffset[size_t(i) + 1] = m_bandOffset[size_t(i)] + m_bandHeight[size_t(i)];
    }
    placeMemos(schedule);
}

int PrintPlan::endItem(int page) const
{
    // The next page's first item is this page's exclusive end; the last page ends after all items.
    return page + 1 < pageCount() ? m_pages[page + 1] : m_itemCount;
}

int PrintPlan::bandTop(int page, int item) const
{
    // Example: bands 30, 40 and 50 with page 1 starting at item 1: item 2's top is the header plus
    // 70 - 30, i.e. header + 40.
    return headerHeight + m_bandOffset[size_t(item)] - m_bandOffset[size_t(firstItem(page))];
}

int PrintPlan::paperX(long double position) const
{
    // Days from the axis start times pixels per day, rounded as the view rounds.
    return rounded(axis.pixelsPerDay * (position - (long double)startdate));
}

PrintPlan::MemoSpan PrintPlan::memoSpan(int item, int itemHeight, const TMemoBox &memo, int page) const
{
    MemoSpan span;
    const int scaled = truncated((long double)s * itemHeight);
    const int band = m_bandHeight[size_t(item)];
    // When the band was capped at the body height, memo positions shrink with it. Example: scaled
    // 500 and band 400 give k = 0.8, kept to four decimals.
    if (scaled != 0 && band != scaled)
        span.k = std::round(double(band) / scaled * 10000) / 10000;
    span.top = bandTop(page, item) + truncated((long double)memo.top * span.k * s);
    span.bottom = span.top + truncated((long double)memo.height * span.k * s);
    return span;
}

bool PrintPlan::memoAcross(const TMemoBox &memo) const
{
    const int left = axis.itemColumnWidth + paperX(memo.position);
    const int right = left + truncated((long double)memo.width * s);
    // True when any part of the memo lies horizontally inside the chart area.
    return right > axis.itemColumnWidth && left < axis.itemColumnWidth + axis.chartWidth;
}

void PrintPlan::placeMemos(const Schedule &schedule)
{
    m_continued.assign(size_t(pageCount()), {});
    m_memosOfItem.assign(size_t(m_itemCount), {});
    const OwnedList<TItem> &items = schedule.itemlist;
    for (int m = 0; m < int(schedule.memolist.size()); ++m) {
        const TMemoBox &memo = *schedule.memolist[size_t(m)];
        const int item = memo.itemIndex;
        // Memos of an item out of range or with a zero band, as for an item not printed, are left
        // out.
        if (item < 0 || item >= m_itemCount || !m_bandHeight[size_t(item)])
            continue;
        m_memosOfItem[size_t(item)].append(m);
        // A memo drawn on its item's page and cut at the body's bottom continues on the next page.
        const int page = m_pageOfItem[size_t(item)];
        // Only the page right after the item's page gets the memo, and only when its drawn bottom
        // reaches the body's bottom.
        if (page + 1 < pageCount() && memoAcross(memo) &&
            memoSpan(item, items[size_t(item)]->height, memo, page).bottom >= bodyBottom())
            m_continued[size_t(page) + 1].append(m);
    }
}
