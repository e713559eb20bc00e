/*
 * Reads, edits and writes INI text while keeping the file's lines as they were. parse splits the
 * bytes into a preamble and sections of lines; each line keeps its raw text, and key lines also
 * keep their trimmed key and value. toBytes joins the raw texts back with CRLF, so untouched
 * lines, comments and blank lines round-trip unchanged. setValue rewrites only the text of the
 * line it changes. Section and key lookups ignore case and take the first match. Typed readers
 * accept decimal or hex integers, and text is wrapped in halfwidth corner brackets on write and
 * unwrapped from brackets or quotes on read.
 */
#include "inifile.h"

#include "platform/atomicfile.h"
#include "platform/inputfile.h"
#include "platform/textcodec.h"


namespace {

const QChar kOpenBracket(0xFF62);  // "｢", CP932 0xA2
const QChar kCloseBracket(0xFF63); // "｣", CP932 0xA3
const QChar kQuote('"');
// Marks a file written in UTF-8 (one that holds characters Shift_JIS lacks).
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only blanks and tabs are trimmed: an ideographic space at either end belongs to the value.
QString trimBlanks(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start).toString();
}

// Each line of the file holds one entry, so a value must not contain a line break.
QString withoutLineBreaks(QString text)
{
    // CRLF is replaced before lone CR and LF, so one Windows line break becomes a single space,
    // not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool sameName(const QString &a, const QString &b)
{
    // Section and key names match without regard to case.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Clears everything first, so parsing empty bytes leaves an empty file. A leading UTF-8 mark
// selects UTF-8 for the rest of the bytes; any other input is read as CP932.
void IniFile::parse(QByteArrayView bytes)
{
    m_preamble.clear();
    m_sections.clear();

    const QString text =
        bytes.startsWith(kUtf8Mark) ? TextCodec::fromUtf8(bytes.sliced(3)) : TextCodec::fromCp932(bytes);
    QStringList lines;
    qsizetype start = 0;
    // Splits at CR, LF or CRLF, with CRLF counting as one break. For example, "a\r\nb\n" gives the
    // lines "a" and "b": a last line without a break is kept, and a trailing break adds no empty
    // line.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));

    for (const QString &raw : std::as_const(lines)) {
        const QString trimmed = trimBlanks(raw);
        // A line whose trimmed text starts with [ and contains ] opens a section. Its name is the
        // trimmed text up to the first ], anything after that is ignored, and the raw line is kept
        // as the header. Repeated names become separate sections, but lookups reach only the
        // first.
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
            Section section;
            section.name = trimBlanks(QStringView(trimmed).mid(1, trimmed.indexOf(QLatin1Char(']')) - 1));
            section.header = raw;
            m_sections.push_back(std::move(section));
            continue;
        }
        Line line;
        line.text = raw;
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        // Comments starting with ; and lines without = past the first character stay as plain
        // text. For example, "  Width = 800 " gives the key "Width" and the value "800".
        if (!trimmed.startsWith(QLatin1Char(';')) && equals > 0) {
            line.key = trimBlanks(QStringView(trimmed).left(equals));
            line.value = trimBlanks(QStringView(trimmed).mid(equals + 1));
            line.isKey = !line.key.isEmpty();
        }
        (m_sections.empty() ? m_preamble : m_sections.back().lines).push_back(std::move(line));
    }
}

// Every line, including the last, ends with CRLF.
QByteArray IniFile::toBytes() const
{
    QString text;
    const auto appendLine = [&text](const QString &line) {
        text += line;
        text += QLatin1String("\r\n");
    };
    for (const Line &line : m_preamble)
        appendLine(line.text);
    for (const Section &section : m_sections) {
        appendLine(section.header);
        for (const Line &line : section.lines)
            appendLine(line.text);
    }
    bool lossy = false;
    // CP932 is tried first; UTF-8 is used only when some character would be lost.
    const QByteArray cp932 = TextCodec::toCp932(text, &lossy);
    if (!lossy)
        return cp932;
    // A value Shift_JIS cannot hold (a file name with "😀" or "𠮷") would come back as "?": the
    // whole file goes to UTF-8 behind a byte-order mark instead.
    return QByteArray(kUtf8Mark) + TextCodec::toUtf8(text);
}

bool IniFile::load(const QString &path, QString *errorString)
{
    // On a read failure the object is cleared by parsing empty bytes, and false is returned;
    // errorString goes to InputFile::read.
    const std::optional<QByteArray> bytes = InputFile::read(path, InputFile::Kind::Settings, errorString);
    parse(bytes ? QByteArrayView(*bytes) : QByteArrayView());
    return bytes.has_value();
}

bool IniFile::save(const QString &path, QString *errorString) const
{
    return WriteFileAtomically(path, toBytes(), errorString);
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    for (const Section &section : m_sections)
        names.append(section.name);
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList result;
    if (const Section *found = findSection(section)) {
        for (const Line &line : found->lines) {
            if (line.isKey)
                result.append(line.key);
        }
    }
    return result;
}

bool IniFile::hasSection(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return value(section, key).has_value();
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const Section *found = findSection(section);
    if (!found)
        return std::nullopt;
    const Line *line = findKey(*found, key);
    if (!line)
        return std::nullopt;
    return line->value;
}

// A missing section is appended at the end, with a header built from the given name. An existing
// key keeps its position and its stored spelling, because the text is rebuilt from line->key; the
// rebuilt text drops any spacing around the old = sign.
void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Section *found = findSection(section);
    if (!found) {
        Section added;
        added.name = section;
        added.header = QLatin1Char('[') + section + QLatin1Char(']');
        m_sections.push_back(std::move(added));
        found = &m_sections.back();
    }
    Line *line = findKey(*found, key);
    if (!line) {
        // A new key goes after the last key of its section, ahead of any blank lines that
        // separate it from the next section.
        auto position = found->lines.end();
        // For example, with the lines a=1, b=2 and two blank lines, position steps back past both
        // blank lines, so the new key becomes the third line, just before them.
        while (position != found->lines.begin() && trimBlanks((position - 1)->text).isEmpty())
            --position;
        Line added;
        added.key = key;
        added.isKey = true;
        line = &*found->lines.insert(position, std::move(added));
    }
    // The value is put on one line and trimmed, so leading and trailing blanks are not kept unless
    // they are wrapped, as encodeText does.
    line->value = trimBlanks(withoutLineBreaks(value));
    line->text = line->key + QLatin1Char('=') + line->value;
}

void IniFile::removeKey(const QString &section, const QString &key)
{
    Section *found = findSection(section);
    if (!found)
        return;
    // Removes every key line of that name in the first matching section, not only the first such
    // line.
    std::erase_if(found->lines, [&key](const Line &line) { return line.isKey && sameName(line.key, key); });
}

// Any nonzero integer reads as true; text that is not an integer gives the default, not false.
bool IniFile::readFlag(const QString &section, const QString &key, bool defaultValue) const
{
    const std::optional<QString> stored = value(section, key);
    if (!stored)
        return defaultValue;
    const std::optional<int32_t> number = parseInteger(*stored);
    return number ? *number != 0 : defaultValue;
}

int32_t IniFile::readInteger(const QString &section, const QString &key, int32_t defaultValue) const
{
    const std::optional<QString> stored = value(section, key);
    if (!stored)
        return defaultValue;
    return parseInteger(*stored).value_or(defaultValue);
}

QString IniFile::readText(const QString &section, const QString &key, const QString &defaultValue) const
{
    const std::optional<QString> stored = value(section, key);
    return stored ? decodeText(*stored) : defaultValue;
}

void IniFile::writeFlag(const QString &section, const QString &key, bool value)
{
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeInteger(const QString &section, const QString &key, int32_t value)
{
    setValue(section, key, QString::number(value));
}

void IniFile::writeText(const QString &section, const QString &key, const QString &value)
{
    setValue(section, key, encodeText(value));
}

// After trimming whitespace, accepts an optional sign, then decimal digits or hex digits after a $
// or 0x prefix. Length is capped at 8 hex or 10 decimal digits before conversion, so the 64-bit
// magnitude cannot overflow.
std::optional<int32_t> IniFile::parseInteger(QStringView text)
{
    QStringView rest = QStringView(text).trimmed();
    bool negative = false;
    if (rest.startsWith(QLatin1Char('+')) || rest.startsWith(QLatin1Char('-'))) {
        negative = rest.front() == QLatin1Char('-');
        rest = rest.mid(1);
    }
    int base = 10;
    if (rest.startsWith(QLatin1Char('$'))) {
        base = 16;
        rest = rest.mid(1);
    } else if (rest.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        rest = rest.mid(2);
    }
    if (rest.isEmpty() || rest.size() > (base == 16 ? 8 : 10))
        return std::nullopt;

    uint64_t magnitude = 0;
    for (const QChar c : rest) {
        // Only ASCII digits count; any other character, including non-ASCII digits and letters
        // past f, rejects the whole text.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                          : base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')
                              ? c.toLower().unicode() - 'a' + 10
                              : -1;
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
    }

    // Hex keeps the low 32 bits as two's complement, so "$80000000" gives INT32_MIN. A minus sign
    // negates those bits: "-$1" gives 0 - 1 = 0xFFFFFFFF, which is -1.
    if (base == 16) {
        // Eight hex digits name the 32 bits directly: "$FFFFFFFF" is -1 as a colour.
        const auto bits = static_cast<uint32_t>(magnitude);
        const auto value = static_cast<int32_t>(bits);
        return negative ? static_cast<int32_t>(0u - bits) : value;
    }
    // A decimal value must fit int32: "-2147483648" passes, while "2147483648" gives nullopt.
    const int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// A two-character value is empty only when it is an empty bracket or quote pair; otherwise it is
// returned unchanged. Longer values lose one matching outer pair: "｢abc｣" gives abc, while a value
// that opens with ｢ and closes with a quote stays unchanged. Single characters are returned as
// they are.
QString IniFile::decodeText(const QString &stored)
{
    if (stored.size() == 2) {
        if ((stored[0] == kOpenBracket && stored[1] == kCloseBracket) ||
            (stored[0] == kQuote && stored[1] == kQuote))
            return QString();
        return stored;
    }
    if (stored.size() > 2 && ((stored.front() == kOpenBracket && stored.back() == kCloseBracket) ||
                              (stored.front() == kQuote && stored.back() == kQuote))) {
        return stored.mid(1, stored.size() - 2);
    }
    return stored;
}

// Always wraps the value, so text with leading or trailing blanks survives setValue's trimming,
// and decodeText returns it unchanged.
QString IniFile::encodeText(const QString &text)
{
    return kOpenBracket + text + kCloseBracket;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &section : m_sections) {
        if (sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    // The non-const overloads reuse the const search and cast the constness away, so both
    // overloads find the same entry.
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

const IniFile::Line *IniFile::findKey(const Section &section, const QString &key)
{
    for (const Line &line : section.lines) {
        if (line.isKey && sameName(line.key, key))
            return &line;
    }
    return nullptr;
}

IniFile::Line *IniFile::findKey(Section &section, const QString &key)
{
    return const_cast<Line *>(findKey(std::as_const(section), key));
}
