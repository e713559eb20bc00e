// The chart command dialogs driven through their commands on a started window: height and
// position, move by days, repeat, delete all, file association (with the address box) and the
// chart font. Each dialog is filled in by a scripted runner; the tests check the charts, the
// messages, the undo caption and the modified flag.

#include "model/chartlinks.h"
#include "platform/ui/dialogbase.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/validatingfields.h"
#include "platform/weburl.h"
#include "settings/settings.h"
#include "support/chartwindow.h"
#include "support/recordsdump.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

using ChartWindow::at;

namespace {

const QString kUndo = QStringLiteral("元に戻す(&U)");
const QString kUndoChart = QStringLiteral("元に戻す(&U) - チャート編集");
const QString kUndoCharts = QStringLiteral("元に戻す(&U) - 複数チャート編集");
const QString kUndoRepeat = QStringLiteral("元に戻す(&U) - チャート繰り返し作成");
const QString kUndoTitle = QStringLiteral("元に戻す(&U) - タイトル編集");
const QString kUndoMove = QStringLiteral("元に戻す(&U) - チャート移動");

double day2024(int month, int day, int hour = 0)
{
    return DateTime::fromDate(QDate(2024, month, day)) + hour / 24.0;
}

QString dateText(double dateTime)
{
    return DateTime::toDateTime(dateTime).toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

template <class T> T *child(QDialog &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}

void chooseOption(QDialog &dialog, const char *group, int option)
{
    if (auto *box = child<QGroupBox>(dialog, group))
        box->findChildren<QRadioButton *>().at(option)->setChecked(true);
}

} // namespace

class TestChartDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WindowFixture::isolateHome(); }
    void init() { m_fixture = std::make_unique<WindowFixture>(); }
    void cleanup()
    {
        m_fixture.reset();
        m_window = nullptr;
    }

    void heightOptions_data();
    void heightOptions();
    void heightRefusals_data();
    void heightRefusals();
    void moveByDays_data();
    void moveByDays();
    void moveShowsTheNewStartDate();
    void repeatStarts_data();
    void repeatStarts();
    void repeatFieldsStayInRange_data();
    void repeatFieldsStayInRange();
    void repeatStopsAtTheCalendarsLastDay();
    void autoMovePushesTheChartLandedOn_data();
    void autoMovePushesTheChartLandedOn();
    void deleteAll_data();
    void deleteAll();
    void deleteAllMovesTheItemSelection_data();
    void deleteAllMovesTheItemSelection();
    void associatingFilesAndAddresses();
    void addressesLoseTheirPassword_data();
    void addressesLoseTheirPassword();
    void runningAnAssociatedEntry_data();
    void runningAnAssociatedEntry();
    void chartFont_data();
    void chartFont();
    void cancelChangesNothing_data();
    void cancelChangesNothing();

private:
    void start(int items, Settings settings = Settings());
    TChart *addChart(int item, double start, double end, int line = 0)
    {
        return ChartWindow::addChart(*m_window, item, start, end, line);
    }
    void makeCurrent(TChart *chart, const QList<TChart *> &selection = {})
    {
        state().chartEdit.current = chart;
        state().chartEdit.selection = selection;
        state().currentItem = chart->itemIndex;
    }
    // Runs `command` with `fill` filling in its dialog (and any dialog it opens); the dialog is
    // then committed, or rejected when the commit is refused or `accept` is false.
    void run(const char *command, const std::function<void(QDialog &)> &fill, bool accept = true)
    {
        ScopedModalRunner runner([&fill, accept](QDialog &dialog) {
            fill(dialog);
            if (!accept || !static_cast<DialogBase &>(dialog).commit())
                dialog.reject();
            return dialog.result();
        });
        m_window->action(QLatin1String(command))->trigger();
    }
    // A step before the command, so that a command that makes none shows; the document counts as
    // saved afterwards.
    void recordSomething()
    {
        state().edits.edit(EditKind::TitleEdit, EditScope::none(), [this] {
            schedule().title += QStringLiteral("題");
            return true;
        });
        m_window->setModified(false);
    }
    QString undoCaption() const { return m_window->action(QStringLiteral("actUndo"))->text(); }
    EditorState &state() { return m_window->state(); }
    Schedule &schedule() { return m_window->schedule(); }
    ScriptedPrompts &prompts() { return m_fixture->prompts(); }

    std::unique_ptr<WindowFixture> m_fixture;
    TfrmMain *m_window = nullptr;
};

void TestChartDialogs::start(int items, Settings settings)
{
    settings.DateFit = true;
    m_window = &ChartWindow::start(*m_fixture, items, settings);
}

// Height and position ------------------------------------------------------------------------------

void TestChartDialogs::heightOptions_data()
{
    QTest::addColumn<bool>("heightFollowsLine");
    QTest::addColumn<bool>("twoSelected"); // charts a and c
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("height");     // typed; "-" leaves the field as it opened
    QTest::addColumn<int>("position");       // -1 leaves the list as it opened
    QTest::addColumn<QList<int>>("heights"); // of a, b (a's item), c (another item)
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QString>("caption");
    using L = QList<int>;
    QTest::newRow("the current chart")
        << false << false << 0 << "30" << 2 << L{30, 24, 28} << L{2, 1, 2} << kUndoChart;
    QTest::newRow("two selected, the mixed height blank")
        << false << true << 0 << "-" << 1 << L{20, 24, 28} << L{1, 1, 1} << kUndoCharts;
    QTest::newRow("two selected, both values")
        << false << true << 0 << "40" << 0 << L{40, 24, 40} << L{0, 1, 0} << kUndoCharts;
    QTest::newRow("the item's charts")
        << false << false << 1 << "16" << 0 << L{16, 16, 28} << L{0, 0, 2} << kUndoChart;
    QTest::newRow("every chart") << false << false << 2 << "12" << 1 << L{12, 12, 12} << L{1, 1, 1} << kUndoCharts;
    // An empty list of heights: each as the line made it.
    QTest::newRow("every chart, height following the line")
        << true << false << 2 << "-" << 0 << L{} << L{0, 0, 0} << kUndoCharts;
    QTest::newRow("a blank height keeps the chart's")
        << false << false << 0 << "" << 2 << L{20, 24, 28} << L{2, 1, 2} << kUndoChart;
    QTest::newRow("a blank height keeps every chart's")
        << false << false << 2 << "" << 2 << L{20, 24, 28} << L{2, 2, 2} << kUndoCharts;
}

void TestChartDialogs::heightOptions()
{
    QFETCH(bool, heightFollowsLine);
    QFETCH(bool, twoSelected);
    QFETCH(int, option);
    QFETCH(QString, height);
    QFETCH(int, position);
    QFETCH(QList<int>, heights);
    QFETCH(QList<int>, positions);
    QFETCH(QString, caption);
    Settings settings;
    settings.ChartHeightRatio = heightFollowsLine;
    start(2, settings);
    TChart *a = addChart(0, at(12, 8, 8), at(12, 9, 17));
    TChart *b = addChart(0, at(12, 10, 8), at(12, 11, 17));
    TChart *c = addChart(1, at(12, 8, 8), at(12, 9, 17));
    a->height = 20, b->height = 24, c->height = 28;
    a->position = 0, b->position = 1, c->position = 2;
    ChartWindow::relayout(*m_window);
    makeCurrent(a, twoSelected ? QList<TChart *>{a, c} : QList<TChart *>{});
    recordSomething();
    if (heights.isEmpty())
        heights = {a->height, b->height, c->height};

    QString caption0;
    bool optionsEnabled = true;
    run("mitChartHeight", [&](QDialog &dialog) {
        caption0 = dialog.windowTitle();
        auto *field = child<IntegerField>(dialog, "edtChartHeight");
        optionsEnabled = child<QGroupBox>(dialog, "rgpSetteOption")->isEnabled();
        if (height != QLatin1String("-"))
            field->setText(height);
        if (position >= 0)
            child<QComboBox>(dialog, "cmbPosition")->setCurrentIndex(position);
        if (optionsEnabled)
            chooseOption(dialog, "rgpSetteOption", option);
    });
    QCOMPARE(caption0, QStringLiteral("チャートの縦幅・位置の設定"));
    QCOMPARE(optionsEnabled, !twoSelected);
    QCOMPARE((QList<int>{a->height, b->height, c->height}), heights);
    QCOMPARE((QList<int>{a->position, b->position, c->position}), positions);
    QCOMPARE(undoCaption(), caption);
    QVERIFY(prompts().messages.isEmpty());
    QVERIFY(m_window->isModified());
}

void TestChartDialogs::heightRefusals_data()
{
    QTest::addColumn<bool>("heightFollowsLine");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("height"); // of the chart afterwards
    QTest::newRow("below 8") << false << "7"
                             << "チャートの縦幅の値が範囲を超えています." << false << 20;
    QTest::newRow("8 is taken") << false << "8"
                                << "" << true << 8;
    QTest::newRow("a typed height while it follows the line")
        << true << "30"
        << "チャートの縦幅を手動で変更する場合は、オプション設定の【チャート】タブの中の【チャートの縦幅を自"
           "動調整する】"
           "のチェックを先にはずして下さい。"
        << true << 25;
}

void TestChartDialogs::heightRefusals()
{
    QFETCH(bool, heightFollowsLine);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, closed);
    QFETCH(int, height);
    Settings settings;
    settings.ChartHeightRatio = heightFollowsLine;
    start(1, settings);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 9, 17));
    // Following its line, the chart is half as high as the item's one line of 50.
    chart->height = heightFollowsLine ? 25 : 20;
    makeCurrent(chart);
    bool committed = false;
    QString shownAfter;
    ScopedModalRunner runner([&](QDialog &dialog) {
        child<IntegerField>(dialog, "edtChartHeight")->setText(typed);
        committed = static_cast<DialogBase &>(dialog).commit();
        shownAfter = child<IntegerField>(dialog, "edtChartHeight")->text();
        if (!committed)
            dialog.reject();
        return dialog.result();
    });
    m_window->action(QStringLiteral("mitChartHeight"))->trigger();
    QCOMPARE(prompts().messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(committed, closed);
    QCOMPARE(chart->height, height);
    if (heightFollowsLine)
        QCOMPARE(shownAfter, QStringLiteral("25")); // the opening value is back
}

// Move by days -----------------------------------------------------------------------------------

void TestChartDialogs::moveByDays_data()
{
    QTest::addColumn<bool>("twoSelected"); // a and b
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QStringList>("starts"); // a, b, c
    QTest::addColumn<QString>("caption");
    QTest::newRow("the current chart")
        << false << 0 << "3" << QStringList{"2026/12/11 08:00", "2026/12/15 08:00", "2026/12/16 08:00"}
        << kUndoChart;
    QTest::newRow("two selected, back three days")
        << true << 0 << "-3" << QStringList{"2026/12/05 08:00", "2026/12/12 08:00", "2026/12/16 08:00"}
        << kUndoCharts;
    QTest::newRow("every chart") << false << 1 << "2"
                                 << QStringList{"2026/12/10 08:00", "2026/12/17 08:00", "2026/12/18 08:00"}
                                 << kUndoMove;
}

void TestChartDialogs::moveByDays()
{
    QFETCH(bool, twoSelected);
    QFETCH(int, option);
    QFETCH(QString, days);
    QFETCH(QStringList, starts);
    QFETCH(QString, caption);
    start(2);
    TChart *a = addChart(0, at(12, 8, 8), at(12, 9, 17));
    TChart *b = addChart(1, at(12, 15, 8), at(12, 15, 17));
    TChart *c = addChart(1, at(12, 16, 8), at(12, 16, 17), 0);
    ChartWindow::relayout(*m_window);
    makeCurrent(a, twoSelected ? QList<TChart *>{a, b} : QList<TChart *>{});
    recordSomething();
    run("mitChartMove", [&](QDialog &dialog) {
        child<IntegerField>(dialog, "edtNissuu")->setText(days);
        chooseOption(dialog, "rgpMoveOption", option);
    });
    QCOMPARE((QStringList{dateText(a->startdate), dateText(b->startdate), dateText(c->startdate)}), starts);
    // Each keeps its length.
    QCOMPARE(dateText(a->enddate), dateText(a->startdate + 1 + 9 / 24.0));
    QCOMPARE(a->nissuu, a->endposition - a->startposition);
    QCOMPARE(undoCaption(), caption);
    QVERIFY(m_window->isModified());
    QCOMPARE(state().chartEdit.mouseState, ChartMouseState::Idle);
    // One step takes every moved chart back.
    m_window->action(QStringLiteral("actUndo"))->trigger();
    QStringList undone;
    for (const auto &item : schedule().itemlist)
        for (const auto &chart : item->chartlist)
            undone << dateText(chart->startdate);
    QCOMPARE(undone, (QStringList{"2026/12/08 08:00", "2026/12/15 08:00", "2026/12/16 08:00"}));
}

void TestChartDialogs::moveShowsTheNewStartDate()
{
    start(1);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 9, 17));
    makeCurrent(chart);
    QStringList shown;
    QString hint;
    run(
        "mitChartMove",
        [&](QDialog &dialog) {
            auto *field = child<IntegerField>(dialog, "edtNissuu");
            auto *label = child<QLabel>(dialog, "lblDate");
            hint = field->toolTip();
            shown << field->text() << label->text();
            field->setText(QStringLiteral("1000"));
            field->validatePending();
            shown << field->text() << label->text();
        },
        false);
    QCOMPARE(hint, QStringLiteral("移動日数を入力します。"));
    QCOMPARE(shown, (QStringList{"0", "(2026/12/08)", "1,000", "(2029/09/03)"}));
    QCOMPARE(dateText(chart->startdate), QStringLiteral("2026/12/08 08:00"));
    QVERIFY(!m_window->isModified());
}

// Repeat -----------------------------------------------------------------------------------------

void TestChartDialogs::repeatStarts_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QStringList>("starts");
    QTest::newRow("every second week")
        << day2024(5, 1, 8) << 1 << "3"
        << "2" << QStringList{"2024/05/15 08:00", "2024/05/29 08:00", "2024/06/12 08:00"};
    QTest::newRow("monthly from the 31st")
        << day2024(1, 31, 8) << 2 << "3"
        << "1" << QStringList{"2024/02/29 08:00", "2024/03/31 08:00", "2024/04/30 08:00"};
    QTest::newRow("every third day") << day2024(5, 1, 8) << 0 << "2"
                                     << "3" << QStringList{"2024/05/04 08:00", "2024/05/07 08:00"};
    QTest::newRow("yearly from a leap day") << day2024(2, 29, 10) << 3 << "2"
                                            << "1" << QStringList{"2025/02/28 10:00", "2026/02/28 10:00"};
}

void TestChartDialogs::repeatStarts()
{
    QFETCH(double, start);
    QFETCH(int, unit);
    QFETCH(QString, count);
    QFETCH(QString, interval);
    QFETCH(QStringList, starts);
    this->start(1);
    TChart *source = addChart(0, start, start + 1 + 1 / 24.0);
    source->yotei = 5;
    source->jisseki = 3;
    source->endflg = true;
    source->filename = {QStringLiteral("a.txt")};
    source->group = QStringLiteral("設計");
    TChart *other = addChart(0, start - 20, start - 19);
    LinkCharts(*source, *other);
    makeCurrent(source, {source, other});
    const int32_t nextId = schedule().nextChartId;
    QString title;
    run("mitChartRepeat", [&](QDialog &dialog) {
        title = dialog.windowTitle();
        child<IntegerField>(dialog, "edtKaisu")->setText(count);
        child<IntegerField>(dialog, "edtKankaku")->setText(interval);
        chooseOption(dialog, "rgpTanni", unit);
    });
    QCOMPARE(title, QStringLiteral("チャート繰り返し作成"));
    const OwnedList<TChart> &charts = schedule().itemlist[0]->chartlist;
    QStringList made;
    for (const auto &chart : charts) {
        if (chart.get() == source || chart.get() == other)
            continue;
        made << dateText(chart->startdate);
        QCOMPARE(chart->nissuu, source->nissuu);
        QCOMPARE(chart->endposition, chart->startposition + source->nissuu);
        QCOMPARE(chart->yotei, 5);
        QCOMPARE(chart->group, QStringLiteral("設計"));
        // Nothing actual, no files, no links, not completed.
        QCOMPARE(chart->jisseki, 0);
        QVERIFY(!chart->endflg);
        QVERIFY(chart->filename.isEmpty());
        QVERIFY(chart->linkidno.isEmpty());
        QVERIFY(chart->idno >= nextId);
    }
    made.sort();
    QCOMPARE(made, starts);
    QCOMPARE(int(schedule().nextChartId), int(nextId + starts.size()));
    QCOMPARE(undoCaption(), kUndoRepeat);
    QVERIFY(!state().chartEdit.current);
    QVERIFY(state().chartEdit.selection.isEmpty());
    QVERIFY(m_window->isModified());
}

void TestChartDialogs::repeatStopsAtTheCalendarsLastDay()
{
    start(1);
    TChart *source = addChart(0, at(12, 8, 8), at(12, 9, 17));
    makeCurrent(source);
    // 999 times every 999 years: far past 9999/12/31. Nothing is made, and the user is told.
    run("mitChartRepeat", [&](QDialog &dialog) {
        child<IntegerField>(dialog, "edtKaisu")->setText(QStringLiteral("999"));
        child<IntegerField>(dialog, "edtKankaku")->setText(QStringLiteral("999"));
        chooseOption(dialog, "rgpTanni", 3);
    });
    QCOMPARE(prompts().messageTexts(),
             QStringList{QStringLiteral("繰り返し作成するチャートが9999/12/31を超えるため、作成できません。")});
    QCOMPARE(schedule().itemlist[0]->chartlist.size(), size_t(1));
    QVERIFY(!m_window->isModified());
}

void TestChartDialogs::repeatFieldsStayInRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("1000") << "1000"
                          << "999";
    QTest::newRow("0") << "0"
                       << "1";
    QTest::newRow("negative") << "-4"
                              << "1";
    QTest::newRow("in range") << "12"
                              << "12";
}

void TestChartDialogs::repeatFieldsStayInRange()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    start(1);
    makeCurrent(addChart(0, at(12, 8, 8), at(12, 9, 17)));
    QStringList shown;
    run(
        "mitChartRepeat",
        [&](QDialog &dialog) {
            for (const char *name : {"edtKaisu", "edtKankaku"}) {
                auto *field = child<IntegerField>(dialog, name);
                shown << field->text();
                field->setText(typed);
                field->validatePending();
                shown << field->text();
            }
        },
        false);
    QCOMPARE(shown, (QStringList{"1", kept, "1", kept}));
    QVERIFY(prompts().messages.isEmpty());
    QCOMPARE(schedule().itemlist[0]->chartlist.size(), size_t(1));
}

void TestChartDialogs::autoMovePushesTheChartLandedOn_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("autoMove");
    QTest::addColumn<QString>("blockerStart");
    QTest::newRow("repeat") << "mitChartRepeat" << true << "2026/12/09 09:00";
    QTest::newRow("repeat without AutoMove") << "mitChartRepeat" << false << "2026/12/08 08:00";
    QTest::newRow("move") << "mitChartMove" << true << "2026/12/09 09:00";
    QTest::newRow("move without AutoMove") << "mitChartMove" << false << "2026/12/08 08:00";
}

void TestChartDialogs::autoMovePushesTheChartLandedOn()
{
    QFETCH(QString, command);
    QFETCH(bool, autoMove);
    QFETCH(QString, blockerStart);
    Settings settings;
    settings.AutoMove = autoMove;
    start(1, settings);
    // A week later, the copy (or the moved chart) lands on the blocker's start and runs past it.
    TChart *source = addChart(0, at(12, 1, 8), at(12, 2, 9));
    TChart *blocker = addChart(0, at(12, 8, 8), at(12, 8, 17));
    makeCurrent(source);
    run(command.toLatin1().constData(), [](QDialog &dialog) {
        if (auto *days = dialog.findChild<IntegerField *>(QStringLiteral("edtNissuu")))
            days->setText(QStringLiteral("7"));
        else
            chooseOption(dialog, "rgpTanni", 1);
    });
    QCOMPARE(dateText(blocker->startdate), blockerStart);
    QCOMPARE(blocker->nissuu, blocker->endposition - blocker->startposition);
}

// Delete all -------------------------------------------------------------------------------------

void TestChartDialogs::deleteAll_data()
{
    QTest::addColumn<bool>("completedOnly");
    QTest::addColumn<bool>("fullRateOnly");
    QTest::addColumn<QString>("group"); // "" for "全グループ"
    QTest::addColumn<bool>("emptiedItems");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("kept"); // texts, item by item
    QTest::addColumn<int>("items");
    QTest::newRow("the range") << false << false << "" << false << true
                               << QStringList{"to 6/1 08:00", "locked", "before the range"} << 5;
    QTest::newRow("completed only") << true << false << "" << false << true
                                    << QStringList{"to 6/1 08:00", "locked", "not completed",
                                                   "before the range"}
                                    << 5;
    QTest::newRow("at 100 % only") << false << true << "" << false << true
                                   << QStringList{"to 6/1 08:00", "locked", "not completed",
                                                  "before the range"}
                                   << 5;
    QTest::newRow("one group") << false << false << "製造" << false << true
                               << QStringList{"to 5/31 17:00", "to 6/1 08:00", "locked", "before the range"}
                               << 5;
    // The emptied item goes, and so does the one that never held a chart.
    QTest::newRow("emptied items too") << false << false << "" << true << true
                                       << QStringList{"to 6/1 08:00", "locked", "before the range"} << 3;
    QTest::newRow("emptied items, one group")
        << false << false << "製造" << true << true
        << QStringList{"to 5/31 17:00", "to 6/1 08:00", "locked", "before the range"} << 3;
    QTest::newRow("No") << false << false << "" << true << false
                        << QStringList{"to 5/31 17:00", "to 6/1 08:00", "locked", "not completed",
                                       "before the range"}
                        << 5;
}

void TestChartDialogs::deleteAll()
{
    QFETCH(bool, completedOnly);
    QFETCH(bool, fullRateOnly);
    QFETCH(QString, group);
    QFETCH(bool, emptiedItems);
    QFETCH(bool, yes);
    QFETCH(QStringList, kept);
    QFETCH(int, items);
    start(5);
    schedule().groups[0].groupname = QStringLiteral("設計");
    schedule().groups[0].groupcolor = 0x0000FF;
    schedule().groups[1].groupname = QStringLiteral("製造");
    schedule().groups[1].groupcolor = 0x00FF00;
    TChart *inRange = addChart(0, day2024(5, 30, 8), day2024(5, 31, 17));
    inRange->text = QStringLiteral("to 5/31 17:00");
    inRange->endflg = true;
    inRange->ritsu = 100;
    inRange->group = QStringLiteral("設計");
    TChart *after = addChart(0, day2024(5, 30, 8), day2024(6, 1, 8));
    after->text = QStringLiteral("to 6/1 08:00");
    LinkCharts(*inRange, *after);
    TChart *locked = addChart(1, day2024(5, 14, 8), day2024(5, 15, 17));
    locked->text = QStringLiteral("locked");
    locked->henkouFukaFlg = true;
    locked->endflg = true;
    locked->ritsu = 100;
    TChart *open = addChart(2, day2024(5, 1, 8), day2024(5, 20, 17));
    open->text = QStringLiteral("not completed");
    open->ritsu = 99.9L;
    open->group = QStringLiteral("製造");
    TChart *outside = addChart(3, day2024(4, 1, 8), day2024(4, 30, 17));
    outside->text = QStringLiteral("before the range");
    // Item 4 holds no chart at all.
    ChartWindow::relayout(*m_window);
    makeCurrent(locked);
    recordSomething();
    if (!yes)
        prompts().answers.enqueue(Prompts::Answer::No);

    QStringList groups;
    run("actChartDeleteAll", [&](QDialog &dialog) {
        QCOMPARE(child<QDateEdit>(dialog, "dtpStDate")->date(), QDate(2026, 12, 13));
        child<QDateEdit>(dialog, "dtpStDate")->setDate(QDate(2024, 5, 1));
        child<QDateEdit>(dialog, "dtpEdDate")->setDate(QDate(2024, 5, 31));
        child<QCheckBox>(dialog, "ckbChartEnd")->setChecked(completedOnly);
        child<QCheckBox>(dialog, "ckbJisseki100")->setChecked(fullRateOnly);
        child<QCheckBox>(dialog, "ckbItemDel")->setChecked(emptiedItems);
        auto *list = child<QComboBox>(dialog, "cmbGroup");
        for (int i = 0; i < list->count(); ++i)
            groups << list->itemText(i);
        if (!group.isEmpty())
            list->setCurrentText(group);
    });
    QCOMPARE(groups, (QStringList{"全グループ", "設計", "製造"}));
    QCOMPARE(prompts().messageTexts(),
             QStringList{QStringLiteral("指定された条件でチャートを削除します。よろしいですか？")});
    QStringList texts;
    for (const auto &item : schedule().itemlist)
        for (const auto &chart : item->chartlist) {
            texts << chart->text;
            // No link is left pointing at a deleted chart.
            for (int32_t id : chart->linkidno)
                QVERIFY(FindLinkedChart(schedule(), chart->itemIndex, id));
        }
    QCOMPARE(texts, kept);
    QCOMPARE(int(schedule().itemlist.size()), items);
    for (int i = 0; i < items; ++i)
        QCOMPARE(schedule().itemlist[i]->index, i);
    QCOMPARE(undoCaption(), yes ? QStringLiteral("元に戻す(&U) - チャート一括削除") : kUndoTitle);
    QCOMPARE(m_window->isModified(), yes);
}

void TestChartDialogs::deleteAllMovesTheItemSelection_data()
{
    QTest::addColumn<bool>("oneKept");
    QTest::addColumn<int>("currentItem");
    QTest::addColumn<QString>("counter");
    QTest::newRow("every item goes") << false << -1 << "項目：0/0";
    QTest::newRow("one item stays") << true << 0 << "項目：1/1";
}

void TestChartDialogs::deleteAllMovesTheItemSelection()
{
    QFETCH(bool, oneKept);
    QFETCH(int, currentItem);
    QFETCH(QString, counter);
    start(3);
    for (int i = 0; i < 3; ++i)
        schedule().SetLineCount(*schedule().itemlist[i], 2, m_window->settings());
    addChart(0, at(12, 8, 8), at(12, 9, 17));
    TChart *last = addChart(2, at(12, 8, 8), at(12, 9, 17), 1);
    if (oneKept)
        last->henkouFukaFlg = true;
    ChartWindow::relayout(*m_window);
    // The last item's second line is the item panel's selection.
    state().currentItem = 2;
    state().itemSelection.line = 1;
    run("actChartDeleteAll", [](QDialog &dialog) {
        child<QDateEdit>(dialog, "dtpStDate")->setDate(QDate(2026, 12, 1));
        child<QCheckBox>(dialog, "ckbItemDel")->setChecked(true);
    });
    QCOMPARE(int(schedule().itemlist.size()), oneKept ? 1 : 0);
    QCOMPARE(state().currentItem, currentItem);
    QCOMPARE(state().itemSelection.line, -1);
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("lblItemSuu"))->text(), counter);
    // The window paints the emptied schedule.
    m_window->grab();
}

// File association -------------------------------------------------------------------------------

void TestChartDialogs::associatingFilesAndAddresses()
{
    start(1);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 9, 17));
    chart->filename = {QStringLiteral("first.txt"), QStringLiteral("second.txt")};
    makeCurrent(chart);
    recordSomething();
    const QString picked = m_fixture->workFolder + QStringLiteral("docs/plan.pdf");
    prompts().fileNames.enqueue(picked);
    const QString startFolder = state().settings.KanlenPath;
    QString title;
    run("mitChartKanlen", [&](QDialog &dialog) {
        if (dialog.objectName() == QLatin1String("TdlgUrlInput")) {
            auto *address = child<QLineEdit>(dialog, "edtUrl");
            QCOMPARE(address->text(), QStringLiteral("http://"));
            address->setText(QStringLiteral("https://example.com/a b?x=1&y=2"));
            return;
        }
        title = dialog.windowTitle();
        auto *list = child<QListWidget>(dialog, "lbxFileName");
        child<QPushButton>(dialog, "btnFileAdd")->click();
        child<QPushButton>(dialog, "btnUrlAdd")->click();
        list->setCurrentRow(0);
        child<QPushButton>(dialog, "btnDel")->click();
    });
    QCOMPARE(title, QStringLiteral("ファイルの関連付け"));
    QCOMPARE(prompts().fileRequests.size(), 1);
    QCOMPARE(prompts().fileRequests.front().folder, startFolder);
    QCOMPARE(chart->filename, (QStringList{"second.txt", picked, "https://example.com/a b?x=1&y=2"}));
    QCOMPARE(state().settings.KanlenPath, m_fixture->workFolder + QStringLiteral("docs/"));
    // One step, which takes the list back.
    QCOMPARE(undoCaption(), kUndoChart);
    QVERIFY(m_window->isModified());
    m_window->action(QStringLiteral("actUndo"))->trigger();
    QCOMPARE(schedule().itemlist[0]->chartlist[0]->filename, (QStringList{"first.txt", "second.txt"}));
}

void TestChartDialogs::addressesLoseTheirPassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // "" when OK is refused
    QTest::newRow("user and password") << "https://user:secret@example.com/a?b=1"
                                       << "https://example.com/a?b=1";
    QTest::newRow("user alone") << "ftp://user@files.example/x"
                                << "ftp://files.example/x";
    QTest::newRow("an @ in the path stays") << "http://example.com/mail@home"
                                            << "http://example.com/mail@home";
    QTest::newRow("an @ in the password") << "http://u:p@ss@example.com/"
                                          << "http://example.com/";
    QTest::newRow("no scheme") << "user@example.com"
                               << "user@example.com";
    QTest::newRow("a leading blank") << " \thttp://user:secret@example.com/plan.xml "
                                     << "http://example.com/plan.xml";
    QTest::newRow("empty") << ""
                           << "";
}

void TestChartDialogs::addressesLoseTheirPassword()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(WithoutUserInfo(typed), typed.isEmpty() ? typed : stored);
    start(1);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 9, 17));
    makeCurrent(chart);
    bool addressTaken = false;
    run("mitChartKanlen", [&](QDialog &dialog) {
        if (dialog.objectName() == QLatin1String("TdlgUrlInput")) {
            QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
            child<QLineEdit>(dialog, "edtUrl")->setText(typed);
            addressTaken = static_cast<DialogBase &>(dialog).commit();
            return;
        }
        child<QPushButton>(dialog, "btnUrlAdd")->click();
    });
    QCOMPARE(addressTaken, !stored.isEmpty());
    QCOMPARE(chart->filename, stored.isEmpty() ? QStringList() : QStringList{stored});
}

void TestChartDialogs::runningAnAssociatedEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("opened");
    QTest::newRow("a web page") << "http://example.com/plan" << true;
    QTest::newRow("a secure web page") << "HTTPS://example.com/plan" << true;
    QTest::newRow("a file address") << "file:///tmp/plan.txt" << true;
    QTest::newRow("mail") << "mailto:someone@example.com" << false;
    QTest::newRow("a script") << "javascript:alert(1)" << false;
    QTest::newRow("another scheme") << "ftp://example.com/plan" << false;
    QTest::newRow("a command scheme") << "ms-settings:display" << false;
}

void TestChartDialogs::runningAnAssociatedEntry()
{
    QFETCH(QString, entry);
    QFETCH(bool, opened);
    start(1);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 9, 17));
    chart->filename = {entry};
    makeCurrent(chart);
    QMenu *menu = m_window->action(QStringLiteral("mitChartKanlenRun"))->menu();
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QCOMPARE(menu->actions().size(), 1);
    menu->actions().front()->trigger();
    QCOMPARE(prompts().openedUrls.size(), opened ? 1 : 0);
    QCOMPARE(prompts().messageTexts(),
             opened ? QStringList()
                    : QStringList{QStringLiteral("関連付けられているアプリケーションがありません")});
}

// Font -------------------------------------------------------------------------------------------

void TestChartDialogs::chartFont_data()
{
    QTest::addColumn<bool>("twoSelected");
    QTest::addColumn<bool>("pickColor");
    QTest::addColumn<QList<int>>("sizes");  // of both charts afterwards
    QTest::addColumn<QList<int>>("colors"); // font colours
    QTest::addColumn<QList<int>>("alignments");
    QTest::addColumn<QString>("caption");
    using L = QList<int>;
    QTest::newRow("one chart takes every value")
        << false << true << L{12, 14} << L{0x123456, 0x00FF00} << L{1, 0} << kUndoChart;
    QTest::newRow("two charts keep what was left blank")
        << true << false << L{9, 14} << L{0x0000FF, 0x00FF00} << L{1, 1} << kUndoCharts;
    QTest::newRow("two charts take a picked colour")
        << true << true << L{9, 14} << L{0x123456, 0x123456} << L{1, 1} << kUndoCharts;
}

void TestChartDialogs::chartFont()
{
    QFETCH(bool, twoSelected);
    QFETCH(bool, pickColor);
    QFETCH(QList<int>, sizes);
    QFETCH(QList<int>, colors);
    QFETCH(QList<int>, alignments);
    QFETCH(QString, caption);
    start(1);
    TChart *a = addChart(0, at(12, 8, 8), at(12, 9, 17));
    TChart *b = addChart(0, at(12, 10, 8), at(12, 11, 17));
    a->font = FontSpec{QStringLiteral("not a screen font"), 9, 0x0000FF};
    b->font = FontSpec{QStringLiteral("not a screen font"), 14, 0x00FF00};
    a->alignment = AlignCenter;
    b->alignment = AlignLeft;
    makeCurrent(a, twoSelected ? QList<TChart *>{a, b} : QList<TChart *>{});
    if (pickColor)
        prompts().colors.enqueue(0x123456);
    QStringList shown;
    QStringList alignmentEntries;
    run("mitFontChange2", [&](QDialog &dialog) {
        shown << dialog.windowTitle();
        auto *size = child<QComboBox>(dialog, "cmbFontSize");
        auto *alignment = child<QComboBox>(dialog, "cmbFontAlignment");
        for (int i = 0; i < alignment->count(); ++i)
            alignmentEntries << alignment->itemText(i);
        shown << size->currentText() << alignment->currentText();
        if (!twoSelected)
            size->setCurrentText(QStringLiteral("12"));
        alignment->setCurrentIndex(1);
        if (pickColor) {
            QWidget *swatch = child<QWidget>(dialog, "pnlFontColor");
            QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(5, 5), swatch->mapToGlobal(QPointF(5, 5)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(swatch, &press);
        }
    });
    // A size that differs between the charts shows blank, so does an alignment.
    QCOMPARE(shown, twoSelected ? (QStringList{"フォント設定", "", ""})
                                : (QStringList{"フォント設定", "9", "中央揃え"}));
    QCOMPARE(alignmentEntries, (QStringList{"左揃え", "右揃え", "中央揃え", ""}));
    QCOMPARE((QList<int>{a->font.size, b->font.size}), sizes);
    QCOMPARE((QList<int>{a->font.color, b->font.color}), colors);
    QCOMPARE((QList<int>{a->alignment, b->alignment}), alignments);
    // A name that is no screen font shows no selection and stays.
    QCOMPARE(a->font.name, QStringLiteral("not a screen font"));
    QCOMPARE(undoCaption(), caption);
    QVERIFY(m_window->isModified());
}

// Cancel -----------------------------------------------------------------------------------------

void TestChartDialogs::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("command");
    for (const char *command : {"mitChartHeight", "mitChartMove", "mitChartRepeat", "mitChartKanlen",
                                "mitFontChange2", "actChartDeleteAll"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

void TestChartDialogs::cancelChangesNothing()
{
    QFETCH(QString, command);
    Settings settings;
    settings.ChartHeightRatio = false;
    start(2, settings);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 9, 17));
    addChart(1, at(12, 10, 8), at(12, 11, 17));
    makeCurrent(chart);
    recordSomething();
    const QByteArray before = RecordsDump(schedule(), m_window->calendar());
    int shown = 0;
    run(
        command.toLatin1().constData(),
        [&](QDialog &dialog) {
            ++shown;
            // Filled in, then cancelled.
            for (auto *field : dialog.findChildren<IntegerField *>())
                field->setText(QStringLiteral("12"));
            for (auto *box : dialog.findChildren<QCheckBox *>())
                box->setChecked(true);
        },
        false);
    QCOMPARE(shown, 1);
    QCOMPARE(RecordsDump(schedule(), m_window->calendar()), before);
    QCOMPARE(undoCaption(), QStringLiteral("元に戻す(&U) - タイトル編集"));
    QVERIFY(!m_window->isModified());
}

QTEST_MAIN(TestChartDialogs)
#include "tst_chartdialogs.moc"
