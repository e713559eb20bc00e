/*
 * Tests the item panel painter and the column-width helpers against a two-item schedule. Panel
 * builds the schedule, stacks its rows with StackItemRows and paints into an image filled with
 * magenta first, so any pixel still magenta was skipped by the paint. The paint tests check single
 * pixels or whole areas of that image. The width tests call ColumnGridOf, ApplyColumnWidths and
 * ApplySplitterWidth, then read back the widths, right edges and cell positions they write into
 * the schedule and its items.
 */
#include "model/records.h"
#include "settings/settings.h"
#include "view/fonts.h"
#include "view/itemlayout.h"
#include "view/itempanel.h"
#include "view/viewgeometry.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

constexpr int kPanelWidth = 180;
// The panel is 180 by 200 pixels, so the two stacked items (90 pixels) leave y 90..199 below the
// list.
constexpr int kPanelHeight = 200;

// The style's panel colour, expected wherever no item row is painted.
const QColor kPanelColor(0xF0, 0xF0, 0xF0);
const QColor kSelectColor(0xFF, 0xFF, 0x00);
// Fill colour before any paint; a pixel that keeps it was outside what the paint was allowed to
// touch.
const QColor kUntouched(Qt::magenta);
// Every item and sub-item cell is outlined in 9B9B9B.
const QColor kCellOutline(155, 155, 155);

// Colour values are 0x00BBGGRR.
constexpr int32_t kItem0Color = 0x80FF80; // RGB(128, 255, 128)
constexpr int32_t kItem1Color = 0xFFD0A0; // RGB(160, 208, 255)
constexpr int32_t kCellColor = 0x8080FF;  // RGB(255, 128, 128)

// Item 0 (50 high, two lines of 25) shows its sub-items; item 1 (40 high) does not.
struct Panel
{
    Settings settings;
    Schedule schedule;
    ViewGeometry view;
    QImage image{kPanelWidth, kPanelHeight, QImage::Format_RGB32};

    // Item 0 gets two lines only after both items exist. StackItemRows then gives item 0 the top 0
    // and item 1 the top 50, and every pixel row the tests check relies on those tops.
    Panel()
    {
        for (int i = 0; i < 2; ++i) {
            TItem *item = schedule.AddItem(settings);
            item->height = i == 0 ? 50 : 40;
            item->color = i == 0 ? kItem0Color : kItem1Color;
            item->font = FontSpec{QStringLiteral("ＭＳ ゴシック"), 9, 0};
        }
        TItem &first = *schedule.itemlist[0];
        schedule.SetLineCount(first, 2, settings);
        first.subitemvisible = true;
        for (auto &line : first.lines)
            line->cells[0].color = kCellColor;
        StackItemRows(schedule.itemlist, 0, true);
        view.panelHeight = kPanelHeight;
        image.fill(kUntouched);
    }

    TItem &item(int index) { return *schedule.itemlist[index]; }

    static ItemPanelStyle testStyle()
    {
        ItemPanelStyle style;
        style.wordWrap = true;
        style.selectColor = kSelectColor;
        style.panelColor = kPanelColor;
        return style;
    }

    // With the defaults, the whole image is painted with no current item, no single-item repaint
    // and the test style. A null exposed rect stands for the full image.
    void paint(const TItem *current = nullptr, QRect exposed = QRect(), const TItem *only = nullptr,
               const ItemPanelStyle &style = testStyle())
    {
        if (exposed.isNull())
            exposed = image.rect();
        QPainter painter(&image);
        ItemPanelPainter(style).paint(painter, exposed, view, schedule, kPanelWidth, kPanelHeight, current,
                                      only);
    }

    // Reads the painted image, so a check sees the result of the last paint call only.
    QColor pixel(int x, int y) const { return image.pixelColor(x, y); }

    // True when every pixel of `area` has `color`.
    bool filledWith(const QRect &area, const QColor &color) const
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y) != color)
                    return false;
        return true;
    }
};

// Unpacks a 0x00BBGGRR value, with the low byte as red: 0x8080FF gives RGB(255, 128, 128).
QColor rgbOf(int32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

class TestItemPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cellsAndOutlines_data();
    void cellsAndOutlines();
    void stripBelowShortLinesIsCleared();
    void currentItemFrame();
    void unsetSelectColourFallsBack();
    void emptyListFillsThePanel();
    void scrolledListAndExposedStrip();
    void textIsCutAtTheCellBottom();
    void repaintOfOneItem();
    void columnGridFromStoredWidths();
    void releasingWithoutMovingChangesNothing();
    void draggedWidthsAreApplied();
    void narrowColumnKeepsMinimum();
    void gridWithoutSubItems();
    void splitterMovesTheLastColumn_data();
    void splitterMovesTheLastColumn();
};

void TestItemPanel::initTestCase()
{
    InstallFontSubstitutions();
}

void TestItemPanel::cellsAndOutlines_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("color");

    const QColor outline = kCellOutline;
    // Item 0: text cell x 0..99, y 0..49; sub-item cells x 100..179 on lines y 0..24 and 25..49.
    QTest::newRow("item 0 text cell") << QPoint(50, 40) << rgbOf(kItem0Color);
    QTest::newRow("item 0 left edge") << QPoint(0, 30) << outline;
    QTest::newRow("item 0 right edge") << QPoint(99, 30) << outline;
    QTest::newRow("item 0 bottom edge") << QPoint(50, 49) << outline;
    QTest::newRow("sub-item cell, line 0") << QPoint(150, 12) << rgbOf(kCellColor);
    QTest::newRow("sub-item cell, line 1") << QPoint(150, 37) << rgbOf(kCellColor);
    QTest::newRow("edge between the lines") << QPoint(150, 24) << outline;
    QTest::newRow("top edge of line 1") << QPoint(150, 25) << outline;
    // Item 1 shows no sub-items: its text cell spans the panel (y 50..89).
    QTest::newRow("item 1 under the sub-item column") << QPoint(150, 70) << rgbOf(kItem1Color);
    QTest::newRow("item 1 right edge") << QPoint(179, 70) << outline;
    QTest::newRow("first row below the list") << QPoint(50, 90) << kPanelColor;
    QTest::newRow("panel bottom") << QPoint(179, 199) << kPanelColor;
}

void TestItemPanel::cellsAndOutlines()
{
    QFETCH(QPoint, at);
    QFETCH(QColor, color);

    Panel panel;
    panel.paint();
    QCOMPARE(panel.pixel(at.x(), at.y()), color);
}

void TestItemPanel::stripBelowShortLinesIsCleared()
{
    Panel panel;
    // Three lines in 50 pixels: the item becomes 63 high with lines of 20, leaving y 60..62 to no line.
    panel.schedule.SetLineCount(panel.item(0), 3, panel.settings);
    StackItemRows(panel.schedule.itemlist, 0, true);
    QCOMPARE(panel.item(0).height, 63);
    panel.paint();
    // The sub-item column under the last line, y 60..62, must get the panel colour rather than
    // keep the magenta fill.
    QVERIFY(panel.filledWith(QRect(100, 60, 80, 3), kPanelColor));
    QCOMPARE(panel.pixel(50, 61), rgbOf(kItem0Color)); // the text cell keeps the whole height
    // Lines of 20 put the third line at y 40..59, so y 59 is its bottom outline.
    QCOMPARE(panel.pixel(150, 59), kCellOutline);
}

void TestItemPanel::currentItemFrame()
{
    Panel panel;
    panel.paint(&panel.item(1));
    // Frame of item 1 (top 50, height 40): x 1..178, y 51..88.
    QCOMPARE(panel.pixel(1, 70), kSelectColor);
    QCOMPARE(panel.pixel(178, 70), kSelectColor);
    QCOMPARE(panel.pixel(90, 51), kSelectColor);
    QCOMPARE(panel.pixel(90, 88), kSelectColor);
    // The outline stays one pixel outside the frame, at x 0 and y 89.
    QCOMPARE(panel.pixel(0, 70), kCellOutline);
    QCOMPARE(panel.pixel(90, 89), kCellOutline);
    QCOMPARE(panel.pixel(2, 70), rgbOf(kItem1Color));
    QCOMPARE(panel.pixel(1, 30), rgbOf(kItem0Color)); // no frame on other items
}

void TestItemPanel::unsetSelectColourFallsBack()
{
    Panel panel;
    // The setting is changed after the Panel is built; ItemPanelStyle::fromSettings reads it only
    // here, with kPanelColor as the panel colour.
    panel.settings.ItemSelectColor = ColorValue::kNone;
    panel.paint(&panel.item(1), QRect(), nullptr, ItemPanelStyle::fromSettings(panel.settings, kPanelColor));
    // The frame keeps the default yellow (0x00FFFF) instead of turning black.
    QCOMPARE(panel.pixel(1, 70), QColor(0xFF, 0xFF, 0x00));
    QCOMPARE(panel.pixel(90, 88), QColor(0xFF, 0xFF, 0x00));
}

void TestItemPanel::emptyListFillsThePanel()
{
    Panel panel;
    // With no items, every row of the panel is below the list, so all of it takes the panel
    // colour.
    panel.schedule.itemlist.clear();
    panel.paint();
    QVERIFY(panel.filledWith(panel.image.rect(), kPanelColor));
}

void TestItemPanel::scrolledListAndExposedStrip()
{
    Panel panel;
    panel.view.itemScroll.setMaximum(100);
    // A scroll position of 30 moves each document y up by 30 on the screen.
    panel.view.itemScroll.setPosition(30);
    // Only the strip y 30..59 is exposed; item 1 (document y 50..89) lies at screen y 20..59.
    panel.paint(nullptr, QRect(0, 30, kPanelWidth, 30));
    // Rows outside the exposed strip must keep the magenta fill, above and below it.
    QVERIFY(panel.filledWith(QRect(0, 0, kPanelWidth, 30), kUntouched));
    QVERIFY(panel.filledWith(QRect(0, 60, kPanelWidth, kPanelHeight - 60), kUntouched));
    QCOMPARE(panel.pixel(50, 35), rgbOf(kItem1Color));
    QCOMPARE(panel.pixel(50, 20), kUntouched);
    QCOMPARE(panel.pixel(50, 59), kCellOutline); // item 1's bottom edge

    Panel full;
    full.view.itemScroll.setMaximum(100);
    full.view.itemScroll.setPosition(30);
    full.paint();
    QCOMPARE(full.pixel(50, 10), rgbOf(kItem0Color));
    QCOMPARE(full.pixel(50, 19), kCellOutline); // item 0's bottom edge at document y 49
    QCOMPARE(full.pixel(50, 20), kCellOutline); // item 1's top edge at document y 50
    // The strip painted alone must match the same rows of a full paint at the same scroll
    // position.
    QCOMPARE(full.image.copy(0, 30, kPanelWidth, 30), panel.image.copy(0, 30, kPanelWidth, 30));
}

void TestItemPanel::textIsCutAtTheCellBottom()
{
    Panel panel;
    // Six CRLF-separated lines need far more height than item 0's 50 pixels.
    panel.item(0).text = QStringLiteral("一行目\r\n二行目\r\n三行目\r\n四行目\r\n五行目\r\n六行目");
    // Black text lets the qGray test below tell glyph pixels from the light green cell.
    panel.item(0).font.color = 0x000000;
    panel.paint();
    // The text shows inside item 0 ...
    bool dark = false;
    for (int y = 2; y < 48 && !dark; ++y)
        for (int x = 3; x < 98 && !dark; ++x)
            dark = qGray(panel.image.pixel(x, y)) < 100;
    QVERIFY(dark);
    // ... and nothing of it reaches item 1.
    QVERIFY(panel.filledWith(QRect(1, 51, kPanelWidth - 2, 38), rgbOf(kItem1Color)));
}

void TestItemPanel::repaintOfOneItem()
{
    Panel panel;
    // Only item 1 is painted: item 0's rows stay magenta, while the area below the list at y 95
    // still gets the panel colour.
    panel.paint(nullptr, QRect(), &panel.item(1));
    QVERIFY(panel.filledWith(QRect(0, 0, kPanelWidth, 50), kUntouched));
    QCOMPARE(panel.pixel(50, 70), rgbOf(kItem1Color));
    QCOMPARE(panel.pixel(50, 95), kPanelColor);
}

void TestItemPanel::columnGridFromStoredWidths()
{
    Panel panel;
    panel.schedule.itemColText = QStringList{QStringLiteral("項目"), QStringLiteral("担当")};
    // The stored widths here are 100 for the item column and 80 for the sub-item column. The grid
    // reports each one pixel less (99, 79) and a grid width one more than the panel.
    const ColumnGridLayout grid = ColumnGridOf(panel.schedule, kPanelWidth);
    QVERIFY(grid.resizable);
    QCOMPARE(grid.widths, (QList<int>{99, 79}));
    QCOMPARE(grid.titles, (QStringList{"項目", "担当"}));
    QCOMPARE(grid.gridWidth, kPanelWidth + 1);
}

void TestItemPanel::releasingWithoutMovingChangesNothing()
{
    Panel panel;
    panel.schedule.subItemColCount = 2;
    panel.schedule.itemwidth = 60;
    panel.schedule.subItemWidth[0] = 70;
    panel.schedule.subItemWidth[1] = 50;
    panel.schedule.subItemRight[0] = 130;
    panel.schedule.subItemRight[1] = 180;
    const ColumnGridLayout grid = ColumnGridOf(panel.schedule, kPanelWidth);
    // Each grid width is one less than the stored width: 60, 70 and 50 become 59, 69 and 49.
    QCOMPARE(grid.widths, (QList<int>{59, 69, 49}));

    // Feeding the grid's own widths back three times, as repeated releases would, must never
    // report a change or make the stored widths drift.
    for (int release = 0; release < 3; ++release) {
        const ColumnWidthsResult result = ApplyColumnWidths(panel.schedule, grid.widths, kPanelWidth);
        QVERIFY(!result.changed);
        QCOMPARE(result.panelWidth, kPanelWidth);
    }
    QCOMPARE(panel.schedule.itemwidth, 60);
    QCOMPARE(panel.schedule.subItemWidth[0], 70);
    QCOMPARE(panel.schedule.subItemWidth[1], 50);
}

void TestItemPanel::draggedWidthsAreApplied()
{
    Panel panel;
    // The item column border dragged 20 pixels right.
    const ColumnWidthsResult result = ApplyColumnWidths(panel.schedule, {119, 79}, kPanelWidth);
    QVERIFY(result.changed);
    // A grid width of 119 is stored as 120, and 120 + 80 = 200 becomes both the panel width and
    // the sub-item column's right edge.
    QCOMPARE(result.panelWidth, 200);
    QCOMPARE(panel.schedule.itemwidth, 120);
    QCOMPARE(panel.schedule.subItemWidth[0], 80);
    QCOMPARE(panel.schedule.subItemRight[0], 200);
    QCOMPARE(panel.schedule.itempanel, 200);
    QCOMPARE(panel.item(0).textWidth, 120);
    // Item 1 shows no sub-items, so its text takes the whole 200-pixel panel; item 0 stops at the
    // item column.
    QCOMPARE(panel.item(1).textWidth, 200);
    for (const auto &line : panel.item(0).lines) {
        QCOMPARE(line->cells[0].left, 120);
        QCOMPARE(line->cells[0].width, 80);
    }
    QCOMPARE(ItemPanelWidthStatus(result.panelWidth), QStringLiteral("項目全体の横幅:200"));
    // Built again from the new widths, the grid shows what the user left.
    QCOMPARE(ColumnGridOf(panel.schedule, result.panelWidth).widths, (QList<int>{119, 79}));
}

void TestItemPanel::narrowColumnKeepsMinimum()
{
    Panel panel;
    // A width of 5 is raised to the minimum grid width of 29, stored as 30, so the panel shrinks
    // to 30 + 80 = 110.
    const ColumnWidthsResult result = ApplyColumnWidths(panel.schedule, {5, 79}, kPanelWidth);
    QVERIFY(result.changed);
    QCOMPARE(result.widths, (QList<int>{29, 79}));
    QCOMPARE(panel.schedule.itemwidth, 30);
    QCOMPARE(result.panelWidth, 110);
    QCOMPARE(panel.item(0).lines[0]->cells[0].left, 30);
}

void TestItemPanel::gridWithoutSubItems()
{
    Panel panel;
    // Hiding item 0's sub-items leaves no item showing any. The grid then has one non-resizable
    // column, and ApplyColumnWidths ignores the widths given, so itemwidth stays 100.
    panel.item(0).subitemvisible = false;
    QVERIFY(!AnySubItemsShown(panel.schedule));
    const ColumnGridLayout grid = ColumnGridOf(panel.schedule, kPanelWidth);
    QVERIFY(!grid.resizable);
    QCOMPARE(grid.widths, QList<int>{kPanelWidth - 1});
    QCOMPARE(grid.titles.size(), 1);
    const ColumnWidthsResult result = ApplyColumnWidths(panel.schedule, {60}, kPanelWidth);
    QVERIFY(!result.changed);
    QCOMPARE(panel.schedule.itemwidth, 100);
}

void TestItemPanel::splitterMovesTheLastColumn_data()
{
    QTest::addColumn<int>("proposed");
    QTest::addColumn<int>("panelWidth");
    QTest::addColumn<int>("lastWidth");

    // Item column 100, sub-item column 80: the panel starts 180 wide.
    QTest::newRow("wider") << 230 << 230 << 130;
    QTest::newRow("narrower") << 150 << 150 << 50;
    // A proposed 110 would leave the last column 10 wide. It is held at 30 instead, so the panel
    // becomes 100 + 30 = 130 rather than 110.
    QTest::newRow("column would be 10: kept at 30") << 110 << 130 << 30;
}

void TestItemPanel::splitterMovesTheLastColumn()
{
    QFETCH(int, proposed);
    QFETCH(int, panelWidth);
    QFETCH(int, lastWidth);

    Panel panel;
    // The splitter resizes only the last sub-item column; the item column keeps its 100.
    QCOMPARE(ApplySplitterWidth(panel.schedule, proposed), panelWidth);
    QCOMPARE(panel.schedule.subItemWidth[0], lastWidth);
    QCOMPARE(panel.schedule.subItemRight[0], panelWidth);
    QCOMPARE(panel.schedule.itempanel, panelWidth);
    QCOMPARE(panel.schedule.itemwidth, 100);
    QCOMPARE(panel.item(1).textWidth, panelWidth);
    QCOMPARE(panel.item(0).lines[1]->cells[0].width, lastWidth);
    // The grid built afterwards agrees with the panel.
    const ColumnGridLayout grid = ColumnGridOf(panel.schedule, panelWidth);
    QCOMPARE(grid.widths, (QList<int>{99, lastWidth - 1}));
}

QTEST_MAIN(TestItemPanel)
#include "tst_itempanel.moc"
