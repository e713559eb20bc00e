/*
 * Turns a schedule into its XML file text and writes it. WriteSchedule and BuildScheduleBytes
 * first move the hidden items to the end of itemlist with HiddenItemsMerge, which also reindexes
 * the items and makes chart links two-way, and splits them off again when it is destroyed.
 * ScheduleXml then appends the declaration, style sheet line, header, items and memos to one
 * QString, and hands the text to a PieceEncoder in pieces cut after item boundaries. Item, cell
 * and memo texts are normalised for the file, and the records are left holding what a reload would
 * give. The head and item text functions reuse the builder to append items to another file, with
 * chart ids shifted by a ChartIdRemap.
 */
#include "file/schedulewriter.h"

#include "file/pieceencoder.h"
#include "file/xmltext.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/atomicfile.h"
#include "platform/editlock.h"
#include "platform/textcodec.h"
#include "settings/settings.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace ScheduleWriter {

QString LossyShiftJisQuestion()
{
    return QStringLiteral("Shift_JIS では保存できない文字が含まれています。\n"
                          "該当する文字は「?」に置き換えて保存されます。よろしいですか？\n"
                          "（文字を失わずに保存するには、オプション設定で文字セットを UTF-8 "
                          "にして下さい。）");
}

namespace {

// Stops at the first double quote, angle bracket or control character, which includes CR, LF and
// tab. An empty value returns false.
bool breaksMarkup(const QString &value)
{
    for (const QChar c : value) {
        if (c == u'"' || c == u'<' || c == u'>' || c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

QString DeclaredEncoding(const QString &encoding)
{
    // A bad value is replaced rather than escaped, so the declaration stays a single line. For
    // example, an empty value or one holding a quote such as UTF-8" gives "Shift_JIS".
    if (encoding.isEmpty() || breaksMarkup(encoding))
        return QStringLiteral("Shift_JIS");
    return encoding;
}

bool isUtf8(const QString &encoding)
{
    // The same test the reader makes on the declaration, so that bytes and declaration agree.
    const QString declared = DeclaredEncoding(encoding);
    // The test is case-sensitive and Shift_JIS wins. For example, "UTF-8" is true, while "utf-8"
    // and "UTF-8,Shift_JIS" are both false and write Shift_JIS bytes.
    return !declared.contains(QLatin1String("Shift_JIS")) && declared.contains(QLatin1String("UTF-8"));
}

QString StyleSheetHref(const QString &xsl, const QString &programFolder)
{
    // An empty xsl holds no breaking character, so it is returned unchanged.
    if (!breaksMarkup(xsl))
        return xsl;
    // Example: xsl "a<b" with programFolder "C:/App/" gives "C:/App/Kelvaro2.xsl".
    const QString fallback = programFolder + QStringLiteral("Kelvaro2.xsl");
    return breaksMarkup(fallback) ? QStringLiteral("Kelvaro2.xsl") : fallback;
}

QString NormaliseBlankLines(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString result;
    // The extra two characters are room for the CR LF added after a last line that had no break.
    result.reserve(text.size() + 2);
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        qsizetype next = end;
        if (next < size)
            next += (text[next] == u'\r' && next + 1 < size && text[next + 1] == u'\n') ? 2 : 1;
        // A break at the very end closes the last line; it does not open another.
        const bool last = next >= size;
        const QStringView line = QStringView(text).mid(start, end - start);
        const bool blank = line.isEmpty() || line == u" ";
        if (blank && !last)
            result += QStringLiteral("　");
        else
            result += line;
        result += QLatin1String("\r\n");
        start = next;
    }
    return result;
}

QString TextAsRead(const QString &normalised)
{
    QString result;
    result.reserve(normalised.size());
    const qsizetype size = normalised.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && normalised[end] != u'\r' && normalised[end] != u'\n')
            ++end;
        const QStringView line = QStringView(normalised).mid(start, end - start);
        // The reader keeps a line that holds more than half-width blanks.
        if (std::any_of(line.begin(), line.end(), [](QChar c) { return c != u' '; })) {
            if (!result.isEmpty())
                result += QLatin1String("\r\n");
            result += line;
        }
        start = end;
        if (start < size)
            start += (normalised[start] == u'\r' && start + 1 < size && normalised[start + 1] == u'\n') ? 2 : 1;
    }
    return result;
}

QString FormatFloat(long double value)
{
    // The long double is narrowed first, so the digits written are those of the double.
    const double d = double(value);
    if (!std::isfinite(d))
        return QStringLiteral("0");
    // std::to_chars: locale-free and far cheaper than a QString round trip; this runs several
    // times for every chart of the schedule.
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, 15);
    double back = 0;
    std::from_chars(buffer, written.ptr, back);
    // Example: 0.1 + 0.2 prints as "0.3" at 15 digits, which reads back as a different double. The
    // shortest exact form "0.30000000000000004" is written instead.
    if (back != d)
        written = std::to_chars(buffer, buffer + sizeof buffer, d); // shortest exact form
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

QString FormatFixed2(long double value)
{
    const double d = double(value);
    // The buffer is large enough for the largest finite double in fixed form, about 309 integer
    // digits plus ".00".
    char buffer[400];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::isfinite(d) ? d : 0.0, std::chars_format::fixed, 2);
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

namespace {

// `value` / `divisor`, rounded half away from zero, in integers.
int64_t roundedQuotient(int64_t value, int64_t divisor)
{
    // C++ division truncates toward zero and the remainder takes the sign of value, so the
    // magnitude decides the rounding. Example: 14/10 gives 1, and -15/10 gives q -1, r -5, then
    // -2. Callers pass only the positive divisors 100 and 10000.
    int64_t quotient = value / divisor;
    const int64_t remainder = value % divisor;
    if (2 * (remainder < 0 ? -remainder : remainder) >= divisor)
        quotient += value < 0 ? -1 : 1;
    return quotient;
}

} // namespace

QString FormatFukamax2(int64_t fukamax)
{
    // Rounds to hundredths of the real value: 123456 gives 1235 and "12.35".
    const int64_t hundredths = roundedQuotient(fukamax, 100);
    const int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    // The sign is taken off before splitting, so -50 (hundredths -1) gives "-0.01" rather than
    // losing the minus on a zero integer part.
    return (hundredths < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) +
           QLatin1Char('.') + QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0'));
}

QString FormatFukamax(int64_t fukamax)
{
    // Whole units, rounded half away from zero: 123456 gives "12" and 15000 gives "2".
    return QString::number(roundedQuotient(fukamax, 10000));
}

} // namespace ScheduleWriter

ScheduleWriteOptions ScheduleWriteOptions::fromSettings(const Settings &settings,
                                                        const QString &programFolder)
{
    ScheduleWriteOptions options;
    // An empty setting falls back to Shift_JIS. The other options keep their defaults: no column
    // flag, no callback, no lock and the default piece size.
    options.encoding =
        settings.EncodingStrSet.isEmpty() ? QStringLiteral("Shift_JIS") : settings.EncodingStrSet;
    options.xsl = settings.XSL;
    options.programFolder = programFolder;
    return options;
}

using namespace ScheduleWriter;

namespace {

// Makes every link two-way: a link to an existing chart is added to that chart's list when it
// lacks it; a link to no chart (a number below 1, or a chart that does not exist) is taken out,
// as a load of the file would not bring it back.
void RepairLinks(Schedule &schedule)
{
    // Ids are gathered from both lists before any link is checked, so a link to a hidden item's
    // chart is kept. With duplicate ids, QHash::insert keeps the last chart seen.
    QHash<int32_t, TChart *> byId;
    for (const auto *list : {&schedule.itemlist, &schedule.hiddenItems})
        for (const auto &item : *list)
            for (const auto &chart : item->chartlist)
                byId.insert(chart->idno, chart.get());
    for (const auto *list : {&schedule.itemlist, &schedule.hiddenItems}) {
        for (const auto &item : *list) {
            for (const auto &chart : item->chartlist) {
                // i advances only when the link stays, because removeAt shifts the later links
                // down into slot i.
                for (qsizetype i = 0; i < chart->linkidno.size();) {
                    const int32_t id = chart->linkidno.at(i);
                    TChart *other = id > 0 ? byId.value(id) : nullptr;
                    if (!other) {
                        chart->linkidno.edit().removeAt(i);
                        continue;
                    }
                    // A chart with no positive id is never added to another chart's list, since no
                    // kept link can name it.
                    if (chart->idno > 0 && !other->linkidno.contains(chart->idno))
                        other->linkidno.append(chart->idno);
                    ++i;
                }
            }
        }
    }
}

// Hidden items are stored after the visible ones: they join `itemlist` for the write, and the
// items are split by their `visible` flag again when the write is over, on every exit path.
class HiddenItemsMerge
{
public:
    explicit HiddenItemsMerge(Schedule &schedule) : m_schedule(schedule)
    {
        // Hidden items are moved after the visible ones, keeping their order. Links are repaired
        // only after the merge, so links between visible and hidden charts are seen.
        for (auto &item : m_schedule.hiddenItems)
            m_schedule.itemlist.push_back(std::move(item));
        m_schedule.hiddenItems.clear();
        m_schedule.ReindexItems();
        RepairLinks(m_schedule);
    }

    // Runs on every return and on exceptions, after the file writer and lock pause declared later
    // in the callers have been destroyed.
    ~HiddenItemsMerge()
    {
        OwnedList<TItem> all;
        all.swap(m_schedule.itemlist);
        for (auto &item : m_schedule.hiddenItems)
            all.push_back(std::move(item));
        m_schedule.hiddenItems.clear();
        for (auto &item : all)
            (item->visible ? m_schedule.itemlist : m_schedule.hiddenItems).push_back(std::move(item));
        m_schedule.ReindexItems();
        RepairLinks(m_schedule);
    }

    // A copy would run the split a second time on the same schedule.
    HiddenItemsMerge(const HiddenItemsMerge &) = delete;
    HiddenItemsMerge &operator=(const HiddenItemsMerge &) = delete;

private:
    Schedule &m_schedule;
};

// Builds the file text, one element per line, lines ending in CR LF.
class ScheduleXml
{
public:
    // Holds references only, so schedule, calendar and options must outlive the builder. m_text is
    // one working buffer, and head, item and build each clear it first.
    ScheduleXml(Schedule &schedule, const WorkingCalendar &calendar, const ScheduleWriteOptions &options)
        : m_schedule(schedule), m_calendar(calendar), m_options(options)
    {}

    // The file's bytes, encoded as `m_options` asks; `lossy` as for TextCodec::encode. With a
    // `sink`, the bytes go to it piece by piece as they are encoded, are never held whole, and
    // the result is empty.
    QByteArray build(bool *lossy, const ScheduleWriting::PieceEncoder::Sink &sink = {});
    // The text from the declaration to the opening of `itemlist`.
    QString head();
    // One `item` element; with `remap`, chart ids are written as a transfer writes them.
    QString item(TItem &item, const ChartIdRemap *remap);

private:
    // open and close end the line. startTag does not, so element, number and text put a whole
    // element on one line.
    void open(const QString &name)
    {
        m_text += QLatin1Char('<');
        m_text += name;
        m_text += QLatin1String(">\r\n");
    }
    void close(const QString &name)
    {
        m_text += QLatin1String("</");
        m_text += name;
        m_text += QLatin1String(">\r\n");
    }
    void startTag(const QString &name)
    {
        m_text += QLatin1Char('<');
        m_text += name;
        m_text += QLatin1Char('>');
    }
    void endTag(const QString &name)
    {
        m_text += QLatin1String("</");
        m_text += name;
        m_text += QLatin1String(">\r\n");
    }
    // The value is appended without escaping, so callers pass only formatted numbers, dates and
    // fixed text.
    void element(const QString &name, QStringView value)
    {
        startTag(name);
        m_text += value;
        endTag(name);
    }
    // Numbers and texts go straight into the file text: these run for every field of every chart.
    void number(const QString &name, int64_t value)
    {
        // 24 characters hold any int64_t, which needs at most 20 with its sign. bool and int
        // values arrive promoted to int64_t.
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, value);
        startTag(name);
        m_text += QLatin1StringView(digits, written.ptr - digits);
        endTag(name);
    }
    void text(const QString &name, const QString &value)
    {
        startTag(name);
        AppendEscaped(m_text, value);
        endTag(name);
    }
    void date(const QString &name, double value) { element(name, DateTime::formatDate(value)); }
    void dateTime(const QString &name, double value) { element(name, DateTime::formatDateTime(value)); }
    // A font container; `strikeout` is written inside it for events.
    // The font of cell `cell` (1 to 9; the names of cell 1 have no number).
    void font(const FontSpec &font, int cell = 1, const bool *strikeout = nullptr);

    // The declaration, the style sheet, the schedule's header and the opening of the item list.
    void writeHead();
    void writeHeader();
    void writeItem(TItem &item, int columns);
    void writeChart(const TChart &chart);
    void writeEvent(const TEvent &event);
    void writeMemo(TMemoBox &memo, int memoIndex);

    bool subItemColumnsShown() const;

    Schedule &m_schedule;
    const WorkingCalendar &m_calendar;
    const ScheduleWriteOptions &m_options;
    // Set only for the length of item(); during build it stays null, so ids are written as they
    // are.
    const ChartIdRemap *m_remap = nullptr;
    QString m_text;
};

void ScheduleXml::writeHead()
{
    // The declared name comes from the same DeclaredEncoding that isUtf8 tests in build, so the
    // bytes match the declaration.
    m_text += QStringLiteral("<?xml version=\"1.0\" encoding=\"") + DeclaredEncoding(m_options.encoding) +
              QStringLiteral("\" ?>\r\n");
    m_text += QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"") +
              StyleSheetHref(m_options.xsl, m_options.programFolder) +
              QStringLiteral("\" media=\"mozilla5\"?>\r\n");
    // The root element follows the two processing-instruction lines, making it the third line of
    // the file.
    open(QStringLiteral("schedule"));
    writeHeader();
    open(QStringLiteral("itemlist"));
}

QString ScheduleXml::head()
{
    m_text.clear();
    writeHead();
    return m_text;
}

QString ScheduleXml::item(TItem &item, const ChartIdRemap *remap)
{
    m_text.clear();
    m_remap = remap;
    // The column count is clamped to 0..kSubItemColumns, as in build and writeHeader.
    writeItem(item, std::clamp(m_schedule.subItemColCount, 0, kSubItemColumns));
    // Cleared so a later call on the same builder writes unshifted ids.
    m_remap = nullptr;
    return m_text;
}

QByteArray ScheduleXml::build(bool *lossy, const ScheduleWriting::PieceEncoder::Sink &sink)
{
    ScheduleWriting::PieceEncoder encoder(isUtf8(m_options.encoding) ? TextCodec::Encoding::Utf8
                                                                      : TextCodec::Encoding::ShiftJis,
                                          sink);
    // A value of 0 or below acts as 1, so each item ends a piece of its own.
    const qsizetype pieceCharacters = std::max<qsizetype>(m_options.pieceCharacters, 1);
    m_text.clear();
    writeHead();
    const int columns = std::clamp(m_schedule.subItemColCount, 0, kSubItemColumns);
    for (auto &item : m_schedule.itemlist) {
        writeItem(*item, columns);
        // A piece ends after an item's closing line, never inside a character.
        if (m_text.size() >= pieceCharacters) {
            encoder.add(std::move(m_text));
            m_text = QString();
            // The new buffer gets about an eighth of extra room, since an item usually pushes a
            // piece past the limit.
            m_text.reserve(pieceCharacters + pieceCharacters / 8);
        }
    }
    close(QStringLiteral("itemlist"));

    open(QStringLiteral("memolist"));
    // A memo's number is the place it takes among the memos written, the one it gets when the
    // file is read again (memos without text, or with blanks alone, are not written).
    int written = 0;
    for (auto &memo : m_schedule.memolist) {
        // Example: a memo whose text is " \r\n " reads back empty, so it is neither written nor
        // counted. Its record text is also not normalised, as writeMemo is not reached.
        if (!TextAsRead(memo->text).isEmpty())
            writeMemo(*memo, written++);
    }
    close(QStringLiteral("memolist"));
    close(QStringLiteral("schedule"));
    // The memos and closing tags go out with the last piece. std::exchange leaves m_text empty
    // after the call.
    return encoder.finish(std::exchange(m_text, QString()), lossy);
}

bool ScheduleXml::subItemColumnsShown() const
{
    if (m_options.subItemColumnsShown)
        return *m_options.subItemColumnsShown;
    for (const auto &item : m_schedule.itemlist) {
        if (item->subitemvisible)
            return true;
    }
    return false;
}

namespace {

// The enumerator order indexes the rows of the name table, so it must match the order of bases
// below.
enum class CellName { Font, Name, Size, Color, Text, Alignment };

// An element name of cell `cell`: "color", "color2" ... "color9". Built once, as millions of cells
// may be written.
const QString &cellName(CellName name, int cell)
{
    // A function-local static is built once, on first use, and that start-up is safe across
    // threads in C++11.
    static const auto names = [] {
        const std::array<QString, 6> bases = {QStringLiteral("font"),  QStringLiteral("name"),
                                               QStringLiteral("size"),  QStringLiteral("color"),
                                               QStringLiteral("text"),  QStringLiteral("alignment")};
        std::array<std::array<QString, kSubItemColumns + 1>, 6> table;
        for (size_t b = 0; b < bases.size(); ++b) {
            table[b][1] = bases[b];
            for (int k = 2; k <= kSubItemColumns; ++k)
                table[b][size_t(k)] = bases[b] + QString::number(k);
        }
        return table;
    }();
    // Column 0 of each row is never filled; cell is clamped, so 0 or less gives the name without a
    // number and anything above gives the last column's name.
    return names[size_t(name)][size_t(std::clamp(cell, 1, kSubItemColumns))];
}

} // namespace

void ScheduleXml::font(const FontSpec &font, int cell, const bool *strikeout)
{
    // Every element of one font uses the same cell's names: cell 3 gives font3, name3, size3 and
    // color3.
    open(cellName(CellName::Font, cell));
    text(cellName(CellName::Name, cell), font.name);
    number(cellName(CellName::Size, cell), font.size);
    number(cellName(CellName::Color, cell), font.color);
    if (strikeout)
        number(QStringLiteral("strikeout"), *strikeout);
    close(cellName(CellName::Font, cell));
}

void ScheduleXml::writeHeader()
{
    const Schedule &s = m_schedule;
    element(QStringLiteral("version"), QStringLiteral("2.80"));
    text(QStringLiteral("title"), s.title);
    date(QStringLiteral("projectStDate"), s.projectStDate);
    date(QStringLiteral("projectEdDate"), s.projectEdDate);
    text(QStringLiteral("projectTantousha"), s.projectTantousha);
    text(QStringLiteral("projectNaiyou"), s.projectNaiyou);
    text(QStringLiteral("projectBikou"), s.projectBikou);
    date(QStringLiteral("startdate"), s.startdate);
    number(QStringLiteral("customTimeScale"), s.customTimeScale);
    number(QStringLiteral("calendarindex"), s.calendarindex);
    number(QStringLiteral("itempanel"), s.itempanel);
    number(QStringLiteral("itemwidth"), s.itemwidth);
    // The raw count is written, but widths and titles follow the clamped count.
    number(QStringLiteral("subItemColCount"), s.subItemColCount);
    const int columns = std::clamp(s.subItemColCount, 0, kSubItemColumns);
    for (int k = 1; k <= columns; ++k)
        number(QStringLiteral("subItemWidth") + QString::number(k), s.subItemWidth[k - 1]);
    // Every title is written, shown or not: a title left out would be lost at the next load.
    const int headerColumns = columns + 1;
    // Example: three columns give subItemWidth1..3 and itemColText1..4, the item column plus one
    // per sub-item column. A missing title is written empty, and each title is trimmed.
    for (int k = 1; k <= headerColumns; ++k)
        text(QStringLiteral("itemColText") + QString::number(k), s.itemColText.value(k - 1).trimmed());
    number(QStringLiteral("papersize"), s.papersize);
    number(QStringLiteral("orientation"), s.orientation);
    element(QStringLiteral("topmargin"), FormatFloat(s.topmargin));
    element(QStringLiteral("bottommargin"), FormatFloat(s.bottommargin));
    element(QStringLiteral("leftmargin"), FormatFloat(s.leftmargin));
    element(QStringLiteral("rightmargin"), FormatFloat(s.rightmargin));
    number(QStringLiteral("daylinecolor"), s.daylinecolor);
    number(QStringLiteral("daylinewidth"), s.daylinewidth);
    text(QStringLiteral("printmidashi"), s.printmidashi);
    number(QStringLiteral("printtitle"), s.printtitle);
    number(QStringLiteral("printdate"), s.printdate);
    for (int k = 0; k < 4; ++k)
        number(QStringLiteral("printhanko") + QString::number(k + 1), s.printhanko[k]);
    text(QStringLiteral("printkaishamei"), s.printkaishamei);
    text(QStringLiteral("printcomment"), s.printcomment);

    // Used slots only, numbered 1..G in slot order with the gaps closed.
    QList<const GroupSlot *> used;
    for (const GroupSlot &slot : s.groups) {
        if (slot.isUsed())
            used.append(&slot);
    }
    for (qsizetype g = 0; g < used.size(); ++g)
        text(QStringLiteral("groupname") + QString::number(g + 1), used[g]->groupname);
    for (qsizetype g = 0; g < used.size(); ++g)
        number(QStringLiteral("groupcolor") + QString::number(g + 1), used[g]->groupcolor);
    for (qsizetype g = 0; g < used.size(); ++g)
        number(QStringLiteral("groupvisible") + QString::number(g + 1), used[g]->groupvisible);

    // One stored value, written in both formats.
    element(QStringLiteral("fukamax2"), FormatFukamax2(s.fukamax));
    element(QStringLiteral("fukamax"), FormatFukamax(s.fukamax));
    text(QStringLiteral("fukagroupname"), s.fukagroupname);
    // The working hours come from the calendar, not from the schedule record.
    number(QStringLiteral("starthour"), m_calendar.startHour());
    number(QStringLiteral("endhour"), m_calendar.endHour());
    // The baseline's elements are unknown to older readers, which skip them.
    if (m_schedule.baseline.exists())
        dateTime(QStringLiteral("kijunSakuseibi"), m_schedule.baseline.takenOn);
}

void ScheduleXml::writeItem(TItem &item, int columns)
{
    open(QStringLiteral("item"));
    number(QStringLiteral("height"), item.height);
    const QString itemText = NormaliseBlankLines(item.text);
    // The record holds what a load of the file gives back, so that a save changes nothing more.
    item.text = TextAsRead(itemText);
    text(QStringLiteral("text"), itemText);
    number(QStringLiteral("color"), item.color);
    number(QStringLiteral("alignment"), item.alignment);
    for (const QString &name : std::as_const(item.filename))
        text(QStringLiteral("filename"), name);
    number(QStringLiteral("subitemvisible"), item.subitemvisible);
    // chartcnt is the item's line count, not the number of charts.
    number(QStringLiteral("chartcnt"), item.lineCount());
    number(QStringLiteral("printflg"), item.printflg);
    number(QStringLiteral("visible"), item.visible);
    number(QStringLiteral("inazumaLineFlg"), item.inazumaLineFlg);
    font(item.font);

    open(QStringLiteral("subitemlist"));
    for (auto &line : item.lines) {
        open(QStringLiteral("subitem"));
        number(QStringLiteral("inazumaLineFlg"), line->inazumaLineFlg);
        for (int k = 1; k <= columns; ++k) {
            // Only a text that changes is written back, so lines keep sharing their cells.
            const QString normalised = NormaliseBlankLines(line->cell(k - 1).text);
            const QString held = TextAsRead(normalised);
            if (held != line->cell(k - 1).text)
                line->cells[k - 1].text = held;
            // The cell is read after the possible assignment, so its fields come from the updated
            // record.
            const SubItemCell &cell = line->cell(k - 1);
            text(cellName(CellName::Text, k), normalised);
            number(cellName(CellName::Color, k), cell.color);
            number(cellName(CellName::Alignment, k), cell.alignment);
            font(cell.font, k);
        }
        close(QStringLiteral("subitem"));
    }
    close(QStringLiteral("subitemlist"));

    open(QStringLiteral("chartlist"));
    for (const auto &chart : item.chartlist) {
        // A chart on a line the item does not have would not survive a load.
        if (chart->line < item.lineCount())
            writeChart(*chart);
    }
    close(QStringLiteral("chartlist"));

    open(QStringLiteral("eventlist"));
    for (const auto &event : item.eventlist)
        writeEvent(*event);
    close(QStringLiteral("eventlist"));
    close(QStringLiteral("item"));
}

void ScheduleXml::writeChart(const TChart &chart)
{
    open(QStringLiteral("chart"));
    text(QStringLiteral("text"), chart.text);
    number(QStringLiteral("color"), chart.color);
    font(chart.font);
    dateTime(QStringLiteral("startdate"), chart.startdate);
    element(QStringLiteral("startposition"), FormatFloat(chart.startposition));
    element(QStringLiteral("nissuu"), FormatFixed2(chart.nissuu));
    // The working length is worked out by the calendar at write time, not taken from a stored
    // field.
    element(QStringLiteral("jitsudounissuu"), FormatFixed2(m_calendar.WorkingLength(chart)));
    dateTime(QStringLiteral("enddate"), chart.enddate);
    element(QStringLiteral("endposition"), FormatFloat(chart.endposition));
    number(QStringLiteral("line"), chart.line);
    number(QStringLiteral("yotei"), chart.yotei);
    number(QStringLiteral("jisseki"), chart.jisseki);
    number(QStringLiteral("jissekiend"), chart.jissekiend);
    // A zero date means unset; its element is left out rather than written as a date.
    if (chart.chakushubi != 0)
        dateTime(QStringLiteral("chakushubi"), chart.chakushubi);
    if (chart.jissekibi != 0)
        dateTime(QStringLiteral("jissekibi"), chart.jissekibi);
    element(QStringLiteral("ritsu"), FormatFloat(chart.ritsu));
    text(QStringLiteral("bikou"), chart.bikou);
    text(QStringLiteral("group"), chart.group);
    number(QStringLiteral("visible"), chart.visible);
    number(QStringLiteral("readtimehour"), chart.readtimehour);
    number(QStringLiteral("readtimemin"), chart.readtimemin);
    element(QStringLiteral("fukasuu"), FormatFloat(chart.fukasuu));
    number(QStringLiteral("endflg"), chart.endflg);
    number(QStringLiteral("height"), chart.height);
    number(QStringLiteral("position"), chart.position);
    number(QStringLiteral("alignment"), chart.alignment);
    for (const QString &name : chart.filename)
        text(QStringLiteral("filename"), name);
    if (m_remap) {
        // Example: offset 100 and kept {5}. idno 7 is written as 107, and of links 5 and 6 only
        // 105 is written. A link of 0 or below is never written on either path.
        number(QStringLiteral("idno"), chart.idno + m_remap->offset);
        for (const int32_t link : chart.linkidno) {
            if (link > 0 && m_remap->kept.contains(link))
                number(QStringLiteral("linkidno"), link + m_remap->offset);
        }
    } else {
        number(QStringLiteral("idno"), chart.idno);
        for (const int32_t link : chart.linkidno) {
            if (link > 0)
                number(QStringLiteral("linkidno"), link);
        }
    }
    text(QStringLiteral("keyCode"), chart.keyCode);
    number(QStringLiteral("henkouFukaFlg"), chart.henkouFukaFlg);
    // A chart taken into another schedule arrives there after its baseline.
    if (const ChartBaseline *baseline = m_schedule.baseline.of(chart); baseline && !m_remap) {
        dateTime(QStringLiteral("kijunStartdate"), baseline->startdate);
        dateTime(QStringLiteral("kijunEnddate"), baseline->enddate);
    }
    close(QStringLiteral("chart"));
}

void ScheduleXml::writeEvent(const TEvent &event)
{
    open(QStringLiteral("event"));
    date(QStringLiteral("eventdate"), event.eventdate);
    text(QStringLiteral("marker"), event.marker);
    text(QStringLiteral("eventname"), event.eventname);
    // Events are the only callers that pass strikeout, which goes inside their font element.
    font(event.font, 1, &event.strikeout);
    number(QStringLiteral("line"), event.line);
    number(QStringLiteral("position"), event.position);
    number(QStringLiteral("endflg"), event.endflg);
    close(QStringLiteral("event"));
}

void ScheduleXml::writeMemo(TMemoBox &memo, int memoIndex)
{
    open(QStringLiteral("memo"));
    // memoIndex is the count of memos written before this one, not its position in memolist.
    number(QStringLiteral("memoIndex"), memoIndex);
    const QString memoText = NormaliseBlankLines(memo.text);
    memo.text = TextAsRead(memoText);
    text(QStringLiteral("text"), memoText);
    number(QStringLiteral("color"), memo.color);
    font(memo.font);
    number(QStringLiteral("alignment"), memo.alignment);
    element(QStringLiteral("position"), FormatFloat(memo.position));
    number(QStringLiteral("top"), memo.top);
    number(QStringLiteral("left"), memo.left);
    number(QStringLiteral("height"), memo.height);
    number(QStringLiteral("width"), memo.width);
    number(QStringLiteral("itemIndex"), memo.itemIndex);
    close(QStringLiteral("memo"));
}

ScheduleWriteResult Failure(ScheduleWriteResult::Status status, ScheduleWriteResult::MessageKind kind,
                            const QString &message)
{
    // Fields not set here keep their defaults, so reason is empty.
    ScheduleWriteResult result;
    result.status = status;
    result.kind = kind;
    result.message = message;
    return result;
}

} // namespace

QString ScheduleHeadText(Schedule &schedule, const WorkingCalendar &calendar, const ScheduleWriteOptions &options)
{
    // Nothing is prepared first: hidden items are not merged and links not repaired. itemlist is
    // left open for the caller to add items and closing tags.
    return ScheduleXml(schedule, calendar, options).head();
}

QString ScheduleItemText(TItem &item, Schedule &schedule, const WorkingCalendar &calendar,
                         const ScheduleWriteOptions &options, const ChartIdRemap &remap)
{
    // The item's texts are normalised in the record, exactly as in a full save.
    return ScheduleXml(schedule, calendar, options).item(item, &remap);
}

QByteArray BuildScheduleBytes(Schedule &schedule, const WorkingCalendar &calendar,
                              const ScheduleWriteOptions &options, bool *lossy)
{
    // lossy is cleared first so the empty-schedule return also reports false.
    if (lossy)
        *lossy = false;
    // Checked before the merge, so a schedule with hidden items only gives no bytes. The merge's
    // destructor splits the items again after build has returned.
    if (schedule.itemlist.empty())
        return {};
    HiddenItemsMerge merge(schedule);
    return ScheduleXml(schedule, calendar, options).build(lossy);
}

ScheduleWriteResult WriteSchedule(Schedule &schedule, const WorkingCalendar &calendar,
                                  const QString &fileName, const ScheduleWriteOptions &options)
{
    using Status = ScheduleWriteResult::Status;
    using Kind = ScheduleWriteResult::MessageKind;
    // Checked before the merge, so a schedule whose items are all hidden reports NothingToSave.
    if (schedule.itemlist.empty())
        return Failure(Status::NothingToSave, Kind::Warning, kNothingToSave);

    HiddenItemsMerge merge(schedule);
    // The bytes go to a temporary file as they are encoded; the old file is replaced only after
    // the question about lost characters, and stays as it was when the answer is no.
    AtomicFileWriter file(fileName);
    bool lossy = false;
    // The sink receives every encoded piece, so the bytes returned are empty and unused.
    ScheduleXml(schedule, calendar, options).build(&lossy, [&file](const QByteArray &bytes) { file.write(bytes); });
    // A missing callback counts as a No, so the save is cancelled without asking.
    if (lossy && !(options.confirmLossyShiftJis && options.confirmLossyShiftJis(LossyShiftJisQuestion())))
        return Failure(Status::Cancelled, Kind::None, QString());

    // Declared after the file writer, so it is destroyed before the writer and before the merge on
    // every return.
    EditLockPause pause(options.editLock);
    QString reason;
    if (!file.commit(&reason)) {
        ScheduleWriteResult failed = Failure(Status::WriteFailed, Kind::Error, kCannotWrite);
        failed.reason = reason;
        return failed;
    }
    // Reached only after a successful commit; the failure return leaves the pause without this
    // call.
    pause.commit(fileName);
    // A default result means Saved, with no message and no reason.
    return {};
}
