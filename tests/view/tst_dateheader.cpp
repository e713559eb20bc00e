#include "model/calendar.h"
#include "platform/colorvalue.h"
#include "model/datetime.h"
#include "settings/settings.h"
#include "view/dateheader.h"
#include "view/fonts.h"
#include "view/viewgeometry.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

double day(int year, int month, int dayOfMonth)
{
    return DateTime::fromDate(QDate(year, month, dayOfMonth));
}

DateHeaderStyle testStyle(bool showWeekNo)
{
    DateHeaderStyle style;
    style.panelColor = QColor(0xFF, 0xFF, 0xFF);
    style.lineColor = QColor(0x80, 0x80, 0x80);
    style.fontColor = QColor(0, 0, 0);
    style.todayColor = QColor(0xAC, 0xD6, 0xFF);
    style.showWeekNo = showWeekNo;
    return style;
}

// A header of `timeScale` days from `start` on a chart panel `width` pixels wide.
struct Header
{
    WorkingCalendar calendar;
    ViewGeometry view;
    DateHeaderPainter painter;
    QImage image;

    Header(int timeScale, int width, double start, bool showWeekNo = false, int startHour = 8,
           int endHour = 17)
        : Header(testStyle(showWeekNo), timeScale, width, start, startHour, endHour)
    {}

    Header(const DateHeaderStyle &style, int timeScale, int width, double start, int startHour = 8,
           int endHour = 17)
        : painter(style)
    {
        calendar.setWorkingHours(startHour, endHour);
        view.timeScale = timeScale;
        view.resetDays(start);
        view.scaleToWidth(width, calendar);
        image = QImage(width + 20, 80, QImage::Format_RGB32);
        image.fill(Qt::magenta);
    }

    DateHeaderPlan plan(double today = 0) const
    {
        return painter.plan(view, calendar, today, &image, 0, view.width + 20);
    }

    void paint(double today)
    {
        QPainter p(&image);
        painter.paint(p, image.rect(), view, calendar, today);
    }

    QColor pixel(int x, int y) const { return image.pixelColor(x, y); }
};

// The header's text font as the design gives it, built here rather than taken from the painter:
// "MS UI Gothic" (drawn with its substitute) in size 9.
QFont headerFont9()
{
    return FontOf(QStringLiteral("MS UI Gothic"), 9);
}

// The labels drawn with their top at `y`, and how many of them have `pointSize`.
struct LabelsAt
{
    int count = 0;
    int inSize = 0;
};

LabelsAt labelsAt(const DateHeaderPlan &plan, int y, int pointSize)
{
    LabelsAt found;
    for (const DateHeaderLabel &label : plan.labels) {
        if (label.topLeft.y() == y) {
            ++found.count;
            found.inSize += label.pointSize == pointSize;
        }
    }
    return found;
}

QStringList numbers(int from, int to, int step)
{
    QStringList list;
    for (int n = from; n <= to; n += step)
        list.append(QString::number(n));
    return list;
}

} // namespace

class TestDateHeader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void fontsAreSubstituted();
    void weekScale();
    void oneDayScaleShowsWorkingHours();
    void monthLabelOnlyWhereItFits_data();
    void monthLabelOnlyWhereItFits();
    void twoMonthsOnANarrowPanelShowsOddDays();
    void weekNumbers_data();
    void weekNumbers();
    void paintedColours();
    void unsetColoursFallBack();
    void exposedStripMatchesFullPaint();
    void hoverText_data();
    void hoverText();
    void panelHeight();
};

void TestDateHeader::initTestCase()
{
    InstallFontSubstitutions();
}

void TestDateHeader::fontsAreSubstituted()
{
    QCOMPARE(QFontInfo(DateHeaderPainter::headerFont(9)).family(), QStringLiteral("Noto Sans CJK JP"));
    QCOMPARE(DateHeaderPainter::headerFont(9).pointSize(), 9);
    QCOMPARE(QFontInfo(FontOf(QStringLiteral("ＭＳ 明朝"), 9)).family(), QStringLiteral("Noto Serif CJK JP"));
    const QFont pixels = FontOf(QStringLiteral("ＭＳ ゴシック"), -12);
    QCOMPARE(pixels.pixelSize(), 12);
    QCOMPARE(QFontInfo(pixels).family(), QStringLiteral("Noto Sans CJK JP"));
}

void TestDateHeader::weekScale()
{
    Header header(7, 700, day(2024, 5, 6)); // a Monday
    const DateHeaderPlan plan = header.plan();
    QCOMPARE(plan.rowCount, 3);
    QCOMPARE(plan.rowHeight, QFontMetrics(headerFont9(), &header.image).height() + 1);
    QCOMPARE(plan.textsInRow(0), QStringList{"2024年"});
    QCOMPARE(plan.textsInRow(1), QStringList{"5月"});
    QCOMPARE(plan.textsInRow(2),
             (QStringList{"6(月)", "7(火)", "8(水)", "9(木)", "10(金)", "11(土)", "12(日)"}));
    QVERIFY(plan.todayCell.isNull());
}

void TestDateHeader::oneDayScaleShowsWorkingHours()
{
    Header header(1, 900, day(2024, 5, 6), true, 9, 18);
    const DateHeaderPlan plan = header.plan(day(2024, 5, 6));
    QCOMPARE(plan.textsInRow(0), QStringList{"2024年"});
    QCOMPARE(plan.textsInRow(1), QStringList{"5月6日(月)"});
    QCOMPARE(plan.textsInRow(2),
             (QStringList{"9時", "10時", "11時", "12時", "13時", "14時", "15時", "16時", "17時"}));
    QCOMPARE(plan.textsInRow(3), QStringList{"第19週"});
    QVERIFY(plan.todayCell.isNull());
    // Hour lines between the nine hours, 100 pixels apart.
    QList<int> hourLines;
    for (const QLine &line : plan.columnLines)
        if (line.y1() == 2 * plan.rowHeight)
            hourLines.append(line.x1());
    QCOMPARE(hourLines, (QList<int>{100, 200, 300, 400, 500, 600, 700, 800}));
}

void TestDateHeader::monthLabelOnlyWhereItFits_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("row0");

    // 31 days from the 20th: the first label needs to fit into 11 days.
    QTest::newRow("wide: both months") << 620 << QStringList{"2024年5月", "2024年6月"};
    QTest::newRow("narrow: only the next month") << 155 << QStringList{"2024年6月"};
}

void TestDateHeader::monthLabelOnlyWhereItFits()
{
    QFETCH(int, width);
    QFETCH(QStringList, row0);

    Header header(31, width, day(2024, 5, 20));
    const DateHeaderPlan plan = header.plan();
    QCOMPARE(plan.textsInRow(0), row0);
    // The next month's label starts at its first day, with a line there.
    const int x = RoundPixels(12 * header.view.pixelsPerDay);
    QVERIFY(plan.labels.contains(DateHeaderLabel{QPoint(x + 3, 1), QStringLiteral("2024年6月"), 9}));
    QVERIFY(plan.columnLines.contains(QLine(x, 0, x, plan.rowHeight - 1)));
}

void TestDateHeader::twoMonthsOnANarrowPanelShowsOddDays()
{
    Header header(62, 620, day(2024, 2, 1));
    const DateHeaderPlan plan = header.plan();
    // February 2024 has 29 days; neither 29 February nor 31 March is shown, so the 1st that
    // follows never collides with them.
    const QStringList expected = numbers(1, 27, 2) + numbers(1, 29, 2) + QStringList{"1"};
    QCOMPARE(plan.textsInRow(2), expected);
    // The 62 weekday names at y = h + 2, all in the smaller font.
    const LabelsAt weekdays = labelsAt(plan, plan.rowHeight + 2, 8);
    QCOMPARE(weekdays.count, 62);
    QCOMPARE(weekdays.inSize, 62);
}

void TestDateHeader::weekNumbers_data()
{
    QTest::addColumn<int>("timeScale");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("firstWeek");
    QTest::addColumn<int>("pointSize");

    QTest::newRow("one week: with 週") << 7 << 700 << "19週" << 9;
    QTest::newRow("one month: with 週") << 31 << 930 << "19週" << 9;
    QTest::newRow("six months: bare number") << 183 << 1464 << "19" << 9;
    QTest::newRow("one year, wide: small bare number") << 365 << 1460 << "19" << 8;
    QTest::newRow("one year, narrow: Monday lines only") << 365 << 365 << QString() << 0;
}

void TestDateHeader::weekNumbers()
{
    QFETCH(int, timeScale);
    QFETCH(int, width);
    QFETCH(QString, firstWeek);
    QFETCH(int, pointSize);

    Header header(timeScale, width, day(2024, 5, 6), true);
    const DateHeaderPlan plan = header.plan();
    QCOMPARE(plan.rowCount, 4);
    const QStringList weeks = plan.textsInRow(3);
    int mondays = 0;
    for (int i = 0; i < timeScale; ++i)
        mondays += WorkingCalendar::weekdayOf(header.view.startdate + i) == 1;
    int mondayLines = 0;
    for (const QLine &line : plan.columnLines)
        mondayLines += line.y1() == 3 * plan.rowHeight;
    QCOMPARE(mondayLines, mondays);
    if (firstWeek.isEmpty()) {
        QVERIFY(weeks.isEmpty());
        return;
    }
    QCOMPARE(weeks.size(), mondays);
    QCOMPARE(weeks.first(), firstWeek);
    // One label per Monday at y = 3h + 1, each in the row's size.
    const LabelsAt weekLabels = labelsAt(plan, 3 * plan.rowHeight + 1, pointSize);
    QCOMPARE(weekLabels.count, mondays);
    QCOMPARE(weekLabels.inSize, mondays);
}

void TestDateHeader::paintedColours()
{
    Header header(7, 700, day(2024, 5, 6));
    const double today = day(2024, 5, 8); // column 2: x 200 .. 300
    header.paint(today);
    const int h = header.plan(today).rowHeight;
    const DateHeaderStyle style = testStyle(false);

    QCOMPARE(header.pixel(205, 2 * h + 2), style.todayColor);
    QCOMPARE(header.pixel(300, 2 * h + 2), style.lineColor); // today's cell ends under the next line
    QCOMPARE(header.pixel(105, 2 * h + 2), style.panelColor);
    QCOMPARE(header.pixel(405, 2 * h + 2), style.panelColor);
    QCOMPARE(header.pixel(100, 2 * h + 2), style.lineColor); // column line in row 2
    QCOMPARE(header.pixel(100, h + 2), style.panelColor);    // row 1 has lines only where a month begins
    QCOMPARE(header.pixel(50, h - 1), style.lineColor);      // line under row 0
    QCOMPARE(header.pixel(0, 5), style.lineColor);           // outer frame
    QCOMPARE(header.pixel(699, 2 * h + 5), style.lineColor);
    QCOMPARE(header.pixel(705, 5), style.panelColor); // rows reach 10 pixels past the panel
    QCOMPARE(header.pixel(715, 5), QColor(Qt::magenta));

    // Text is drawn in the font colour inside the day label of today's cell.
    bool dark = false;
    for (int x = 201; x < 300 && !dark; ++x)
        for (int y = 2 * h + 1; y < 3 * h - 1 && !dark; ++y)
            dark = qGray(header.image.pixel(x, y)) < 80;
    QVERIFY(dark);

    // Today outside the shown week: no shaded cell.
    Header later(7, 700, day(2024, 5, 6));
    later.paint(day(2024, 5, 13));
    for (int x = 1; x < 699; x += 7)
        QVERIFY(later.pixel(x, 2 * h + 2) != style.todayColor);
}

void TestDateHeader::unsetColoursFallBack()
{
    // Every colour of the header left unchosen: the defaults of a fresh start are painted.
    Settings settings;
    settings.DatePanelColor = ColorValue::kNone;
    settings.DateLineColor = ColorValue::kNone;
    settings.DateFontColor = ColorValue::kNone;
    settings.DateTodayColor = ColorValue::kNone;
    Header header(DateHeaderStyle::fromSettings(settings), 7, 700, day(2024, 5, 6));
    const double today = day(2024, 5, 8);
    header.paint(today);
    const int h = header.plan(today).rowHeight;

    QCOMPARE(header.pixel(105, 2 * h + 2), QColor(0xFF, 0xFF, 0xFF));             // DatePanelColor 0xFFFFFF
    QCOMPARE(header.pixel(100, 2 * h + 2), QColor(0x80, 0x80, 0x80));             // DateLineColor 0x808080
    QCOMPARE(header.pixel(205, 2 * h + 2), QColor(0xAC, 0xD6, 0xFF));             // DateTodayColor 0xFFD6AC
    QCOMPARE(DateHeaderStyle::fromSettings(settings).fontColor, QColor(0, 0, 0)); // DateFontColor 0
}

void TestDateHeader::exposedStripMatchesFullPaint()
{
    // Painting a strip in the middle gives the same pixels as painting everything, even where a
    // label begins left of the strip.
    Header full(62, 930, day(2024, 4, 25), true);
    full.paint(day(2024, 5, 3));
    Header strip(62, 930, day(2024, 4, 25), true);
    const QRect exposed(120, 0, 90, 80);
    {
        QPainter p(&strip.image);
        strip.painter.paint(p, exposed, strip.view, strip.calendar, day(2024, 5, 3));
    }
    QCOMPARE(strip.image.copy(exposed), full.image.copy(exposed));
    QCOMPARE(strip.pixel(110, 3), QColor(Qt::magenta));
}

void TestDateHeader::hoverText_data()
{
    QTest::addColumn<int>("timeScale");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("text");

    // One week at 100 pixels a day from Monday 2024-05-06, working hours 8 to 17, DateFit off.
    QTest::newRow("left half: start form") << 7 << 700 << 10 << "2024/05/06(月) 09:00";
    QTest::newRow("right half: end form") << 7 << 700 << 60 << "2024/05/06(月) 13:00";
    QTest::newRow("right half, whole day: previous end") << 7 << 700 << 195 << "2024/05/07(火) 17:00";
    QTest::newRow("three months: the day") << 95 << 950 << 14 << "2024/05/07(火)";
    QTest::newRow("days narrower than a pixel") << 90 << 40 << 3 << "2024/05/12(日) 17:00";
}

void TestDateHeader::hoverText()
{
    QFETCH(int, timeScale);
    QFETCH(int, width);
    QFETCH(int, x);
    QFETCH(QString, text);

    Header header(timeScale, width, day(2024, 5, 6));
    QCOMPARE(DateHeaderHoverText(x, header.view, header.calendar, false), text);
}

void TestDateHeader::panelHeight()
{
    QImage image(10, 10, QImage::Format_RGB32);
    const int text = QFontMetrics(headerFont9(), &image).height();
    QCOMPARE(DateHeaderPainter::panelHeight(&image, 20, false), 3 * text + 27);
    QCOMPARE(DateHeaderPainter::panelHeight(&image, 20, true), 4 * text + 28);
}

QTEST_MAIN(TestDateHeader)
#include "tst_dateheader.moc"
