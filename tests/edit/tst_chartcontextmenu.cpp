#include "edit/chart/chartcontextmenu.h"

#include <QtTest>

Q_DECLARE_METATYPE(ChartMenuContext)

using Target = ChartMenuContext::Target;

namespace {

QStringList split(const char *names)
{
    return QString::fromLatin1(names).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

} // namespace

class TestChartContextMenu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shownEntries_data();
    void shownEntries();
};

void TestChartContextMenu::shownEntries_data()
{
    QTest::addColumn<ChartMenuContext>("context");
    QTest::addColumn<QStringList>("shown");

    const QString chartEntries = QStringLiteral(
        "mitChartDelete2|mitChartEnd|mitSelectStDate|mitSelectEdDate|mitChartLink|mitChartHeight|mitChartMove|"
        "mitColorChange2|mitFontChange2|mitChartCut2|mitChartCopy2|mitChartRepeat|mitChartSetting2|"
        "mitItemSelChart|mitBaselineTake2|mitBaselineClear2");
    ChartMenuContext chart;
    chart.target = Target::Chart;
    QTest::newRow("below the last item") << ChartMenuContext{} << QStringList();
    QTest::newRow("plain chart") << chart << (chartEntries + QStringLiteral("|mitChartKanlen")).split(QLatin1Char('|'));

    ChartMenuContext linked = chart;
    linked.hasLinks = true;
    linked.hasGroup = true;
    linked.hasFiles = true;
    QTest::newRow("links, group and files")
        << linked
        << (chartEntries + QStringLiteral("|mitChartLinkSelect|mitChartLinkDel|mitGroupSelChart|mitChartKanlen|"
                                          "mitChartKanlenRun"))
               .split(QLatin1Char('|'));

    ChartMenuContext several = linked;
    several.severalSelected = true;
    QTest::newRow("two or more selected: no file entries")
        << several
        << (chartEntries + QStringLiteral("|mitChartLinkSelect|mitChartLinkDel|mitGroupSelChart")).split(QLatin1Char('|'));

    ChartMenuContext completed = linked;
    completed.completed = true;
    QTest::newRow("completed") << completed
                               << split("mitChartDelete2|mitChartEndKaijyo|mitSelectStDate|mitSelectEdDate");
    ChartMenuContext locked = completed;
    locked.locked = true;
    QTest::newRow("locked wins over completed") << locked << split("mitChartSetting2");

    ChartMenuContext empty;
    empty.target = Target::EmptyRow;
    QTest::newRow("empty row") << empty << split("mitChartAdd2|mitEventAdd|mitMemoAdd|mitItemSelChart|mitBaselineTake2|mitBaselineClear2");
    ChartMenuContext event = empty;
    event.eventHit = true;
    event.pasteEnabled = true;
    QTest::newRow("empty row, event hit, paste on")
        << event
        << split("mitChartAdd2|mitPaste|mitPaste2|mitEventAdd|mitEventEdit|mitEventDelete|mitMemoAdd|mitItemSelChart|"
                 "mitBaselineTake2|mitBaselineClear2");
}

void TestChartContextMenu::shownEntries()
{
    QFETCH(ChartMenuContext, context);
    QFETCH(QStringList, shown);
    QStringList actual = ChartMenuShownEntries(context);
    actual.sort();
    shown.sort();
    QCOMPARE(actual, shown);
    // Every entry shown is one the rules manage.
    for (const QString &name : std::as_const(actual))
        QVERIFY2(ChartMenuManagedEntries().contains(name), qPrintable(name));
}

QTEST_GUILESS_MAIN(TestChartContextMenu)
#include "tst_chartcontextmenu.moc"
