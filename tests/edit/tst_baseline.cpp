// The baseline and the driving chain in the window: taken from the Edit menu, kept through a drag,
// a save and a reload, drawn as a thin bar at the pixels of the dates it keeps, told in the chart
// information, taken back by undo; the critical path outlined and following a drag.

#include "app/viewcontroller.h"
#include "platform/ui/paintbox.h"
#include "model/chartlinks.h"
#include "support/chartwindow.h"
#include "support/recordsdump.h"
#include "support/windowfixture.h"
#include "view/timeaxis.h"
#include "view/viewgeometry.h"

#include <QAction>

using ChartWindow::at;

namespace {

// Colours of the settings (0x00BBGGRR) and as drawn.
constexpr int32_t kBaselineSetting = 0x00C000;
const QColor kBaselineColor(0, 0xC0, 0);
constexpr int32_t kCriticalSetting = 0xFF00FF;
const QColor kCriticalColor(0xFF, 0, 0xFF);

} // namespace

class TestBaseline : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { WindowFixture::isolateHome(); }
    void init() { m_fixture = std::make_unique<WindowFixture>(); }
    void cleanup()
    {
        m_fixture.reset();
        m_window = nullptr;
    }

    void driftAfterDragAndReload_data();
    void driftAfterDragAndReload();
    void undoAndRedoTakeItBackAndForth();
    void criticalPathFollowsADrag();

private:
    // Two..three items of one line on the 31-day scale from Monday 2026/12/07; Saturdays and
    // Sundays are holidays.
    void start(int items);
    void drag(const TChart &chart, int days);
    int dayWidth() const { return RoundPixels(m_window->view().geometry().pixelsPerDay); }
    // x of the start of day `day` of December 2026 on the view.
    int xOfDay(int day) const { return RoundPixels((day - 7) * m_window->view().geometry().pixelsPerDay); }
    int screenY(int documentY) const { return documentY - m_window->view().geometry().itemScroll.position; }
    QImage shown() const { return m_window->pbxChart()->grab().toImage(); }
    void trigger(const char *name) { m_window->action(QLatin1String(name))->trigger(); }

    std::unique_ptr<WindowFixture> m_fixture;
    TfrmMain *m_window = nullptr;
};

void TestBaseline::start(int items)
{
    Settings settings;
    settings.DateFit = true;
    settings.ChartDateDisp = false;
    settings.YoubiKyuujitsu = {true, false, false, false, false, false, true};
    settings.KijunColor = kBaselineSetting;
    settings.CriticalPathColor = kCriticalSetting;
    settings.LinkLinePenStyle = 0;
    m_window = &ChartWindow::start(*m_fixture, items, settings);
}

void TestBaseline::drag(const TChart &chart, int days)
{
    if (days == 0)
        return;
    QWidget *area = m_window->pbxChart();
    const QPoint from(chart.rect.left + 10, screenY(chart.rect.top) + 4);
    const QPoint to = from + QPoint(days * dayWidth(), 0);
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, to);
}

void TestBaseline::driftAfterDragAndReload_data()
{
    QTest::addColumn<int>("first"); // days of December 2026: 08:00 of the first to 17:00 of the last
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("take");
    QTest::addColumn<bool>("addedAfter"); // the chart dragged is made after the baseline
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("hint"); // the drift line, or empty for none

    QTest::newRow("no baseline") << 8 << 9 << false << false << 3 << QString();
    QTest::newRow("same dates") << 8 << 9 << true << false << 0 << QString();
    // Tue 8 to Fri 11.
    QTest::newRow("moved later") << 8 << 8 << true << false << 3 << QStringLiteral("基準との差：+3日");
    // Wed 9 - Thu 10 to Mon 7 - Tue 8.
    QTest::newRow("moved earlier") << 9 << 10 << true << false << -2 << QStringLiteral("基準との差：-2日");
    // Thu 10 - Fri 11 to Mon 14 - Tue 15: the weekend does not count.
    QTest::newRow("moved over a weekend") << 10 << 11 << true << false << 4 << QStringLiteral("基準との差：+2日");
    QTest::newRow("chart added after") << 8 << 9 << true << true << 3 << QString();
}

void TestBaseline::driftAfterDragAndReload()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, take);
    QFETCH(bool, addedAfter);
    QFETCH(int, days);
    QFETCH(QString, hint);
    start(2);
    ChartWindow::addChart(*m_window, 0, at(12, first, 8), at(12, last, 17));
    ChartWindow::relayout(*m_window);
    if (take) {
        QVERIFY(m_window->action(QStringLiteral("actBaselineTake"))->isEnabled());
        trigger("actBaselineTake");
        QVERIFY(m_window->action(QStringLiteral("actBaselineClear"))->isEnabled());
    }
    const int item = addedAfter ? 1 : 0;
    if (addedAfter) {
        ChartWindow::addChart(*m_window, 1, at(12, first, 8), at(12, last, 17));
        ChartWindow::relayout(*m_window);
    }
    drag(*m_window->schedule().itemlist[item]->chartlist[0], days);

    const QString path = m_fixture->workFolder + QStringLiteral("baseline.xml");
    m_fixture->prompts().fileNames.enqueue(path);
    trigger("actSave");
    QVERIFY(!m_window->isModified());
    trigger("btnReLoad");
    QCoreApplication::processEvents();

    const TChart &chart = *m_window->schedule().itemlist[item]->chartlist[0];
    QCOMPARE(chart.startdate, at(12, first + days, 8));
    const QImage image = shown();
    const int y = screenY(chart.rect.bottom) + 2;
    const int left = xOfDay(first);
    const int right = xOfDay(last + 1);
    if (hint.isEmpty()) {
        for (int x = left; x <= right; ++x)
            QVERIFY2(image.pixelColor(x, y) != kBaselineColor, qPrintable(QString::number(x)));
        QVERIFY(!m_window->view().scene().hintTextOf(chart).contains(QStringLiteral("基準との差")));
    } else {
        // The bar covers the baseline's days and stops at their ends.
        QCOMPARE(image.pixelColor(left, y), kBaselineColor);
        QCOMPARE(image.pixelColor(right - 1, y), kBaselineColor);
        QVERIFY(image.pixelColor(left - 2, y) != kBaselineColor);
        QVERIFY(image.pixelColor(right + 1, y) != kBaselineColor);
        // Three pixels high, one pixel below the bar's lowest row.
        QCOMPARE(image.pixelColor(left + 1, y - 1), kBaselineColor);
        QCOMPARE(image.pixelColor(left + 1, y + 1), kBaselineColor);
        QVERIFY(image.pixelColor(left + 1, y - 2) != kBaselineColor);
        QVERIFY(image.pixelColor(left + 1, y + 2) != kBaselineColor);
        QVERIFY(m_window->view().scene().hintTextOf(chart).endsWith(hint));
        // Off on the options' chart page, it is not drawn.
        m_window->settings().KijunVisible = false;
        m_window->view().repaintAll();
        QVERIFY(shown().pixelColor(left + 1, y) != kBaselineColor);
    }
}

void TestBaseline::undoAndRedoTakeItBackAndForth()
{
    start(1);
    ChartWindow::addChart(*m_window, 0, at(12, 8, 8), at(12, 9, 17));
    ChartWindow::relayout(*m_window);
    const Schedule &schedule = m_window->schedule();
    const QByteArray before = RecordsDump(schedule, m_window->calendar());
    trigger("actBaselineTake");
    const QByteArray taken = RecordsDump(schedule, m_window->calendar());
    QVERIFY(taken.contains("kijunStartdate"));
    QVERIFY(m_window->isModified());
    QCOMPARE(m_window->action(QStringLiteral("actUndo"))->text(), QStringLiteral("元に戻す(&U) - 基準計画として保存"));
    trigger("actUndo");
    QCOMPARE(RecordsDump(schedule, m_window->calendar()), before);
    QVERIFY(!m_window->action(QStringLiteral("actBaselineClear"))->isEnabled());
    trigger("actRedo");
    QCOMPARE(RecordsDump(schedule, m_window->calendar()), taken);

    trigger("actBaselineClear");
    QCOMPARE(RecordsDump(schedule, m_window->calendar()), before);
    QCOMPARE(m_window->action(QStringLiteral("actUndo"))->text(), QStringLiteral("元に戻す(&U) - 基準計画を消去"));
    trigger("actUndo");
    QCOMPARE(RecordsDump(schedule, m_window->calendar()), taken);
}

void TestBaseline::criticalPathFollowsADrag()
{
    start(3);
    TChart *a = ChartWindow::addChart(*m_window, 0, at(12, 7, 8), at(12, 8, 17));
    TChart *b = ChartWindow::addChart(*m_window, 1, at(12, 9, 8), at(12, 10, 17));
    TChart *c = ChartWindow::addChart(*m_window, 2, at(12, 14, 8), at(12, 15, 17));
    LinkCharts(*a, *b);
    LinkCharts(*b, *c);
    ChartWindow::relayout(*m_window);
    QAction *toggle = m_window->action(QStringLiteral("actCriticalPath"));
    QVERIFY(toggle->isCheckable());
    toggle->setChecked(true);
    QVERIFY(m_window->settings().CriticalPathVisible);

    const auto outlined = [&](const TChart &chart) {
        const QImage image = shown();
        const int y = screenY((chart.rect.top + chart.rect.bottom) / 2);
        return image.pixelColor(chart.rect.left, y) == kCriticalColor ||
               image.pixelColor(chart.rect.left - 1, y) == kCriticalColor;
    };
    // Fri 11 lies between the middle chart and the last: only the last drives the end.
    QVERIFY(!outlined(*a));
    QVERIFY(!outlined(*b));
    QVERIFY(outlined(*c));
    QVERIFY(m_window->view().scene().hintTextOf(*b).endsWith(QStringLiteral("余裕：1日")));

    drag(*b, 1);
    QCOMPARE(b->enddate, at(12, 11, 17));
    QVERIFY(!outlined(*a));
    QVERIFY(outlined(*b));
    QVERIFY(outlined(*c));
    QVERIFY(m_window->view().scene().hintTextOf(*b).endsWith(QStringLiteral("余裕：0日")));
    QVERIFY(m_window->view().scene().hintTextOf(*a).endsWith(QStringLiteral("余裕：1日")));
    // The link between the two outlined charts takes the colour too, the other one not: the
    // first stroke runs right from the middle of the earlier chart's end.
    const QImage image = shown();
    const auto linkColourAfter = [&](const TChart &chart) {
        const int y = screenY(chart.rect.top + (chart.rect.bottom - chart.rect.top) / 2);
        for (int dy = -1; dy <= 1; ++dy)
            if (image.pixelColor(chart.rect.right + 2, y + dy) == kCriticalColor)
                return true;
        return false;
    };
    QVERIFY(linkColourAfter(*b));
    QVERIFY(!linkColourAfter(*a));

    toggle->setChecked(false);
    QVERIFY(!outlined(*c));
}

QTEST_MAIN(TestBaseline)
#include "tst_baseline.moc"
