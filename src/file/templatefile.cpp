/*
 * Reads and writes the chart template list as lines of comma-separated, double-quoted fields.
 * `read` decodes the bytes and cuts them into lines. It splits each line with `splitFields` and
 * turns every line of three or more fields into a template through `templateOf`; `load` does the
 * same for a file on disk. In the other direction, `lineOf` quotes all six fields of one template,
 * `write` joins the lines with CR LF and encodes them, and `save` hands those bytes to an atomic
 * file write.
 */
#include "file/templatefile.h"

#include "model/calendar.h"
#include "platform/atomicfile.h"
#include "platform/inputfile.h"
#include "platform/textcodec.h"


#include <limits>

namespace ChartTemplateFile {

QStringList splitFields(QStringView line)
{
    QStringList fields;
    const qsizetype size = line.size();
    qsizetype i = 0;
    while (true) {
        QString field;
        // A quoted field: the loop copies characters up to the closing quote and turns each
        // doubled quote into one. An unclosed quote takes the rest of the line. Example: "a""b"
        // gives a"b.
        if (i < size && line[i] == u'"') {
            ++i;
            while (i < size) {
                if (line[i] == u'"') {
                    if (i + 1 < size && line[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        }
        // Unquoted text, and any text after a closing quote, is added up to the next comma, so
        // "a"x,b gives the fields ax and b.
        while (i < size && line[i] != u',')
            field += line[i++];
        fields.append(field);
        if (i >= size)
            break;
        ++i; // the comma; a comma at the very end starts one more, empty field
    }
    return fields;
}

namespace {

// A whole number in decimal; anything else, or one past the field's range, reads as 0.
template <typename Number> Number wholeNumber(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // Reading through qlonglong first lets a value outside Number's range be caught instead of
    // cut; for int32_t, 2147483648 reads as 0.
    if (!ok || value < std::numeric_limits<Number>::min() || value > std::numeric_limits<Number>::max())
        return 0;
    return Number(value);
}

ChartTemplate templateOf(const QStringList &fields, int hoursPerDay)
{
    ChartTemplate entry;
    entry.name = fields.at(0);
    entry.days = wholeNumber<int64_t>(fields.at(1));
    entry.color = wholeNumber<int32_t>(fields.at(2));
    // Fields past the third are optional; a line of exactly three fields keeps hours and minutes
    // at 0 and remarks empty.
    if (fields.size() > 3)
        entry.hours = wholeNumber<int32_t>(fields.at(3));
    if (fields.size() > 4)
        entry.minutes = wholeNumber<int32_t>(fields.at(4));
    if (fields.size() > 5)
        entry.remarks = fields.at(5);
    // The length uses the hours as read, before the carry below. With 8 hours per day, 1 day and
    // 10 hours keeps 1 + EncodeClockTime(10, 0, 0, 0) as the length, while days and hours become 2
    // and 2.
    entry.length = double(entry.days) + WorkingCalendar::EncodeClockTime(entry.hours, entry.minutes, 0, 0);
    // Example with hoursPerDay 8 and 19 hours: the days gain 2 and the hours become 3. A zero or
    // negative hoursPerDay leaves the hours as read.
    if (hoursPerDay > 0 && entry.hours >= hoursPerDay) {
        // Saturates rather than wraps for a day count at the very end of the range.
        if (__builtin_add_overflow(entry.days, entry.hours / hoursPerDay, &entry.days))
            entry.days = std::numeric_limits<int64_t>::max();
        entry.hours %= hoursPerDay;
    }
    return entry;
}

} // namespace

QList<ChartTemplate> read(QByteArrayView bytes, int hoursPerDay)
{
    const QString text = TextCodec::fromCp932(bytes);
    QList<ChartTemplate> templates;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = QStringView(text).sliced(start, end - start);
        // CR LF, a lone CR or a lone LF end a line.
        start = end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
        if (line.isEmpty())
            continue;
        const QStringList fields = splitFields(line);
        // templateOf reads fields 0 to 2 without checking, so lines of one or two fields are
        // skipped here.
        if (fields.size() < 3)
            continue;
        templates.append(templateOf(fields, hoursPerDay));
    }
    return templates;
}

QList<ChartTemplate> load(const QString &path, int hoursPerDay)
{
    const std::optional<QByteArray> bytes = InputFile::read(path, InputFile::Kind::ChartTemplates);
    return bytes ? read(*bytes, hoursPerDay) : QList<ChartTemplate>();
}

QString lineOf(const ChartTemplate &entry)
{
    // Each field is wrapped in quotes with every inner quote doubled, so the name a"b becomes
    // "a""b", which splitFields reads back as a"b.
    const auto quoted = [](const QString &field) {
        return QLatin1Char('"') + QString(field).replace(QLatin1String("\""), QLatin1String("\"\"")) +
               QLatin1Char('"');
    };
    return QStringList{quoted(entry.name),
                       quoted(QString::number(entry.days)),
                       quoted(QString::number(entry.color)),
                       quoted(QString::number(entry.hours)),
                       quoted(QString::number(entry.minutes)),
                       quoted(entry.remarks)}
        .join(QLatin1Char(','));
}

QByteArray write(const QList<ChartTemplate> &templates)
{
    QString text;
    for (const ChartTemplate &entry : templates)
        text += lineOf(entry) + QLatin1String("\r\n");
    return TextCodec::toCp932(text);
}

bool save(const QString &path, const QList<ChartTemplate> &templates)
{
    return WriteFileAtomically(path, write(templates));
}

} // namespace ChartTemplateFile
