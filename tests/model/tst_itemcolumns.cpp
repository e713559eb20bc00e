// The number and titles of the item columns: the rows the dialog opens with and what OK makes of
// the rows left, over a schedule of two items with two lines.

#include "model/itemcolumns.h"
#include "settings/settings.h"

#include <QtTest>

namespace {

// Item column 120 wide, sub-item columns 80 and 60 (three columns in use, the third without a
// width), titles with blanks around them.
void build(Schedule &schedule, int columns, bool subItemsShown)
{
    const Settings settings;
    schedule.InitNewSchedule(46000);
    schedule.itemwidth = 120;
    schedule.subItemColCount = columns;
    schedule.subItemWidth = {80, 60, 0, 0, 0, 0, 0, 0, 0};
    schedule.subItemRight = {200, 260, 0, 0, 0, 0, 0, 0, 0};
    schedule.itempanel = 260;
    schedule.itemColText = {QStringLiteral(" 工程 "), QStringLiteral("担当"), QStringLiteral("場所"),
                            QStringLiteral("備考")};
    for (int i = 0; i < 2; ++i) {
        TItem &item = *schedule.AddItem(settings);
        item.subitemvisible = subItemsShown;
    }
}

} // namespace

class TestItemColumns : public QObject
{
    Q_OBJECT

private slots:
    void openingRows_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("sub-items shown: one row per column, trimmed")
            << 2 << true << QStringList{"工程", "担当", "場所"};
        QTest::newRow("no item shows sub-items: the item title alone") << 3 << false << QStringList{"工程"};
    }
    void openingRows()
    {
        QFETCH(int, columns);
        QFETCH(bool, shown);
        QFETCH(QStringList, rows);
        Schedule schedule;
        build(schedule, columns, shown);
        QCOMPARE(ColumnTitleRows(schedule), rows);
    }

    // Opened on the item title alone, OK keeps the three sub-item columns and their titles (they
    // were lost on the next save when OK set the count to 1).
    void unchangedRowsOnlyRetitle()
    {
        Schedule schedule;
        build(schedule, 3, false);
        QVERIFY(!ApplyColumnTitleRows(schedule, {QStringLiteral("作業")}, 1));
        QCOMPARE(schedule.subItemColCount, 3);
        QCOMPARE(schedule.itemColText, (QStringList{"作業", "担当", "場所", "備考"}));
        QCOMPARE(schedule.itempanel, 260);
        QVERIFY(!schedule.itemlist[0]->subitemvisible);
    }

    void changedRowsReshape_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<int>>("rights");
        QTest::addColumn<int>("panel");
        QTest::addColumn<bool>("shownAfter");

        QTest::newRow("one row hides every item's sub-items")
            << 2 << true << QStringList{"工程"} << 1 << QList<int>{80, 0, 0} << QList<int>{200, 0, 0} << 200 << false;
        QTest::newRow("a row added shows them, the new column 100 wide")
            << 2 << true << QStringList{"工程", "担当", "", "新"} << 3 << QList<int>{80, 60, 100}
            << QList<int>{200, 260, 360} << 360 << true;
        QTest::newRow("from the item title alone to two columns")
            << 3 << false << QStringList{"工程", "A", "B"} << 2 << QList<int>{80, 60, 0} << QList<int>{200, 260, 0}
            << 260 << true;
    }
    void changedRowsReshape()
    {
        QFETCH(int, columns);
        QFETCH(bool, shown);
        QFETCH(QStringList, rows);
        QFETCH(int, count);
        QFETCH(QList<int>, widths);
        QFETCH(QList<int>, rights);
        QFETCH(int, panel);
        QFETCH(bool, shownAfter);

        Schedule schedule;
        build(schedule, columns, shown);
        const int opened = int(ColumnTitleRows(schedule).size());
        QVERIFY(ApplyColumnTitleRows(schedule, rows, opened));
        QCOMPARE(schedule.subItemColCount, count);
        QCOMPARE(schedule.itemColText.size(), qsizetype(count + 1));
        QCOMPARE(schedule.itemColText.mid(0, rows.size()), rows.mid(0, count + 1));
        for (int k = 0; k < widths.size(); ++k) {
            QCOMPARE(schedule.subItemWidth[k], widths[k]);
            QCOMPARE(schedule.subItemRight[k], rights[k]);
        }
        QCOMPARE(schedule.itempanel, panel);
        for (const auto &item : schedule.itemlist) {
            QCOMPARE(item->subitemvisible, shownAfter);
            QCOMPARE(item->textWidth, shownAfter ? 120 : panel);
            // The cells follow the columns: each starts where the one before ends.
            const SubItemCell &last = item->lines[0]->cells[count - 1];
            QCOMPARE(last.left, count == 1 ? 120 : rights[count - 2]);
            QCOMPARE(last.width, widths[count - 1]);
        }
    }
};

QTEST_MAIN(TestItemColumns)
#include "tst_itemcolumns.moc"
