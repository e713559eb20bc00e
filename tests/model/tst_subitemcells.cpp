// Lines share their sub-item cells until one of them is changed: default lines hold one block,
// reading (paint, save, copies) leaves it shared, an edit changes one line only and its undo puts
// the line back.
#include "file/schedulewriter.h"
#include "model/calendar.h"
#include "model/edithistory.h"
#include "model/itemlines.h"
#include "model/recordcopies.h"
#include "model/records.h"
#include "model/calendar.h"
#include "settings/settings.h"
#include "view/itempanel.h"
#include "view/viewgeometry.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kItems = 300;
constexpr int kLinesPerItem = 3;

// `kItems` items of three default lines with three sub-item columns shown, so that every reader
// looks at the cells.
struct ManyLines
{
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;

    ManyLines()
    {
        schedule.itemwidth = 60;
        schedule.subItemColCount = 3;
        schedule.subItemWidth = {30, 40, 50};
        schedule.subItemRight = {90, 130, 180};
        schedule.itempanel = 180;
        for (int i = 0; i < kItems; ++i) {
            TItem *item = schedule.AddItem(settings);
            item->subitemvisible = true;
            schedule.SetLineCount(*item, kLinesPerItem, settings);
        }
    }

    const TSubItem &first() const { return *schedule.itemlist.front()->lines.front(); }

    // Lines of the schedule that do not share their cells with the first line.
    int linesNotSharing() const
    {
        int count = 0;
        for (const auto &item : schedule.itemlist)
            for (const auto &line : item->lines)
                count += line->cells.sharesCellsWith(first().cells) ? 0 : 1;
        return count;
    }
};

} // namespace

class TestSubItemCells : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultLinesShareOneBlock();
    void changedDefaultsGiveANewBlock();
    void widestColumnsHoldTheirEdges();
    void readersLeaveTheLinesShared_data();
    void readersLeaveTheLinesShared();
    void columnWidthsKeepTheLinesShared_data();
    void columnWidthsKeepTheLinesShared();
    void editChangesOneLineAndUndoPutsItBack();
};

void TestSubItemCells::defaultLinesShareOneBlock()
{
    ManyLines many;
    QCOMPARE(many.linesNotSharing(), 0);
    // Every line and the schedule's own default hold the one block.
    QCOMPARE(many.first().cells.blockUseCount(), kItems * kLinesPerItem + 1);
    // The shared cells are still the ones a line is built with: left edges after the item text.
    const TSubItem &line = many.first();
    QCOMPARE(line.cell(0).left, 60);
    QCOMPARE(line.cell(1).left, 90);
    QCOMPARE(line.cell(2).left, 130);
    QCOMPARE(line.cell(2).width, 50);
}

void TestSubItemCells::changedDefaultsGiveANewBlock()
{
    ManyLines many;
    many.schedule.subItemWidth[0] = 35;
    TItem *added = many.schedule.AddItem(many.settings);
    const TSubItem &fresh = *added->lines.front();
    QVERIFY(!fresh.cells.sharesCellsWith(many.first().cells));
    QCOMPARE(fresh.cell(0).width, 35);
    QCOMPARE(fresh.cell(1).left, 95);
    // The earlier lines keep what they were built with.
    QCOMPARE(many.first().cell(0).width, 30);
    QCOMPARE(many.first().cell(1).left, 90);
    // Lines built after the change share the new block.
    TItem *next = many.schedule.AddItem(many.settings);
    QVERIFY(next->lines.front()->cells.sharesCellsWith(fresh.cells));
}

// A file may give any width: the cells' edges after a column of the largest width stay at the
// largest edge instead of running over.
void TestSubItemCells::widestColumnsHoldTheirEdges()
{
    ManyLines many;
    many.schedule.subItemWidth[0] = INT32_MAX;
    TItem *added = many.schedule.AddItem(many.settings);
    QCOMPARE(added->lines.front()->cell(1).left, INT32_MAX);
    QCOMPARE(added->lines.front()->cell(2).left, INT32_MAX);

    TItem &first = *many.schedule.itemlist.front();
    RecomputeItemGeometry(many.schedule, first);
    QCOMPARE(first.lines.front()->cell(0).left, 60);
    QCOMPARE(first.lines.front()->cell(1).left, INT32_MAX);
    QCOMPARE(first.lines.back()->cell(2).left, INT32_MAX);
}

enum class Reader { Paint, Save, Copy };

void TestSubItemCells::readersLeaveTheLinesShared_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::newRow("paint of the item panel") << Reader::Paint;
    QTest::newRow("save") << Reader::Save;
    QTest::newRow("copies of every item") << Reader::Copy;
}

void TestSubItemCells::readersLeaveTheLinesShared()
{
    QFETCH(Reader, reader);
    ManyLines many;
    many.schedule.itemlist[7]->lines[1]->cells[2].text = QStringLiteral("担当\n\n確認");
    const int usesBefore = many.first().cells.blockUseCount();

    std::vector<TCopyItem> copies;
    switch (reader) {
    case Reader::Paint: {
        QImage image(180, 4000, QImage::Format_RGB32);
        QPainter painter(&image);
        ViewGeometry view;
        view.panelHeight = image.height();
        ItemPanelPainter(ItemPanelStyle())
            .paint(painter, image.rect(), view, many.schedule, 180, image.height(),
                   many.schedule.itemlist.front().get());
        break;
    }
    case Reader::Save: {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("many.xml"));
        QVERIFY(WriteSchedule(many.schedule, many.calendar, path, ScheduleWriteOptions()).saved());
        // The save normalises the one text there is, on that line alone (to the text a load of the
        // file gives back).
        QCOMPARE(many.schedule.itemlist[7]->lines[1]->cell(2).text, QStringLiteral("担当\r\n　\r\n確認"));
        break;
    }
    case Reader::Copy:
        copies.resize(many.schedule.itemlist.size());
        for (size_t i = 0; i < copies.size(); ++i)
            CopyItem(*many.schedule.itemlist[i], copies[i]);
        for (const TCopyItem &copy : copies)
            for (const auto &line : copy.lines)
                QVERIFY(copy.index == 7 || line->cells.sharesCellsWith(many.first().cells));
        break;
    }

    QCOMPARE(many.linesNotSharing(), 1); // the line with the text
    const int copiedLines = reader == Reader::Copy ? (kItems - 1) * kLinesPerItem + 2 : 0;
    QCOMPARE(many.first().cells.blockUseCount(), usesBefore + copiedLines);
}

enum class WidthChange { Splitter, ColumnGrid, ItemGeometry };

void TestSubItemCells::columnWidthsKeepTheLinesShared_data()
{
    QTest::addColumn<WidthChange>("change");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    // The splitter widens the last column in use (2) by what the panel grew: 50 + 20.
    QTest::newRow("splitter") << WidthChange::Splitter << 2 << 130 << 70;
    // The grid's widths 59, 29, 49, 69: the item text 60, then each column one wider.
    QTest::newRow("column grid") << WidthChange::ColumnGrid << 1 << 90 << 50;
    QTest::newRow("item geometry") << WidthChange::ItemGeometry << 1 << 90 << 45;
}

void TestSubItemCells::columnWidthsKeepTheLinesShared()
{
    QFETCH(WidthChange, change);
    QFETCH(int, column);
    QFETCH(int, left);
    QFETCH(int, width);
    ManyLines many;
    Schedule &schedule = many.schedule;
    switch (change) {
    case WidthChange::Splitter:
        ApplySplitterWidth(schedule, 200);
        break;
    case WidthChange::ColumnGrid:
        QVERIFY(ApplyColumnWidths(schedule, {59, 29, 49, 69}, 250).changed);
        break;
    case WidthChange::ItemGeometry:
        schedule.subItemWidth[1] = 45;
        for (const auto &item : schedule.itemlist)
            RecomputeItemGeometry(schedule, *item);
        break;
    }
    // Lines of one item, and with the splitter and the grid the lines of every item, keep sharing.
    const TItem &last = *schedule.itemlist.back();
    QVERIFY(last.lines[2]->cells.sharesCellsWith(last.lines[0]->cells));
    if (change != WidthChange::ItemGeometry)
        QCOMPARE(many.linesNotSharing(), 0);
    for (const TItem *item : {static_cast<const TItem *>(schedule.itemlist.front().get()), &last}) {
        QCOMPARE(item->lines[1]->cell(column).left, left);
        QCOMPARE(item->lines[1]->cell(column).width, width);
    }
}

void TestSubItemCells::editChangesOneLineAndUndoPutsItBack()
{
    ManyLines many;
    TItem &item = *many.schedule.itemlist[5];
    EditHistory history;
    WorkingCalendar calendar;
    history.begin(EditKind::ItemColor, EditScope::item(5), many.schedule, calendar, 5);
    item.lines[1]->cells[0].color = 0x00FF00;
    QVERIFY(history.commit(many.schedule, calendar, 5));

    QCOMPARE(item.lines[1]->cell(0).color, 0x00FF00);
    QCOMPARE(many.linesNotSharing(), 1);
    QVERIFY(many.first().cell(0).color != 0x00FF00);
    QVERIFY(item.lines[0]->cells == many.first().cells);
    QVERIFY(item.lines[2]->cells == many.first().cells);

    // The step kept the line as it was, sharing the other lines' cells.
    history.undo(many.schedule, calendar);
    const TItem &undone = *many.schedule.itemlist[5];
    QVERIFY(undone.lines[1]->cells == many.first().cells);
    QCOMPARE(many.linesNotSharing(), 0);
}

QTEST_MAIN(TestSubItemCells)
#include "tst_subitemcells.moc"
