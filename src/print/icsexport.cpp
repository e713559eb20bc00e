/*
 * Writes the schedule as iCalendar bytes. CalendarText opens the calendar, walks the items (only
 * those marked for printing unless allItems is set) and hands each chart and event to WriteChart
 * or WriteEvent, which each add one VEVENT through a Writer. The Writer collects folded UTF-8
 * lines and gives every event the same UTC DTSTAMP taken from the options. Chart UIDs come from
 * ChartUid and event UIDs from a hash of item, line, day and name; both include a hashed key of
 * the schedule file.
 */
#include "print/icsexport.h"

#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace IcsExport {

namespace {

// The iCalendar line limit, counted in octets without the CR LF.
constexpr int kFoldOctets = 75;
constexpr int kMillisecondsPerHour = 3600 * 1000;

QString DateValue(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

// Floating local time: the schedule's clock times hold no time zone.
QString DateTimeValue(double dayNumber)
{
    return DateTime::toDateTime(DateTime::wholeMinute(dayNumber))
        .toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

// What ties the UIDs to one schedule: its absolute path, hashed so that no folder names leak.
QString FileKey(const QString &scheduleFile)
{
    // Relative names are made absolute, so one file gives one key whatever the current folder;
    // every schedule without a file shares the key of the empty path. The key is the first 16 hex
    // digits of the SHA-1.
    const QString path = scheduleFile.isEmpty() ? QString() : QFileInfo(scheduleFile).absoluteFilePath();
    return QString::fromLatin1(
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

QString Summary(const QString &itemText, const QString &ownText)
{
    // simplified collapses line breaks and runs of blanks, so the summary stays on one line.
    // Example: "A" and "B" give "A - B", and "A" with an empty own text gives "A".
    const QString item = itemText.simplified();
    const QString own = ownText.simplified();
    if (item.isEmpty())
        return own;
    return own.isEmpty() ? item : item + QStringLiteral(" - ") + own;
}

class Writer
{
public:
    // The stamp is formatted once here and reused for every event.
    explicit Writer(const Options &options)
        : m_stamp(options.stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")))
    {}

    // Every line goes through FoldLine, so folding and the CR LF end apply to all of them alike.
    void line(const QString &text) { m_bytes += FoldLine(text); }
    void property(const QString &name, const QString &value) { line(name + QLatin1Char(':') + value); }

    void beginEvent(const QString &uid, const QString &summary)
    {
        line(QStringLiteral("BEGIN:VEVENT"));
        property(QStringLiteral("UID"), uid);
        property(QStringLiteral("DTSTAMP"), m_stamp);
        // Only the summary is escaped here; the UID and stamp are built from characters that need
        // no escaping.
        property(QStringLiteral("SUMMARY"), EscapeText(summary));
    }
    void allDay(const QDate &first, const QDate &last)
    {
        property(QStringLiteral("DTSTART;VALUE=DATE"), DateValue(first));
        // The end of an all-day event is the day after its last day.
        property(QStringLiteral("DTEND;VALUE=DATE"), DateValue(last.addDays(1)));
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    QString m_stamp;
};

// Whether `chart` runs from the start of the working day to its end, so its days are what counts.
bool SpansWorkingDays(const TChart &chart, const WorkingCalendar &calendar)
{
    const int start = DateTime::millisecondsOfDay(DateTime::wholeMinute(chart.startdate));
    const int end = DateTime::millisecondsOfDay(DateTime::wholeMinute(chart.enddate));
    // With a working day ending at 24:00 or later, a chart that ends at the end of the day ends at
    // 0 ms of the next day.
    const bool endAtMidnight = calendar.endHour() >= 24 && end == 0;
    return start == calendar.startHour() * kMillisecondsPerHour &&
           (end == calendar.endHour() * kMillisecondsPerHour || endAtMidnight);
}

void WriteChart(Writer &writer, const TItem &item, const TChart &chart, const WorkingCalendar &calendar,
                const QString &scheduleFile)
{
    writer.beginEvent(ChartUid(chart.idno, scheduleFile), Summary(item.text, chart.text));
    if (SpansWorkingDays(chart, calendar)) {
        const QDate first = DateTime::toDate(chart.startdate);
        QDate last = DateTime::toDate(DateTime::wholeMinute(chart.enddate));
        // In that midnight case the end date is already the next day, so the last day steps back
        // one. Example: from D 00:00 to D+2 00:00 gives last day D+1 and DTEND D+2.
        if (calendar.endHour() >= 24 &&
            DateTime::millisecondsOfDay(DateTime::wholeMinute(chart.enddate)) == 0)
            last = last.addDays(-1);
        // max keeps an end before the start from giving a last day before the first.
        writer.allDay(first, std::max(first, last));
    } else {
        writer.property(QStringLiteral("DTSTART"), DateTimeValue(chart.startdate));
        // An end before the start is written as the start, so the event never runs backwards.
        writer.property(QStringLiteral("DTEND"), DateTimeValue(std::max(chart.startdate, chart.enddate)));
    }
    const QString &remarks = chart.bikou;
    if (!remarks.isEmpty())
        writer.property(QStringLiteral("DESCRIPTION"), EscapeText(remarks));
    writer.line(QStringLiteral("END:VEVENT"));
}

void WriteEvent(Writer &writer, const TItem &item, const TEvent &event, const QString &scheduleFile)
{
    const QDate day = DateTime::toDate(event.eventdate);
    // Events carry no id of their own: their item, line, day and name make one.
    const QString key = QStringList{FileKey(scheduleFile), item.text, QString::number(event.line),
                                    DateValue(day), event.eventname}
                            .join(QChar(0x1F));
    const QString uid =
        QStringLiteral("event-") +
        QString::fromLatin1(
            QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(20)) +
        QStringLiteral("@kelvaro2");
    // An event without a name uses its marker as the summary.
    writer.beginEvent(uid, Summary(item.text, event.eventname.isEmpty() ? event.marker : event.eventname));
    writer.allDay(day, day);
    writer.line(QStringLiteral("END:VEVENT"));
}

} // namespace

QString EscapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(',')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            // A CR LF pair and a lone CR each become one escaped line break, so Windows text does
            // not get doubled breaks.
            out += QStringLiteral("\\n");
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else if (c.unicode() < 0x20 && c != QLatin1Char('\t')) {
            // Other control characters are not allowed in a TEXT value.
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray FoldLine(const QString &line)
{
    const QByteArray utf8 = line.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + utf8.size() / 70 * 3 + 2);
    int lineOctets = 0;
    for (qsizetype i = 0; i < utf8.size();) {
        // The octets of the whole UTF-8 sequence starting here.
        qsizetype next = i + 1;
        // UTF-8 continuation bytes have the form 10xxxxxx; taking them with their lead byte keeps
        // a character from being split across lines.
        while (next < utf8.size() && (uchar(utf8.at(next)) & 0xC0) == 0x80)
            ++next;
        const int sequence = int(next - i);
        if (lineOctets + sequence > kFoldOctets) {
            out += "\r\n ";
            // The leading space of a continuation counts toward its 75 octets. Example: 80 ASCII
            // characters give 75 octets, then a space and the last 5.
            lineOctets = 1;
        }
        out.append(utf8.constData() + i, sequence);
        lineOctets += sequence;
        i = next;
    }
    out += "\r\n";
    return out;
}

QString ChartUid(int idno, const QString &scheduleFile)
{
    // The same id and file give the same UID on every export, so a calendar replaces the earlier
    // event.
    return QStringLiteral("chart-%1-%2@kelvaro2").arg(idno).arg(FileKey(scheduleFile));
}

QByteArray CalendarText(const Schedule &schedule, const WorkingCalendar &calendar, const Options &options)
{
    Writer writer(options);
    writer.line(QStringLiteral("BEGIN:VCALENDAR"));
    writer.property(QStringLiteral("VERSION"), QStringLiteral("2.0"));
    writer.property(QStringLiteral("PRODID"), QStringLiteral("-//Kelvaro2//Kelvaro2//JA"));
    writer.property(QStringLiteral("CALSCALE"), QStringLiteral("GREGORIAN"));
    // The calendar name is written only when the schedule has a title.
    if (!schedule.title.isEmpty())
        writer.property(QStringLiteral("X-WR-CALNAME"), EscapeText(schedule.title));
    for (const auto &item : schedule.itemlist) {
        if (!options.allItems && !item->printflg)
            continue;
        for (const auto &chart : item->chartlist)
            WriteChart(writer, *item, *chart, calendar, options.scheduleFile);
        for (const auto &event : item->eventlist)
            WriteEvent(writer, *item, *event, options.scheduleFile);
    }
    writer.line(QStringLiteral("END:VCALENDAR"));
    return writer.bytes();
}

} // namespace IcsExport
