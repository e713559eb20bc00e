#include "app/shellwidgets.h"
#include "app/viewcontroller.h"
#include "edit/editorstate.h"
#include "support/windowfixture.h"
#include "view/chartlayout.h"
#include "view/hinttext.h"

#include <QtTest>

// The chart information text is built when the chart is first hovered, not at load: the tool-tip
// must still follow the chart's values after an edit and the lines the settings choose.
class TestChartHint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { WindowFixture::isolateHome(); }
    void toolTipFollowsEditsAndSettings();

private:
    // A chart the chart area shows whole, as the last paint laid it out.
    static TChart *shownChart(TfrmMain &window);
    static QString toolTipOf(TfrmMain &window) { return window.pbxChart()->toolTip(); }
    static QString shown(const QStringList &lines) { return PlainTextToolTip(lines.join(QStringLiteral("\r\n"))); }
    // Changes `chart` through the edit path, as the chart commands do.
    static void editChart(TfrmMain &window, const TChart &chart, const std::function<void()> &change);
};

void TestChartHint::editChart(TfrmMain &window, const TChart &chart, const std::function<void()> &change)
{
    const OwnedList<TItem> &items = window.schedule().itemlist;
    for (int i = 0; i < int(items.size()); ++i)
        for (const auto &held : items[i]->chartlist)
            if (held.get() == &chart) {
                window.state().edits.edit(EditKind::ChartEdit, EditScope::item(i), [&] {
                    change();
                    return true;
                });
                window.view().chartsChanged();
                return;
            }
    QFAIL("the chart is not in the schedule");
}

TChart *TestChartHint::shownChart(TfrmMain &window)
{
    window.pbxChart()->grab();
    const ViewGeometry &view = window.view().geometry();
    for (const auto &item : window.schedule().itemlist)
        for (const auto &chart : item->chartlist)
            if (IsChartShown(*item, *chart, true) && IsOnScreen(chart->rect, view.width) &&
                chart->rect.bottom < view.panelHeight && chart->rect.left > 0 && chart->rect.right < view.width)
                return chart.get();
    return nullptr;
}

void TestChartHint::toolTipFollowsEditsAndSettings()
{
    WindowFixture fixture;
    TfrmMain &window = fixture.startOnSample();
    // Text, planned quantity, rate and group: lines that do not depend on the calendar.
    window.settings().Hint = {true, false, false, false, false, true, false, true, true, false};
    TChart *chart = shownChart(window);
    QVERIFY(chart);
    editChart(window, *chart, [chart] {
        chart->text = QStringLiteral("配筋検査");
        chart->yotei = 12;
        chart->ritsu = 40.7;
        chart->group = QStringLiteral("躯体");
        chart->bikou = QStringLiteral("<b>立会</b>");
    });
    const QPoint over((chart->rect.left + chart->rect.right) / 2, (chart->rect.top + chart->rect.bottom) / 2);

    // First hover.
    QTest::mouseMove(window.pbxChart(), over);
    QCOMPARE(toolTipOf(window), shown({QStringLiteral("配筋検査"), QStringLiteral("----------------------"),
                                       QStringLiteral("予定数：12"), QStringLiteral("達成率：40％"),
                                       QStringLiteral("ｸﾞﾙｰﾌﾟ：躯体")}));

    // An edit of the chart through the edit path.
    editChart(window, *chart, [chart] {
        chart->text = QStringLiteral("型枠検査");
        chart->yotei = 15;
    });
    QTest::mouseMove(window.pbxChart(), over + QPoint(1, 0));
    QCOMPARE(toolTipOf(window), shown({QStringLiteral("型枠検査"), QStringLiteral("----------------------"),
                                       QStringLiteral("予定数：15"), QStringLiteral("達成率：40％"),
                                       QStringLiteral("ｸﾞﾙｰﾌﾟ：躯体")}));

    // Other lines chosen: the planned quantity and the remarks only.
    window.settings().Hint = {false, false, false, false, false, true, false, false, false, true};
    QTest::mouseMove(window.pbxChart(), over);
    QCOMPARE(toolTipOf(window), shown({QStringLiteral("予定数：15"), QStringLiteral("備考：<b>立会</b>")}));
}

QTEST_MAIN(TestChartHint)
#include "tst_charthint.moc"
