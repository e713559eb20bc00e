/*
 * Tests the page arithmetic of the chart print and the repair of PDF text maps. Most slots feed
 * literal numbers through the pure functions. The chain runs from a scale derived from printer and
 * screen dpi, through header, footer and margin pixels, the paper axis, pagination of items into
 * pages, page ranges and preview zoom, to the check that margins leave a body. PrintPlan slots
 * build a Schedule with addItems and addMemo and lay it on plainPage(). They then read band tops
 * and heights, memo spans and continued memos across pages. The last slots run RepairPdfTextMap
 * over a small PDF fragment and look for the repaired ToUnicode entries.
 */
#include "print/pagegeometry.h"
#include "print/pdftextmap.h"

#include <QtTest>

namespace {

// Items of the given heights; a negative height is an item not marked for printing.
void addItems(Schedule &schedule, const QList<int> &heights)
{
    // A negative height marks an item as not printed; std::abs keeps its size.
    for (const int height : heights) {
        auto item = std::make_unique<TItem>();
        // Each item's index is its place in itemlist.
        item->index = int(schedule.itemlist.size());
        item->height = std::abs(height);
        item->printflg = height >= 0;
        schedule.itemlist.push_back(std::move(item));
    }
}

// position is a day position like a chart's: 46001 is one day after plainPage's startdate of
// 46000.
TMemoBox *addMemo(Schedule &schedule, int item, int top, int height, long double position)
{
    auto memo = std::make_unique<TMemoBox>();
    memo->itemIndex = item;
    memo->top = top;
    memo->height = height;
    memo->width = 50;
    memo->position = position;
    schedule.memolist.push_back(std::move(memo));
    return schedule.memolist.back().get();
}

} // namespace

class TestPageGeometry : public QObject
{
    Q_OBJECT
private slots:
    void scaleAndMargins_data();
    void scaleAndMargins();
    void headerHeight_data();
    void headerHeight();
    void headerRows_data();
    void headerRows();
    void footerHeight_data();
    void footerHeight();
    void paperAxis_data();
    void paperAxis();
    void pagination_data();
    void pagination();
    void pagesToPrint_data();
    void pagesToPrint();
    void fitZoom_data();
    void fitZoom();
    void marginsFit_data();
    void marginsFit();
    void storedMarginsFallBackToTheDefaults();
    void bandsOfOtherPages();
    void tallItemIsCutAndScalesItsMemos();
    void memoContinuesOnTheNextPage();
    void continuationIsComputedForEachRun();
    void pdfTextMapGetsTheIdeographsBack();
    void pdfTextMapGivesTheTypedCharacters_data();
    void pdfTextMapGivesTheTypedCharacters();
};

void TestPageGeometry::scaleAndMargins_data()
{
    QTest::addColumn<double>("printerDpi");
    QTest::addColumn<double>("screenDpi");
    QTest::addColumn<double>("mm");
    QTest::addColumn<double>("s");
    QTest::addColumn<int>("pixels");
    // Margins take 3.6 pixels per millimetre, rounded, and the result is scaled: 10 mm gives 36
    // pixels; at 6.25 (600 / 96) that is 225.
    QTest::newRow("screen") << 96.0 << 96.0 << 10.0 << 1.0 << 36;
    QTest::newRow("600 dpi printer") << 600.0 << 96.0 << 10.0 << 6.25 << 225;
    // 38 × 6.25 = 237.5, and the fraction is dropped, giving 237.
    QTest::newRow("rounded before the scale") << 600.0 << 96.0 << 10.5 << 6.25 << 237; // round(37.8) = 38
    // A printer dpi of 0 gives a scale of 1, so 12.5 mm is 45 pixels.
    QTest::newRow("printer not asked") << 0.0 << 96.0 << 12.5 << 1.0 << 45;
}

void TestPageGeometry::scaleAndMargins()
{
    QFETCH(double, printerDpi);
    QFETCH(double, screenDpi);
    QFETCH(double, mm);
    QFETCH(double, s);
    QFETCH(int, pixels);
    QCOMPARE(PrintScale(printerDpi, screenDpi), s);
    QCOMPARE(MarginPixels(mm, s), pixels);
}

void TestPageGeometry::headerHeight_data()
{
    QTest::addColumn<double>("s");
    QTest::addColumn<bool>("weekNo");
    QTest::addColumn<bool>("stamps");
    QTest::addColumn<int>("height");
    // A plain header is 70; week numbers add 15 and stamps add 20.
    QTest::newRow("plain") << 1.0 << false << false << 70;
    QTest::newRow("week numbers") << 1.0 << true << false << 85;
    QTest::newRow("stamps") << 1.0 << false << true << 90;
    QTest::newRow("both") << 1.0 << true << true << 105;
    // 70 × 6.25 = 437.5 and 105 × 6.25 = 656.25 both drop the fraction.
    QTest::newRow("plain at 6.25") << 6.25 << false << false << 437;
    QTest::newRow("both at 6.25") << 6.25 << true << true << 656;
}

void TestPageGeometry::headerHeight()
{
    QFETCH(double, s);
    QFETCH(bool, weekNo);
    QFETCH(bool, stamps);
    QFETCH(int, height);
    QCOMPARE(HeaderHeight(s, weekNo, stamps), height);
}

void TestPageGeometry::headerRows_data()
{
    QTest::addColumn<double>("u");
    QTest::addColumn<bool>("stamps");
    QTest::addColumn<QList<int>>("rows");
    // Stamps push every row down by 20. At 2.5, 45 × 2.5 = 112.5 becomes 112 and 75 × 2.5 = 187.5
    // becomes 187.
    QTest::newRow("stamps") << 1.0 << true << QList<int>{45, 60, 75, 90};
    QTest::newRow("no stamps") << 1.0 << false << QList<int>{25, 40, 55, 70};
    QTest::newRow("stamps at 2.5") << 2.5 << true << QList<int>{112, 150, 187, 225};
}

void TestPageGeometry::headerRows()
{
    QFETCH(double, u);
    QFETCH(bool, stamps);
    QFETCH(QList<int>, rows);
    const HeaderRows r = HeaderRowsOf(u, stamps);
    QCOMPARE((QList<int>{r.r0, r.r1, r.r2, r.r3}), rows);
}

void TestPageGeometry::footerHeight_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<double>("s");
    QTest::addColumn<int>("height");
    // Empty texts give no footer at all.
    QTest::newRow("nothing") << QString() << QString() << 1.0 << 0;
    QTest::newRow("two company lines")
        << QStringLiteral("株式会社\r\n青葉建設") << QStringLiteral("注記") << 1.0 << 2 * 14 + 5;
    QTest::newRow("three comment lines at 6.25")
        << QStringLiteral("青葉建設") << QStringLiteral("一\r\n二\r\n三") << 6.25 << 3 * 14 + 31;
}

void TestPageGeometry::footerHeight()
{
    QFETCH(QString, company);
    QFETCH(QString, comment);
    QFETCH(double, s);
    QFETCH(int, height);
    QCOMPARE(FooterHeight(company, comment, 14, s), height);
}

void TestPageGeometry::paperAxis_data()
{
    QTest::addColumn<double>("s");
    QTest::addColumn<int>("timeScale");
    QTest::addColumn<int>("itemColumn");
    QTest::addColumn<int>("chartWidth");
    QTest::addColumn<double>("pixelsPerDay");
    QTest::addColumn<int>("days");
    // A usable width of 1000 and an item panel 330 wide, nine working hours.
    QTest::newRow("week") << 1.0 << 7 << 330 << 670 << 670.0 / 7 << 7;
    QTest::newRow("one day") << 1.0 << 1 << 330 << 670 << 670.0 << 1;
    QTest::newRow("week at 2.5") << 2.5 << 7 << 825 << 175 << 175.0 / 7 << 7;
}

void TestPageGeometry::paperAxis()
{
    QFETCH(double, s);
    QFETCH(int, timeScale);
    QFETCH(int, itemColumn);
    QFETCH(int, chartWidth);
    QFETCH(double, pixelsPerDay);
    QFETCH(int, days);
    const PaperAxis axis = PaperAxisOf(1000, 330, s, timeScale, 9);
    QCOMPARE(axis.itemColumnWidth, itemColumn);
    QCOMPARE(axis.chartWidth, chartWidth);
    QCOMPARE(double(axis.pixelsPerDay), pixelsPerDay);
    QCOMPARE(axis.days, days);
    // Hours are only checked for the one-day scale, where 670 pixels cover nine working hours.
    if (timeScale == 1)
        QCOMPARE(double(axis.pixelsPerHour), 670.0 / 9);
}

void TestPageGeometry::pagination_data()
{
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<double>("s");
    QTest::addColumn<QList<int>>("pages");
    // A usable height of 300 with a header of 70 and a footer of 30: a body of 200.
    QTest::newRow("items never split")
        << QList<int>{100, 80, -50, 40, 250, 60} << 1.0 << QList<int>{0, 3, 4, 5};
    // At 0.5 the heights become 50, 40, 20 and 125; 110 + 125 exceeds 200, so only item 4 starts a
    // new page.
    QTest::newRow("half scale") << QList<int>{100, 80, -50, 40, 250, 60} << 0.5 << QList<int>{0, 4};
    // Even with nothing printed there is always a first page starting at 0.
    QTest::newRow("nothing marked: one page") << QList<int>{-100, -200} << 1.0 << QList<int>{0};
    QTest::newRow("no items") << QList<int>{} << 1.0 << QList<int>{0};
}

void TestPageGeometry::pagination()
{
    QFETCH(QList<int>, heights);
    QFETCH(double, s);
    QFETCH(QList<int>, pages);
    Schedule schedule;
    addItems(schedule, heights);
    QCOMPARE(Paginate(schedule.itemlist, s, 300, 70, 30), pages);
}

void TestPageGeometry::pagesToPrint_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // Pages from the dialog count from 1; the span counts from 0 and is cut to the last of the
    // three pages.
    QTest::newRow("all") << 1 << 999 << 0 << 2;
    QTest::newRow("2 to 999 of 3") << 2 << 999 << 1 << 2;
    // From page 5 gives first 4 beyond last 2, a span with no page in it.
    QTest::newRow("beyond the end") << 5 << 999 << 4 << 2;
}

void TestPageGeometry::pagesToPrint()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, first);
    QFETCH(int, last);
    QCOMPARE(PagesToPrint(from, to, 3), (PageSpan{first, last}));
}

void TestPageGeometry::fitZoom_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<int>("zoom");
    // An A4 landscape page at 96 dpi: 1122 x 793.
    QTest::newRow("wide window: at most 100") << QSize(2400, 900) << 100;
    // 1000 / 1122 and 700 / 793 both give about 88–89 %, which rounds to 90.
    QTest::newRow("rounded to tens") << QSize(1000, 700) << 90;
    QTest::newRow("35 rounds up") << QSize(400, 300) << 40;
    // 200 / 1122 is about 18 %, which is raised to the floor of 30.
    QTest::newRow("small box: at least 30") << QSize(200, 200) << 30;
}

void TestPageGeometry::fitZoom()
{
    QFETCH(QSize, box);
    QFETCH(int, zoom);
    QCOMPARE(FitZoom(box.width(), box.height(), 1122, 793), zoom);
}

void TestPageGeometry::marginsFit_data()
{
    QTest::addColumn<double>("paperWidth");
    QTest::addColumn<double>("paperHeight");
    QTest::addColumn<double>("side");
    QTest::addColumn<double>("topBottom");
    QTest::addColumn<int>("itemPanel");
    QTest::addColumn<bool>("fits");
    // A4 landscape, 297 x 210 mm, with the stamp header of 90 pixels (25 mm) and an item column
    // of 180 pixels (50 mm).
    QTest::newRow("10 mm") << 297.0 << 210.0 << 10.0 << 10.0 << 180 << true;
    QTest::newRow("200 mm on each side") << 297.0 << 210.0 << 200.0 << 200.0 << 180 << false;
    // 148.5 mm is 535 pixels a side, and 1069 − 2 × 535 is already negative.
    QTest::newRow("no width left") << 297.0 << 210.0 << 148.5 << 10.0 << 180 << false;
    // 756 − 2 × 324 leaves 108 pixels, more than the 90 of the header.
    QTest::newRow("30 mm of height") << 297.0 << 210.0 << 10.0 << 90.0 << 180 << true;
    // 756 − 2 × 342 leaves 72 pixels, less than the header.
    QTest::newRow("20 mm of height: the header alone") << 297.0 << 210.0 << 10.0 << 95.0 << 180 << false;
    // A3 landscape less 2 x 200 mm keeps 20 mm: less than the item column, no chart at all.
    QTest::newRow("A3, 200 mm each side") << 420.0 << 297.0 << 200.0 << 10.0 << 180 << false;
    // The chart part must keep 30 mm (108 pixels): 1069 - 2 x 389 - 180 = 111 does, 107 does not.
    QTest::newRow("chart part of 31 mm") << 297.0 << 210.0 << 108.0 << 10.0 << 180 << true;
    QTest::newRow("chart part of 29.7 mm") << 297.0 << 210.0 << 108.5 << 10.0 << 180 << false;
    // 1069 − 2 × 36 − 900 leaves 97 pixels, under the 108 the chart part needs.
    QTest::newRow("a wide item column") << 297.0 << 210.0 << 10.0 << 10.0 << 900 << false;
    QTest::newRow("a negative margin") << 297.0 << 210.0 << -50.0 << 10.0 << 180 << false;
}

void TestPageGeometry::marginsFit()
{
    QFETCH(double, paperWidth);
    QFETCH(double, paperHeight);
    QFETCH(double, side);
    QFETCH(double, topBottom);
    QFETCH(int, itemPanel);
    QFETCH(bool, fits);
    QCOMPARE(MarginsFit(PageMargins{topBottom, topBottom, side, side}, paperWidth, paperHeight, itemPanel, 90),
             fits);
}

// Stored margins that do not fit give way to the defaults of 10 mm; those that fit are kept.
void TestPageGeometry::storedMarginsFallBackToTheDefaults()
{
    Schedule schedule;
    schedule.itempanel = 180;
    // A top margin of 250 mm exceeds the 210 mm paper height, and −50 is negative, so both become
    // 10 mm.
    schedule.topmargin = 250;
    schedule.leftmargin = -50;
    bool replaced = false;
    PageMargins margins = PrintMargins(schedule, 297, 210, 90, &replaced);
    QVERIFY(replaced);
    QCOMPARE(double(margins.top), 10.0);
    QCOMPARE(double(margins.left), 10.0);
    schedule.topmargin = 15;
    schedule.leftmargin = 20;
    // replaced is still true from the first call, so this also checks that PrintMargins sets it
    // back to false.
    margins = PrintMargins(schedule, 297, 210, 90, &replaced);
    QVERIFY(!replaced);
    QCOMPARE(double(margins.top), 15.0);
    QCOMPARE(double(margins.left), 20.0);
}

namespace {

// A page 1000 x 400 without margins, stamps or footer: header 70, body bottom 400.
PrintInputs plainPage()
{
    // With no margins, no stamps and no footer, the body runs from 70 to 400: 330 pixels tall.
    PrintInputs inputs;
    inputs.pageWidth = 1000;
    inputs.pageHeight = 400;
    inputs.margins = {0, 0, 0, 0};
    inputs.itemPanelWidth = 180;
    inputs.startdate = 46000;
    // Seven days from 46000, so a memo at 46100 lies beyond the chart part.
    inputs.timeScale = 7;
    return inputs;
}

Schedule &noStamps(Schedule &schedule)
{
    // All four stamp boxes off gives the plain header of 70 instead of 90.
    schedule.printhanko = {0, 0, 0, 0};
    return schedule;
}

} // namespace

void TestPageGeometry::bandsOfOtherPages()
{
    Schedule schedule;
    addItems(noStamps(schedule), {200, -30, 100, 150});
    const PrintPlan plan(schedule, plainPage());
    // The body of 330 holds 200 + 100 (item 1 is not printed); adding 150 would make 450, so item
    // 3 starts page 2.
    QCOMPARE(plan.pageCount(), 2);
    QCOMPARE(plan.firstItem(1), 3);
    // Item 2 sits below item 0: 70 + 200.
    QCOMPARE(plan.bandTop(0, 2), 270);
    // The items of page 1 seen from page 2 lie above its body; the unprinted item takes no room.
    QCOMPARE(plan.bandTop(1, 3), 70);
    // Page 2 shifts page 1's 300 pixels of items above its body, so item 0 begins at 70 − 300.
    QCOMPARE(plan.bandTop(1, 0), 70 - 300);
    QCOMPARE(plan.bandHeight(1), 0);
}

void TestPageGeometry::tallItemIsCutAndScalesItsMemos()
{
    Schedule schedule;
    addItems(noStamps(schedule), {500});
    TMemoBox *memo = addMemo(schedule, 0, 90, 60, 46001);
    const PrintPlan plan(schedule, plainPage());
    // The 500-pixel item is cut to the 330 of the body.
    QCOMPARE(plan.bandHeight(0), 330);
    const PrintPlan::MemoSpan span = plan.memoSpan(0, 500, *memo, 0);
    // k is 330 / 500, the factor the memo's top and height are scaled by.
    QCOMPARE(span.k, 0.66);
    QCOMPARE(span.top, 70 + 59); // truncate(90 x 0.66)
    // The memo's height of 60 × 0.66 = 39.6 becomes 39.
    QCOMPARE(span.bottom, 70 + 59 + 39);
}

void TestPageGeometry::memoContinuesOnTheNextPage()
{
    Schedule schedule;
    addItems(noStamps(schedule), {200, 100, 150});
    addMemo(schedule, 1, 50, 100, 46001); // 320 .. 420: cut at 400
    addMemo(schedule, 1, 10, 50, 46001);  // 280 .. 330: inside the body
    addMemo(schedule, 1, 50, 100, 46100); // right of the chart part: never drawn
    const PrintPlan plan(schedule, plainPage());
    // Nothing runs onto page 1; only memo 0 runs onto page 2.
    QCOMPARE(plan.continuedMemos(0), QList<int>{});
    QCOMPARE(plan.continuedMemos(1), QList<int>{0});
    // On page 2 the memo hangs from its item's band above the body.
    const PrintPlan::MemoSpan span = plan.memoSpan(1, 100, *schedule.memolist[0], 1);
    // Item 1's band on page 2 begins 100 above the body top of 70, so the memo spans 20 to 20 +
    // 100.
    QCOMPARE(span.top, 70 - 100 + 50);
    QCOMPARE(span.bottom, 120);
}

void TestPageGeometry::continuationIsComputedForEachRun()
{
    Schedule schedule;
    addItems(noStamps(schedule), {200, 100, 150});
    TMemoBox *memo = addMemo(schedule, 1, 10, 50, 46001);
    // A mark left on the record by an earlier print, when the memo still reached the next page.
    memo->printContinuePage = 2;
    const PrintPlan plan(schedule, plainPage());
    // The memo ends at 330, inside page 1's body, so the stale mark on the record does not make it
    // continue.
    QCOMPARE(plan.continuedMemos(1), QList<int>{});
    // The print reads the records, never writes them.
    QCOMPARE(memo->printContinuePage, 2);
}

void TestPageGeometry::pdfTextMapGetsTheIdeographsBack()
{
    // A map as Qt writes it: 日 and 頁 came back as the radicals U+2F47 and U+2FB4; the glyph
    // numbers 2F47 and the range start of a run of glyphs stay as they are.
    QByteArray pdf = "7 0 obj\n<< /ToUnicode 15 0 R>>\nendobj\n15 0 obj\n<< /Length 99 >>\nstream\n"
                     "2 beginbfrange\n<0001> <0003> [<4F5C> <2F47> <003A> ]\n<0004> <0004> <2FB4>\n"
                     "<2F47> <2F50> <2F00>\nendbfrange\nendstream\nendobj\n";
    const qsizetype size = pdf.size();
    // Two entries are repaired: the one in the array and the single-glyph range.
    QCOMPARE(RepairPdfTextMap(pdf), 2);
    // Each repair writes four hex digits for four, so the file's size and byte offsets stay the
    // same.
    QCOMPARE(pdf.size(), size);
    QVERIFY(pdf.contains("[<4F5C> <65E5> <003A> ]"));
    QVERIFY(pdf.contains("<0004> <0004> <9801>"));
    QVERIFY(pdf.contains("<2F47> <2F50> <2F00>"));
}

// Glyphs the print typeface shares between a character and a lower code point come back as the
// character Japanese text uses.
void TestPageGeometry::pdfTextMapGivesTheTypedCharacters_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("read");
    QTest::newRow("青, not the radical U+2ED8") << QByteArray("2ED8") << QByteArray("9752");
    QTest::newRow("戸, not the radical U+2F3E") << QByteArray("2F3E") << QByteArray("6238");
    QTest::newRow("the middle dot, not U+2027") << QByteArray("2027") << QByteArray("30FB");
    QTest::newRow("the full-width tilde, not the wave dash") << QByteArray("301C") << QByteArray("FF5E");
    QTest::newRow("the ideographic space") << QByteArray("2003") << QByteArray("3000");
    QTest::newRow("a Latin letter stays") << QByteArray("0041") << QByteArray("0041");
}

void TestPageGeometry::pdfTextMapGivesTheTypedCharacters()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, read);
    QByteArray pdf = "7 0 obj\n<< /ToUnicode 15 0 R>>\nendobj\n15 0 obj\n<< /Length 99 >>\nstream\n"
                     "1 beginbfrange\n<0005> <0005> <" + written + ">\nendbfrange\nendstream\nendobj\n";
    RepairPdfTextMap(pdf);
    // On failure the repaired fragment is shown as the message.
    QVERIFY2(pdf.contains("<0005> <0005> <" + read + ">"), pdf.constData());
}

// The geometry needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestPageGeometry)
#include "tst_pagegeometry.moc"
