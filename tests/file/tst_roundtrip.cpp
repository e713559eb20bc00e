/*
 * Round-trip tests for the schedule file format. A schedule with every stored field set away from
 * its default is written, read back into a fresh schedule and calendar, and compared field by
 * field as JSON from BatchCommands::DumpSchedule. Before that comparison, keys a save does not
 * keep are dropped and the original's texts and links are put into the forms a load returns.
 * Further checks: writing again gives identical bytes; blank lines are dropped from chart remarks
 * but kept in item and memo texts; and hand-written files with odd dates reach a fixed point after
 * one save.
 */
#include "file/batchcommands.h"
#include "file/schedulereader.h"
#include "file/schedulewriter.h"

#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "settings/settings.h"
#include "support/testfiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives a serial day number: the day from DateTime::fromDate plus the time as a fraction of 1440
// minutes. For example, 13:30 adds (13 * 60 + 30) / 1440 = 810 / 1440 = 0.5625.
double day(int y, int m, int d, int hour = 0, int minute = 0)
{
    return DateTime::fromDate(QDate(y, m, d)) + (hour * 60 + minute) / 1440.0;
}

// Collects each failure text so a failed load can print them through QVERIFY2 instead of failing
// silently.
class NoPrompts : public ScheduleReadObserver
{
public:
    void failed(MessageKind, const QString &text) override { messages << text; }
    QStringList messages;
};

FontSpec font(const QString &name, int size, int color)
{
    // FontSpec is filled in the order name, size, colour.
    return FontSpec{name, size, color};
}

// Every field the file stores set to a value other than its default, and texts carrying the tag
// characters. `extra` is appended to a few texts (characters only some encodings hold).
void buildFullSchedule(Schedule &s, WorkingCalendar &calendar, const Settings &settings, const QString &extra)
{
    // These working hours feed PositionOf in makeChart, and the round-trip test checks that the
    // read calendar reports them again.
    calendar.setWorkingHours(9, 18);
    // InitNewSchedule runs first so the assignments below overwrite its defaults rather than being
    // reset by it.
    s.InitNewSchedule(day(2010, 1, 4));
    s.title = QStringLiteral("全項目<テスト>") + extra;
    s.projectStDate = day(2010, 1, 4);
    s.projectEdDate = day(2010, 3, 31);
    s.projectTantousha = QStringLiteral("鈴木 & 佐藤");
    s.projectNaiyou = QStringLiteral("内容1\r\n内容 \"2\"");
    s.projectBikou = QStringLiteral("備考>");
    s.startdate = day(2010, 1, 11);
    s.customTimeScale = 45;
    s.calendarindex = 10;
    s.itempanel = 300;
    s.itemwidth = 120;
    s.subItemColCount = 3;
    s.subItemWidth = {60, 70, 50};
    s.subItemRight = {180, 250, 300};
    s.itemColText = {QStringLiteral("項目"), QStringLiteral("担当<者>"), QStringLiteral("期限"),
                     QStringLiteral("進捗")};
    s.papersize = 8;
    s.orientation = 0;
    s.topmargin = 12.5;
    s.bottommargin = 7.25;
    s.leftmargin = 15;
    s.rightmargin = 20.75;
    s.daylinecolor = 0x123456;
    s.daylinewidth = 3;
    s.printmidashi = QStringLiteral("日程表");
    s.printtitle = 0;
    s.printdate = 0;
    s.printhanko = {0, 1, 0, 1};
    s.printkaishamei = QStringLiteral("会社\r\n部署");
    s.printcomment = QStringLiteral("コメント");
    // Every one of the 14 groups gets its own colour, for example g = 2 gives 0x010101 * 3 =
    // 0x030303. Odd-numbered groups are hidden, so both visibility states are stored.
    for (int g = 0; g < 14; ++g) {
        s.groups[g].groupname = QStringLiteral("班%1").arg(g);
        s.groups[g].groupcolor = 0x010101 * (g + 1);
        s.groups[g].groupvisible = g % 2 == 0;
    }
    s.fukamax = 75000;
    s.fukagroupname = QStringLiteral("班1");

    // Item 0: three lines, sub-item cells shown, two charts linked both ways, two events.
    TItem &first = *s.AddItem(settings);
    first.text = QStringLiteral("設計\r\n\r\n確認<済>");
    first.color = 0x00FF00;
    first.alignment = AlignCenter;
    first.filename = {QStringLiteral("/home/share/仕様.txt"), QStringLiteral("/tmp/a<b>.txt")};
    first.subitemvisible = true;
    first.printflg = false;
    first.inazumaLineFlg = false;
    first.font = font(QStringLiteral("ＭＳ 明朝"), 11, 0x0000FF);
    first.height = 90;
    // SetLineCount has to run before lines[l] is indexed, because it is what makes the three lines
    // this loop fills.
    s.SetLineCount(first, 3, settings);
    for (int l = 0; l < 3; ++l) {
        TSubItem &line = *first.lines[l];
        line.inazumaLineFlg = l != 1;
        // Three cells per line, matching subItemColCount, each with its own text, colour,
        // alignment and font.
        for (int k = 0; k < 3; ++k) {
            SubItemCell &cell = line.cells[k];
            cell.text = QStringLiteral("セル%1-%2").arg(l).arg(k);
            cell.color = 0x101010 * (k + 1);
            cell.alignment = uint8_t(k);
            cell.font = font(QStringLiteral("Font%1").arg(k), 8 + k, 0x20 * k);
        }
    }
    // The middle line here is a single space, not empty, so this text follows a different path
    // from the item text's empty middle line.
    first.lines[2]->cells[0].text = QStringLiteral("上\r\n \r\n下");

    // Positions are taken from the calendar so that the stored positions agree with the dates
    // under these working hours. nissuu is the difference of the two positions.
    auto makeChart = [&](int32_t idno, double start, double end) {
        auto chart = std::make_unique<TChart>(settings);
        chart->idno = idno;
        chart->startdate = start;
        chart->enddate = end;
        chart->startposition = calendar.PositionOf(start);
        chart->endposition = calendar.PositionOf(end);
        chart->nissuu = chart->endposition - chart->startposition;
        return chart;
    };
    auto a = makeChart(10, day(2010, 1, 4, 9, 0), day(2010, 1, 6, 13, 30));
    a->text = QStringLiteral("基本<設計>") + extra;
    a->color = 0x3366FF;
    // A negative font size is stored to check that the sign survives the file.
    a->font = font(QStringLiteral("ＭＳ Ｐゴシック"), -12, 0x00AA00);
    a->line = 2;
    a->yotei = 120;
    a->jisseki = 80;
    a->jissekiend = true;
    a->chakushubi = day(2010, 1, 4, 10, 15);
    a->jissekibi = day(2010, 1, 7, 17, 45);
    a->ritsu = 37.5;
    a->bikou = QStringLiteral("備考1\r\n備考2");
    a->group = QStringLiteral("班3");
    a->visible = false;
    a->readtimehour = 7;
    a->readtimemin = 30;
    a->endflg = true;
    a->height = 24;
    a->position = PositionBottom;
    a->alignment = AlignLeft;
    a->filename = {QStringLiteral("/home/share/図面.dwg")};
    // Chart 10 links to 11 and 12, and both of them link back to 10, so links are present in both
    // directions, one of them into a hidden item.
    a->linkidno = {11, 12};
    a->keyCode = QStringLiteral("K-<001>");
    a->henkouFukaFlg = true;
    // Runs after the dates, positions and planned values are set, as it does for the other two
    // charts.
    ComputeLoadRatio(*a, calendar);
    first.addChart(std::move(a));
    auto b = makeChart(11, day(2010, 1, 7, 9, 0), day(2010, 1, 8, 18, 0));
    b->text = QStringLiteral("詳細設計");
    b->linkidno = {10};
    ComputeLoadRatio(*b, calendar);
    first.addChart(std::move(b));

    auto event = std::make_unique<TEvent>(settings);
    event->eventdate = day(2010, 1, 15);
    event->marker = QStringLiteral("★");
    event->eventname = QStringLiteral("審査<1>");
    event->font = font(QStringLiteral("ＭＳ ゴシック"), 10, 0x0000FF);
    event->strikeout = true;
    event->line = 1;
    event->position = PositionTop;
    event->endflg = true;
    first.addEvent(std::move(event));
    auto second = std::make_unique<TEvent>(settings);
    second->eventdate = day(2010, 2, 1);
    second->eventname = QStringLiteral("納品");
    first.addEvent(std::move(second));

    // Item 1: hidden, linked to chart 10.
    TItem &hidden = *s.AddItem(settings);
    hidden.text = QStringLiteral("保留中");
    hidden.visible = false;
    auto c = makeChart(12, day(2010, 1, 12, 9, 0), day(2010, 1, 12, 18, 0));
    c->linkidno = {10};
    ComputeLoadRatio(*c, calendar);
    hidden.addChart(std::move(c));

    // Item 2: plain.
    TItem &last = *s.AddItem(settings);
    last.text = QStringLiteral("最終");

    // Hidden items live apart while editing.
    s.hiddenItems.push_back(std::move(s.itemlist[1]));
    s.itemlist.erase(s.itemlist.begin() + 1);
    s.ReindexItems();
    // Set one past the largest idno used (12).
    s.nextChartId = 13;

    auto memo = std::make_unique<TMemoBox>(settings, 0);
    memo->text = QStringLiteral("メモ<1>\r\n\r\n終わり");
    memo->color = 0xCCFFFF;
    memo->font = font(QStringLiteral("ＭＳ ゴシック"), 12, 0x0000FF);
    memo->alignment = AlignRight;
    memo->position = 40190.25;
    memo->top = 12;
    memo->left = 340;
    memo->height = 48;
    memo->width = 160;
    memo->itemIndex = 1;
    s.memolist.push_back(std::move(memo));
}

// The view's caches and the load's own bookkeeping, which a save does not keep.
void dropCaches(QJsonObject &json)
{
    // Both dumps are cleaned the same way, so the equality check covers only what a save writes.
    json.remove(QStringLiteral("fileVersion"));
    for (const char *listName : {"itemlist", "hiddenItems"}) {
        QJsonArray items = json.value(QLatin1String(listName)).toArray();
        // QJsonObject and QJsonArray hand out copies, so each level is edited as a copy and
        // written back through the reference or insert. Without that, the removals would be lost.
        for (auto itemRef : items) {
            QJsonObject item = itemRef.toObject();
            item.remove(QStringLiteral("top"));
            item.remove(QStringLiteral("textWidth"));
            QJsonArray lines = item.value(QStringLiteral("lines")).toArray();
            for (auto lineRef : lines) {
                QJsonObject line = lineRef.toObject();
                QJsonArray cells = line.value(QStringLiteral("cells")).toArray();
                for (auto cellRef : cells) {
                    QJsonObject cell = cellRef.toObject();
                    cell.remove(QStringLiteral("left"));
                    cell.remove(QStringLiteral("width"));
                    cellRef = cell;
                }
                line.insert(QStringLiteral("cells"), cells);
                lineRef = line;
            }
            item.insert(QStringLiteral("lines"), lines);
            itemRef = item;
        }
        json.insert(QLatin1String(listName), items);
    }
}

// The paths at which two JSON values differ, with both values.
void collectDifferences(const QJsonValue &expected, const QJsonValue &actual, const QString &path,
                        QStringList &differences)
{
    // The key lists are merged, so a key present on only one side is compared against an undefined
    // value and reported.
    if (expected.isObject() && actual.isObject()) {
        const QJsonObject e = expected.toObject(), a = actual.toObject();
        QStringList keys = e.keys() + a.keys();
        keys.removeDuplicates();
        for (const QString &key : keys)
            collectDifferences(e.value(key), a.value(key), path + u'.' + key, differences);
    } else if (expected.isArray() && actual.isArray() &&
               expected.toArray().size() == actual.toArray().size()) {
        const QJsonArray e = expected.toArray(), a = actual.toArray();
        for (qsizetype i = 0; i < e.size(); ++i)
            collectDifferences(e[i], a[i], path + QStringLiteral("[%1]").arg(i), differences);
    } else if (expected != actual) {
        // Wrapped in a one-element array because QJsonDocument serialises only objects and arrays,
        // not a bare scalar.
        auto text = [](const QJsonValue &v) {
            return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
        };
        differences << path + QStringLiteral(": expected ") + text(expected) + QStringLiteral(", read ") +
                           text(actual);
    }
}

// What a load gives back of the saved records: the normalised texts without their closing line
// break, multi-line texts without empty lines, links without the entries that were set to 0.
QString chopBreak(const QString &text)
{
    // Removes just one closing CRLF: "a\r\n\r\n" becomes "a\r\n", and a text without one is
    // returned unchanged.
    return text.endsWith(QLatin1String("\r\n")) ? text.chopped(2) : text;
}

// Changes the original in place. The later rewrite of the original therefore writes these loaded
// forms as well.
void expectLoadForms(Schedule &s)
{
    for (const auto *list : {&s.itemlist, &s.hiddenItems}) {
        for (const auto &item : *list) {
            item->text = chopBreak(item->text);
            for (auto &line : item->lines)
                for (SubItemCell &cell : line->cells)
                    cell.text = chopBreak(cell.text);
            for (auto &chart : item->chartlist)
                chart->linkidno.removeAll(0);
        }
    }
    for (auto &memo : s.memolist)
        memo->text = chopBreak(memo->text);
}

} // namespace

class tst_RoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void savedScheduleReadsBack_data();
    void savedScheduleReadsBack();
    void emptyRemarkLinesDropped();
    void savedReadFileIsAFixedPoint_data();
    void savedReadFileIsAFixedPoint();
};

void tst_RoundTrip::savedScheduleReadsBack_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("extra");
    // The UTF-8 row adds characters outside the Basic Multilingual Plane that are not added to the
    // Shift_JIS row.
    QTest::newRow("Shift_JIS") << "Shift_JIS" << QStringLiteral("①～");
    QTest::newRow("UTF-8") << "UTF-8" << QStringLiteral("①～😀𠮷ü");
}

void tst_RoundTrip::savedScheduleReadsBack()
{
    QFETCH(QString, encoding);
    QFETCH(QString, extra);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Settings settings(QStringLiteral("/opt/kelvaro2/"));
    ScheduleWriteOptions options =
        ScheduleWriteOptions::fromSettings(settings, QStringLiteral("/opt/kelvaro2/"));
    options.encoding = encoding;
    // Refusing every lossy Shift_JIS conversion turns any loss of characters into a failed save
    // instead of a silent change.
    options.confirmLossyShiftJis = [](const QString &) { return false; }; // nothing may be lost

    WorkingCalendar calendar;
    Schedule original;
    buildFullSchedule(original, calendar, settings, extra);
    const QString first = dir.filePath("first.xml");
    QVERIFY(WriteSchedule(original, calendar, first, options).saved());

    WorkingCalendar readCalendar;
    Schedule copy;
    // The target is initialised with a different date, so values can only match by being read from
    // the file and not by sharing defaults.
    copy.InitNewSchedule(day(2020, 6, 1));
    NoPrompts observer;
    const ScheduleReadResult read = ReadSchedule(first, copy, readCalendar, settings, observer);
    QVERIFY2(read.loaded(), qPrintable(observer.messages.join('\n')));
    // The read result reports whether sub-item columns are shown. The value is carried into
    // copyOptions for the rewrite of what was read.
    QVERIFY(read.subItemColumnsShown);
    QCOMPARE(readCalendar.startHour(), 9);
    QCOMPARE(readCalendar.endHour(), 18);

    // Field by field, apart from the forms the save and the load define.
    expectLoadForms(original);
    QJsonObject expected = BatchCommands::DumpSchedule(original, calendar);
    QJsonObject actual = BatchCommands::DumpSchedule(copy, readCalendar);
    dropCaches(expected);
    dropCaches(actual);
    QStringList differences;
    // The path-by-path list is only for a readable failure message. The QCOMPARE after it catches
    // any difference the walk did not report.
    collectDifferences(expected, actual, QString(), differences);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
    QCOMPARE(actual, expected);

    // Written twice, the same bytes: from the original again (its texts in the loaded forms), and
    // from what was read back.
    const QString again = dir.filePath("again.xml");
    const QString fromCopy = dir.filePath("copy.xml");
    QVERIFY(WriteSchedule(original, calendar, again, options).saved());
    ScheduleWriteOptions copyOptions = options;
    copyOptions.subItemColumnsShown = read.subItemColumnsShown;
    QVERIFY(WriteSchedule(copy, readCalendar, fromCopy, copyOptions).saved());
    // The rewrite of the original and the write from what was read must both match the first file
    // byte for byte.
    QCOMPARE(TestFiles::read(again), TestFiles::read(first));
    QCOMPARE(TestFiles::read(fromCopy), TestFiles::read(first));
}

void tst_RoundTrip::emptyRemarkLinesDropped()
{
    // Only item, cell and memo texts keep their blank lines; other multi-line texts lose them.
    QTemporaryDir dir;
    Settings settings(QStringLiteral("/opt/kelvaro2/"));
    WorkingCalendar calendar;
    Schedule original;
    buildFullSchedule(original, calendar, settings, QString());
    // A chart remark with an empty middle line, to contrast with the item and memo texts that keep
    // theirs.
    original.itemlist[0]->chartlist[0]->bikou = QStringLiteral("p\r\n\r\nq");
    const QString path = dir.filePath("remarks.xml");
    // The options come from the settings with an empty folder; the encoding is left at whatever
    // that gives.
    QVERIFY(
        WriteSchedule(original, calendar, path, ScheduleWriteOptions::fromSettings(settings, {})).saved());
    Schedule copy;
    copy.InitNewSchedule(day(2020, 6, 1));
    NoPrompts observer;
    QVERIFY(ReadSchedule(path, copy, calendar, settings, observer).loaded());
    // The remark loses its empty line entirely. In the item and memo texts the empty line comes
    // back as a line holding one ideographic space.
    QCOMPARE(copy.itemlist[0]->chartlist[0]->bikou, QStringLiteral("p\r\nq"));
    QCOMPARE(copy.itemlist[0]->text, QStringLiteral("設計\r\n　\r\n確認<済>"));
    QCOMPARE(copy.memolist[0]->text, QStringLiteral("メモ<1>\r\n　\r\n終わり"));
}

// A file that is read, saved, read again and saved again gives the same bytes both times, and the
// chart's dates are the ones the first save wrote.
void tst_RoundTrip::savedReadFileIsAFixedPoint_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("start"); // as the file holds them
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("savedStart"); // as the first save writes them
    QTest::addColumn<QString>("savedEnd");
    // Before 2.00 the dates held positions; 05:00 is 0.2083 of a position, 1 h 52.5 min of a
    // working day of 9 hours from 08:00.
    QTest::newRow("old file, sub-minute end") << "1.90" << "2008/04/01 00:00" << "2008/04/03 05:00"
                                              << "2008/04/01 08:00" << "2008/04/03 09:52";
    // Seconds are cut off rather than rounded, so 12:30:59 is written as 12:30.
    QTest::newRow("seconds in the dates") << "2.80" << "2008/04/01 08:00:30" << "2008/04/02 12:30:59"
                                          << "2008/04/01 08:00" << "2008/04/02 12:30";
    // Dates earlier than serial day 0 have negative day numbers and must survive both saves.
    QTest::newRow("before day 0") << "2.80" << "1850/05/01 08:00" << "1850/05/03 12:30" << "1850/05/01 08:00"
                                  << "1850/05/03 12:30";
    QTest::newRow("across day 0") << "2.80" << "1899/12/28 10:15" << "1900/01/02 16:45" << "1899/12/28 10:15"
                                  << "1900/01/02 16:45";
}

void tst_RoundTrip::savedReadFileIsAFixedPoint()
{
    QFETCH(QString, version);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, savedStart);
    QFETCH(QString, savedEnd);
    // The start date is also used as chakushubi, so each chart gets an actual start date. The text
    // is plain ASCII, so toLatin1 writes it unchanged.
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n"
                                        "<?xml-stylesheet type=\"text/xsl\" href=\"k.xsl\" media=\"mozilla5\"?>\r\n"
                                        "<schedule>\r\n<version>%1</version>\r\n<starthour>8</starthour>\r\n"
                                        "<endhour>17</endhour>\r\n<itemlist>\r\n<item>\r\n<height>50</height>\r\n"
                                        "<chartlist>\r\n<chart>\r\n<startdate>%2</startdate>\r\n"
                                        "<enddate>%3</enddate>\r\n<line>0</line>\r\n<chakushubi>%2</chakushubi>\r\n"
                                        "</chart>\r\n</chartlist>\r\n</item>\r\n</itemlist>\r\n</schedule>\r\n")
                             .arg(version, start, end);
    QTemporaryDir dir;
    const QString read = dir.filePath("read.xml");
    QVERIFY(TestFiles::write(read, text.toLatin1()));
    Settings settings(QStringLiteral("/opt/kelvaro2/"));
    const ScheduleWriteOptions options = ScheduleWriteOptions::fromSettings(settings, QStringLiteral("/opt/kelvaro2/"));
    // Read `from` and save it as `to`.
    const auto resave = [&](const QString &from, const QString &to) {
        WorkingCalendar calendar;
        Schedule schedule;
        schedule.InitNewSchedule(day(2020, 6, 1));
        NoPrompts observer;
        return ReadSchedule(from, schedule, calendar, settings, observer).loaded()
               && WriteSchedule(schedule, calendar, to, options).saved();
    };
    const QString first = dir.filePath("first.xml");
    const QString second = dir.filePath("second.xml");
    QVERIFY(resave(read, first));
    QVERIFY(resave(first, second));
    const QByteArray saved = TestFiles::read(first);
    // The first save must already hold the dates in their final form, and the second save must
    // repeat it byte for byte.
    QVERIFY2(saved.contains("<startdate>" + savedStart.toLatin1() + "</startdate>"), saved.constData());
    QVERIFY2(saved.contains("<enddate>" + savedEnd.toLatin1() + "</enddate>"), saved.constData());
    QCOMPARE(TestFiles::read(second), saved);
}

QTEST_GUILESS_MAIN(tst_RoundTrip)
#include "tst_roundtrip.moc"
