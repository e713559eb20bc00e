/*
 * Builds large schedules for the benchmarks, filled straight into the records and not through any
 * edit command. GenerateSchedule gives each item three lines with filled cells, a set number of
 * charts, two events and, on every tenth item, a memo. GenerateFlatSchedule gives each item a
 * single chart and nothing more. Each one seeds its own random generator with a constant, so the
 * same arguments rebuild the same schedule.
 */
#include "schedulegen.h"

#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "settings/settings.h"

#include <QRandomGenerator>

namespace {

const QStringList kWorks{QStringLiteral("基本設計"), QStringLiteral("詳細設計"), QStringLiteral("製作"),
                         QStringLiteral("単体試験"), QStringLiteral("結合試験"), QStringLiteral("現地調整"),
                         QStringLiteral("据付工事"), QStringLiteral("検査～立会"), QStringLiteral("資材手配①"),
                         QStringLiteral("図面承認")};
const QStringList kPeople{QStringLiteral("佐藤"), QStringLiteral("鈴木"), QStringLiteral("高橋"),
                          QStringLiteral("田中"), QStringLiteral("渡辺")};

} // namespace

void GenerateSchedule(Schedule &schedule, const WorkingCalendar &calendar, const Settings &settings,
                      int itemCount, int chartsPerItem)
{
    // Every draw below comes from this one sequence, so adding, removing or reordering a draw
    // changes every later item.
    QRandomGenerator random(20261213);
    const double firstDay = DateTime::fromDate(QDate(2026, 4, 1));
    schedule.title = QStringLiteral("大規模工程表（ベンチマーク）");
    schedule.subItemColCount = 3;
    schedule.itempanel = 400;
    schedule.itemwidth = 160;
    // Each column's right edge is the item width plus the widths before it: 160+80=240,
    // 240+80=320, 320+80=400, which meets the item panel width of 400.
    schedule.subItemWidth = {80, 80, 80, 0, 0, 0, 0, 0, 0};
    schedule.subItemRight = {240, 320, 400, 0, 0, 0, 0, 0, 0};
    schedule.itemColText = {QStringLiteral("工程"), QStringLiteral("担当"), QStringLiteral("工区"),
                            QStringLiteral("備考")};
    for (int g = 0; g < 5; ++g)
        schedule.groups[g].groupname = QStringLiteral("グループ%1").arg(g + 1);

    for (int i = 0; i < itemCount; ++i) {
        TItem *item = schedule.AddItem(settings);
        item->text = QStringLiteral("第%1工程\r\n%2").arg(i + 1).arg(kWorks[i % kWorks.size()]);
        item->subitemvisible = true;
        // The three lines must exist before the loop below fills their first three cells.
        schedule.SetLineCount(*item, 3, settings);
        for (const auto &line : item->lines) {
            line->cells[0].text = kPeople[random.bounded(kPeople.size())];
            line->cells[1].text = QStringLiteral("第%1工区").arg(random.bounded(1, 9));
            line->cells[2].text = QStringLiteral("要確認");
        }
        for (int c = 0; c < chartsPerItem; ++c) {
            auto chart = std::make_unique<TChart>(settings);
            // The start is one of 300 days after the first day, since bounded excludes its upper
            // bound. The length runs from 1 to 19 days. Dates are read back from the calendar
            // positions rather than taken from the raw start.
            const double start = firstDay + random.bounded(0, 300);
            const int days = random.bounded(1, 20);
            chart->startposition = calendar.PositionOf(start);
            chart->endposition = chart->startposition + days;
            chart->nissuu = days;
            chart->startdate = calendar.DateOf(chart->startposition, false);
            chart->enddate = calendar.DateOf(chart->endposition, true);
            chart->line = c % 3;
            chart->text = kWorks[(i + c) % kWorks.size()];
            chart->bikou = QStringLiteral("担当：%1\r\n<注意> 材料の納期を確認").arg(kPeople[c % kPeople.size()]);
            chart->group = schedule.groups[c % 5].groupname;
            chart->yotei = 100;
            // Ranges from 0 to 100, and only a value above 0 also sets chakushubi.
            chart->jisseki = random.bounded(0, 101);
            chart->ritsu = chart->jisseki;
            if (chart->jisseki > 0)
                chart->chakushubi = chart->startdate;
            chart->readtimehour = random.bounded(0, 40);
            chart->idno = schedule.takeChartId();
            // Only the first chart of each item after the first gets a link. With 10 charts per
            // item, it links to the id ten below its own.
            if (i > 0 && c == 0)
                chart->linkidno.append(chart->idno - chartsPerItem);
            ComputeLoadRatio(*chart, calendar);
            item->addChart(std::move(chart));
        }
        for (int e = 0; e < 2; ++e) {
            auto event = std::make_unique<TEvent>(settings);
            event->eventdate = firstDay + random.bounded(0, 300);
            event->eventname = e == 0 ? QStringLiteral("中間検査") : QStringLiteral("出荷");
            event->line = e;
            item->addEvent(std::move(event));
        }
        if (i % 10 == 0) {
            // The memo's index is the list's size before the push, so memos are numbered 0, 1, 2
            // in order, while itemIndex keeps the item's own index: 0, 10, 20.
            auto memo = std::make_unique<TMemoBox>(settings, int(schedule.memolist.size()));
            memo->text = QStringLiteral("打合せメモ %1\r\n仕様変更の可能性あり").arg(i);
            memo->itemIndex = i;
            memo->position = firstDay + random.bounded(0, 300);
            memo->width = 120;
            memo->height = 40;
            schedule.memolist.push_back(std::move(memo));
        }
    }
}

void GenerateFlatSchedule(Schedule &schedule, const WorkingCalendar &calendar, const Settings &settings,
                          int itemCount)
{
    QRandomGenerator random(20270401);
    const double firstDay = DateTime::fromDate(QDate(2027, 4, 1));
    schedule.title = QStringLiteral("一行工程表（ベンチマーク）");
    schedule.startdate = firstDay;
    // Reserves only here, because this builder is meant for very large item counts.
    schedule.itemlist.reserve(size_t(itemCount));
    for (int i = 0; i < itemCount; ++i) {
        TItem *item = schedule.AddItem(settings);
        item->text = QStringLiteral("作業%1").arg(i + 1);
        item->height = 25;
        auto chart = std::make_unique<TChart>(settings);
        const double start = firstDay + random.bounded(0, 360);
        const int days = random.bounded(1, 15);
        chart->startposition = calendar.PositionOf(start);
        chart->endposition = chart->startposition + days;
        chart->nissuu = days;
        chart->startdate = calendar.DateOf(chart->startposition, false);
        chart->enddate = calendar.DateOf(chart->endposition, true);
        chart->text = QStringLiteral("%1 %2").arg(kWorks[i % kWorks.size()]).arg(random.bounded(1, 1000));
        chart->idno = schedule.takeChartId();
        item->addChart(std::move(chart));
    }
}
