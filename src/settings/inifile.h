#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// A Windows-style ini file held in memory: CP932 bytes with CR LF line ends at the file edge,
// sections and keys in file order, case-insensitive look-up, and every line the program does not
// know (comments, unknown keys and sections, stray text) written back as it was read. A file that
// holds a character CP932 lacks is written in UTF-8 behind a byte-order mark, and read so.
//
// Value encodings of the settings file:
// - flag: written 1 or 0, read as true for any non-zero integer;
// - integer and colour: written in signed decimal, read as decimal or hexadecimal with a "$" or
//   "0x" prefix;
// - text: written inside "｢" and "｣"; read with the bracket and double-quote rules of decodeText().
// A missing or unreadable value gives the caller's default.
class IniFile
{
public:
    IniFile() = default;

    // Replaces the content with the parsed bytes: UTF-8 after a byte-order mark, else CP932.
    void parse(QByteArrayView bytes);
    // The whole file, every line ended by CR LF: CP932 bytes, or UTF-8 with a byte-order mark
    // when some character has no CP932 form.
    QByteArray toBytes() const;

    // Reads `path`. A missing or unreadable file (a device, a FIFO or a file above the settings
    // cap included) leaves the content empty and returns false, with the reason in `errorString`.
    bool load(const QString &path, QString *errorString = nullptr);
    // Replaces `path` atomically; on failure the old file stays whole and `errorString` tells why.
    bool save(const QString &path, QString *errorString = nullptr) const;

    QStringList sectionNames() const;
    QStringList keys(const QString &section) const;
    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;

    // The value as stored, blanks around it removed; nothing when the key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;
    // Sets a value as stored. A new section is appended at the end of the file, a new key at the
    // end of its section. Line breaks in `value` become blanks so they cannot split the line.
    void setValue(const QString &section, const QString &key, const QString &value);
    void removeKey(const QString &section, const QString &key);

    bool readFlag(const QString &section, const QString &key, bool defaultValue) const;
    int32_t readInteger(const QString &section, const QString &key, int32_t defaultValue) const;
    int32_t readColor(const QString &section, const QString &key, int32_t defaultValue) const
    {
        return readInteger(section, key, defaultValue);
    }
    QString readText(const QString &section, const QString &key, const QString &defaultValue) const;

    void writeFlag(const QString &section, const QString &key, bool value);
    void writeInteger(const QString &section, const QString &key, int32_t value);
    void writeColor(const QString &section, const QString &key, int32_t value)
    {
        writeInteger(section, key, value);
    }
    void writeText(const QString &section, const QString &key, const QString &value);

    // Decimal, "$hex" or "0xhex" with an optional sign; hexadecimal up to 32 bits wraps to a signed
    // value (so "$FFFFFFFF" is -1). Anything else gives nothing.
    static std::optional<int32_t> parseInteger(QStringView text);
    // "｢｣" and two double quotes give the empty text; a longer value enclosed in "｢…｣" or in double
    // quotes loses the two enclosing characters; anything else is returned unchanged.
    static QString decodeText(const QString &stored);
    static QString encodeText(const QString &text);

private:
    struct Line
    {
        QString text; // the line as read; rebuilt for keys whose value was set
        QString key;  // empty for lines that hold no key
        QString value;
        bool isKey = false;
    };
    struct Section
    {
        QString name;
        QString header; // the header line as read
        std::vector<Line> lines;
    };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    static const Line *findKey(const Section &section, const QString &key);
    static Line *findKey(Section &section, const QString &key);

    std::vector<Line> m_preamble; // lines before the first section
    std::vector<Section> m_sections;
};
