// Writes the bundled sample schedule (data/sample.xml) with the project's own writer:
// a small factory construction project with design, permits, building and services work.
// Usage: samplegen OUT.xml

#include "file/schedulewriter.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QDate>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// One bar to draw on a row. The end date is inclusive, and line picks which line of the row the
// bar sits on, counted from zero.
struct Work
{
    int line;
    QDate start;
    QDate end;
    const char *text;
    const char *group;
    int done;    // percent of the planned quantity done
    const char *remarks;
};

// One row of the chart list with its label, sub-item texts, line count and bars. At most three
// cells may be given per line.
struct Row
{
    const char *text;
    QStringList cells; // one text per sub-item column, per line: line-major
    // Sets the row's line count, and its height at 26 per line.
    int lines;
    QList<Work> works;
};

// Adds rows and their bars to the schedule it refers to. The schedule, calendar and settings must
// outlive the builder.
class SampleBuilder
{
public:
    SampleBuilder(Schedule &schedule, const WorkingCalendar &calendar, const Settings &settings)
        : m_schedule(schedule), m_calendar(calendar), m_settings(settings)
    {
    }

    // Creates the item, fills its cells and adds every bar of the row. It returns the row's first
    // bar so that callers can link it, or null when the row has no works.
    TChart *addRow(const Row &row)
    {
        TItem *item = m_schedule.AddItem(m_settings);
        item->text = QString::fromUtf8(row.text);
        item->subitemvisible = true;
        item->textWidth = m_schedule.itemwidth;
        m_schedule.SetLineCount(*item, row.lines, m_settings);
        item->height = 26 * row.lines;
        for (int i = 0; i < row.cells.size(); ++i)
            item->lines[i / 3]->cells[i % 3].text = row.cells[i];
        TChart *first = nullptr;
        for (const Work &work : row.works) {
            TChart *chart = addChart(*item, work);
            if (!first)
                first = chart;
        }
        return first;
    }

    // Gives the item added most recently, so that main can attach events to the row it just built.
    TItem &lastItem() { return *m_schedule.itemlist.back(); }

private:
    // Fills a chart from one Work, derives its span, progress and dates, and hands the chart to
    // the item.
    TChart *addChart(TItem &item, const Work &work)
    {
        auto chart = std::make_unique<TChart>(m_settings);
        chart->line = work.line;
        chart->text = QString::fromUtf8(work.text);
        chart->group = QString::fromUtf8(work.group);
        // The colour comes from the group slot with the same name. If no slot matches, the chart
        // keeps its constructed colour.
        for (const GroupSlot &slot : m_schedule.groups)
            if (slot.groupname == chart->group)
                chart->color = slot.groupcolor;
        chart->startposition = DateTime::fromDate(work.start);
        // The stored end is the start of the day after the inclusive end date. A one-day meeting
        // whose start equals its end still spans 1 day.
        chart->endposition = DateTime::fromDate(work.end) + 1;
        // The span counts calendar days, holidays included, since both positions come straight
        // from dates.
        chart->nissuu = chart->endposition - chart->startposition;
        chart->startdate = m_calendar.DateOf(chart->startposition, false);
        chart->enddate = m_calendar.DateOf(chart->endposition, true);
        // The plan is always 100 percent, and both the actual and the rate equal the Work's done
        // value.
        chart->yotei = 100;
        chart->jisseki = work.done;
        chart->ritsu = work.done;
        // Only work that has started gets a start-of-work date.
        if (work.done > 0)
            chart->chakushubi = chart->startdate;
        if (work.done >= 100) {
            chart->jissekiend = true;
            chart->jissekibi = chart->enddate;
        } else if (work.done > 0) {
            // Work in progress is done up to the end of the day its share of the span reaches.
            const long double days = std::max(1.0L, std::round(chart->nissuu * work.done / 100));
            chart->jissekibi = m_calendar.DateOf(chart->startposition + days, true);
        }
        chart->bikou = QString::fromUtf8(work.remarks);
        // Six hours per whole day of the span.
        chart->readtimehour = int(chart->nissuu) * 6;
        // With the automatic chart height on, the window makes every chart half as high as its
        // line when it lays the items out; the sample is written that way, so that opening and
        // saving it changes nothing.
        if (m_settings.ChartHeightRatio)
            chart->height = item.height / std::max(1, item.lineCount()) / 2;
        // Ids come from the schedule's counter. link() uses them, so a chart must be added before
        // it is linked.
        chart->idno = m_schedule.takeChartId();
        // Runs after every position and date is set, because the load ratio is derived from them.
        ComputeLoadRatio(*chart, m_calendar);
        // The item takes ownership of the chart. The returned pointer is the one link() later
        // uses.
        return item.addChart(std::move(chart));
    }

    Schedule &m_schedule;
    const WorkingCalendar &m_calendar;
    const Settings &m_settings;
};

// Records the successor's id on the predecessor. A null end is skipped, so a row without works can
// be passed in without harm.
void link(TChart *from, TChart *to)
{
    if (from && to)
        from->linkidno.append(to->idno);
}

QStringList cells(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

void addEvent(TItem &item, const QDate &day, const char *marker, const char *name, int line = 0)
{
    auto event = std::make_unique<TEvent>(Settings());
    event->eventdate = DateTime::fromDate(day);
    event->marker = QString::fromUtf8(marker);
    event->eventname = QString::fromUtf8(name);
    event->line = line;
    item.addEvent(std::move(event));
}

// The memo's number is the current count of memos, so memos are numbered in the order they are
// added. The item argument is the row's index in insertion order.
void addMemo(Schedule &schedule, const Settings &settings, int item, const QDate &day, int top, const char *text)
{
    auto memo = std::make_unique<TMemoBox>(settings, int(schedule.memolist.size()));
    memo->itemIndex = item;
    memo->position = DateTime::fromDate(day);
    memo->top = top;
    memo->width = 150;
    memo->height = 44;
    memo->color = 0xC0FFFF;
    memo->text = QString::fromUtf8(text);
    schedule.memolist.push_back(std::move(memo));
}

// Months ten to twelve fall in the project's first year, and January to September in the following
// year. A single month/day pair is therefore enough for every date in the sample.
QDate d(int month, int day)
{
    return QDate(month >= 10 ? 2026 : 2027, month, day);
}

} // namespace

// Exits with 2 on a missing argument, 1 when writing fails and 0 on success.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: samplegen OUT.xml\n");
        return 2;
    }
    // The program's own defaults (Sunday the only weekday holiday, no single holidays), so the
    // stored working days are what the program computes when it opens the sample.
    Settings settings;
    WorkingCalendar calendar;
    // Working days are computed with the weekday holidays from the default settings.
    calendar.weekdayHolidays = settings.YoubiKyuujitsu;

    Schedule schedule;
    // Initialises a new schedule first, so the fields set below override its defaults.
    schedule.InitNewSchedule(DateTime::fromDate(QDate(2026, 11, 30)));
    schedule.title = QStringLiteral("第二工場 新築工事 全体工程表");
    schedule.projectStDate = DateTime::fromDate(QDate(2026, 10, 1));
    schedule.projectEdDate = DateTime::fromDate(QDate(2027, 6, 30));
    schedule.projectTantousha = QStringLiteral("工事部　山本");
    schedule.projectNaiyou = QStringLiteral("鉄骨造２階建て工場（延床 3,200㎡）の新築\r\n設計から引渡しまで");
    schedule.calendarindex = 6;
    schedule.itempanel = 330;
    schedule.itemwidth = 130;
    schedule.subItemColCount = 3;
    schedule.subItemWidth = {60, 80, 60, 0, 0, 0, 0, 0, 0};
    // The right edges add up the widths from the item column: 130 + 60 = 190, + 80 = 270, + 60 =
    // 330, which is the panel width.
    schedule.subItemRight = {190, 270, 330, 0, 0, 0, 0, 0, 0};
    // Gives the heading of the item column, then the headings of the three sub-item columns.
    schedule.itemColText = {QStringLiteral("工程"), QStringLiteral("担当"), QStringLiteral("協力会社"),
                            QStringLiteral("状況")};
    schedule.printkaishamei = QStringLiteral("株式会社 青葉建設");
    const char *groupNames[] = {"設計", "申請", "建築", "設備", "検査"};
    // Names the first five group slots. addChart looks up colours by these names, so this must
    // happen before any row is added.
    for (int g = 0; g < 5; ++g)
        schedule.groups[g].groupname = QString::fromUtf8(groupNames[g]);

    // Rows are added in display order, and memo item indexes below depend on that order.
    SampleBuilder b(schedule, calendar, settings);
    TChart *plan = b.addRow({"基本計画", cells({"山本", "－", "完了"}), 1,
                             {{0, d(10, 1), d(10, 23), "基本計画・配置検討", "設計", 100, "施主打合せ 3回"}}});
    TChart *design = b.addRow({"実施設計", cells({"佐藤", "青葉設計", "完了", "高橋", "構造計画研", "完了", "田中", "東邦設備", "進行中"}), 3,
                               {{0, d(10, 26), d(11, 27), "意匠設計", "設計", 100, ""},
                                {1, d(10, 26), d(11, 20), "構造計算", "設計", 100, "適判対象外"},
                                {2, d(11, 2), d(12, 18), "設備設計", "設計", 70, "空調容量の再検討中"}}});
    // Each link makes the first row's first bar a predecessor of the second's.
    link(plan, design);
    TChart *permit = b.addRow({"確認申請", cells({"山本", "青葉設計", "審査中"}), 1,
                               {{0, d(11, 30), d(12, 25), "確認申請・審査", "申請", 40, "指摘事項 2件 回答済"}}});
    link(design, permit);
    // The event attaches to the item just added, so it has to follow that row's addRow.
    addEvent(b.lastItem(), d(12, 25), "◎", "確認済証 交付予定");
    b.addRow({"近隣説明", cells({"山本", "－", "完了"}), 1,
              {{0, d(11, 16), d(11, 20), "近隣挨拶・説明会", "申請", 100, ""}}});
    TChart *site = b.addRow({"仮設工事", cells({"伊藤", "北辰建機", "未着手"}), 1,
                             {{0, d(1, 6), d(1, 15), "仮囲い・現場事務所", "建築", 0, ""}}});
    link(permit, site);
    addEvent(b.lastItem(), d(1, 6), "▲", "着工");
    TChart *earth = b.addRow({"土工事", cells({"伊藤", "北辰建機", "未着手"}), 1,
                              {{0, d(1, 18), d(2, 5), "根切り・残土搬出", "建築", 0, "残土 約1,200立米"}}});
    link(site, earth);
    TChart *pile = b.addRow({"杭工事", cells({"伊藤", "大地基礎", "未着手"}), 1,
                             {{0, d(1, 12), d(1, 29), "既製杭 48本", "建築", 0, ""}}});
    // Two lines need six cells, three per line.
    TChart *base = b.addRow({"基礎工事", cells({"伊藤", "大地基礎", "未着手", "伊藤", "大地基礎", "未着手"}), 2,
                             {{0, d(2, 8), d(3, 5), "配筋・型枠", "建築", 0, ""},
                              {1, d(2, 22), d(3, 12), "コンクリート打設", "建築", 0, "寒中コンクリート対策"}}});
    // The foundation bar has two predecessors, the earthwork and the piling.
    link(earth, base);
    link(pile, base);
    addEvent(b.lastItem(), d(3, 3), "△", "配筋検査", 0);
    TChart *steel = b.addRow({"鉄骨工事", cells({"中村", "東光鉄工", "製作中", "中村", "東光鉄工", "未着手"}), 2,
                              {{0, d(12, 1), d(3, 5), "工場製作", "建築", 30, "製作図承認済"},
                               {1, d(3, 15), d(4, 9), "建方・本締め", "建築", 0, "クレーン 50t"}}});
    link(base, steel);
    addEvent(b.lastItem(), d(2, 18), "△", "製品検査", 0);
    TChart *roof = b.addRow({"屋根工事", cells({"中村", "丸三板金", "未着手"}), 1,
                             {{0, d(4, 12), d(4, 30), "折板屋根", "建築", 0, ""}}});
    link(steel, roof);
    TChart *wall = b.addRow({"外壁工事", cells({"中村", "丸三板金", "未着手", "中村", "光陽サッシ", "未着手"}), 2,
                             {{0, d(4, 19), d(5, 21), "ALC・外壁パネル", "建築", 0, ""},
                              {1, d(5, 10), d(5, 28), "サッシ取付", "建築", 0, ""}}});
    link(roof, wall);
    b.addRow({"電気設備", cells({"田中", "東邦設備", "未着手", "田中", "東邦設備", "未着手", "田中", "東邦設備", "未着手"}), 3,
              {{0, d(2, 8), d(2, 19), "埋設配管", "設備", 0, ""},
               {1, d(4, 19), d(5, 28), "幹線・動力", "設備", 0, ""},
               {2, d(5, 24), d(6, 11), "照明・コンセント", "設備", 0, ""}}});
    b.addRow({"空調設備", cells({"田中", "東邦設備", "設計中", "田中", "東邦設備", "未着手"}), 2,
              {{0, d(3, 1), d(4, 16), "機器製作", "設備", 0, "設備設計の確定待ち"},
               {1, d(5, 10), d(6, 11), "据付・配管", "設備", 0, ""}}});
    b.addRow({"給排水衛生", cells({"田中", "東邦設備", "未着手"}), 1,
              {{0, d(4, 26), d(6, 4), "給排水・衛生器具", "設備", 0, ""}}});
    TChart *interior = b.addRow({"内装工事", cells({"小林", "和光内装", "未着手", "小林", "和光内装", "未着手"}), 2,
                                 {{0, d(5, 17), d(6, 11), "軽鉄・ボード", "建築", 0, ""},
                                  {1, d(6, 1), d(6, 18), "床・塗装仕上", "建築", 0, "エポキシ塗床"}}});
    link(wall, interior);
    b.addRow({"外構工事", cells({"伊藤", "北辰建機", "未着手"}), 1,
              {{0, d(5, 31), d(6, 18), "舗装・植栽・フェンス", "建築", 0, ""}}});
    TChart *inspect = b.addRow({"検査", cells({"山本", "－", "未着手", "山本", "－", "未着手"}), 2,
                                {{0, d(6, 14), d(6, 18), "社内検査・手直し", "検査", 0, ""},
                                 {1, d(6, 21), d(6, 23), "完了検査・消防検査", "検査", 0, ""}}});
    link(interior, inspect);
    b.addRow({"引渡し", cells({"山本", "－", "未着手"}), 1, {{0, d(6, 28), d(6, 30), "取扱説明・引渡し", "検査", 0, ""}}});
    addEvent(b.lastItem(), d(6, 30), "★", "竣工");
    b.addRow({"定例会議", cells({"山本", "全社", "毎週"}), 1,
              {{0, d(11, 4), d(11, 4), "第1回", "検査", 100, ""},
               {0, d(12, 2), d(12, 2), "第2回", "検査", 100, ""},
               {0, d(1, 13), d(1, 13), "第3回", "検査", 0, ""}}});

    // Item index 2 is the third row added, the permit row.
    addMemo(schedule, settings, 2, d(12, 7), 4, "確認済証の交付後に\r\n着工届を提出");
    addMemo(schedule, settings, 8, d(1, 18), 8, "鉄骨の工場検査日は\r\n東光鉄工と調整中");
    addMemo(schedule, settings, 12, d(3, 8), 6, "空調機の仕様確定が\r\n工程上のポイント");

    ScheduleWriteOptions options = ScheduleWriteOptions::fromSettings(settings, QString());
    options.xsl = QStringLiteral("Kelvaro2.xsl");
    // The output path is decoded from the argument with the local 8-bit encoding.
    const ScheduleWriteResult result = WriteSchedule(schedule, calendar, QString::fromLocal8Bit(argv[1]), options);
    if (!result.saved()) {
        // An empty message on failure is reported as text that the Shift_JIS encoding could not
        // represent.
        std::fprintf(stderr, "not written: %s\n",
                     result.message.isEmpty() ? "text that Shift_JIS cannot hold" : qPrintable(result.message));
        return 1;
    }
    return 0;
}
