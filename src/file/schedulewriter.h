#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class EditLock;
class Schedule;
class TItem;
class WorkingCalendar;
struct Settings;

// How a schedule is written: the values that come from the settings and from the view, the
// question asked before characters would be lost, and the edit-mode lock to move to the new file.
struct ScheduleWriteOptions
{
    // The settings value `EncodingStrSet`, written in the declaration. "UTF-8" writes UTF-8 (no
    // byte-order mark); "Shift_JIS" and other names write CP932. The choice is the one the reader
    // makes from the declaration (see isUtf8), so bytes and declaration always agree. Empty means
    // "Shift_JIS".
    QString encoding = QStringLiteral("Shift_JIS");
    // The settings value `XSL`, written as the style sheet's address. A value that would break the
    // file's line structure is not written (see StyleSheetHref).
    QString xsl;
    // The program folder (ending in a separator), for the default style sheet name.
    QString programFolder;
    // Whether the item panel shows the sub-item header columns (decides how many `itemColText`
    // titles are written). Without a value: shown when any item shows its sub-item cells, as after
    // a load.
    std::optional<bool> subItemColumnsShown;
    // Asked with LossyShiftJisQuestion() when a Shift_JIS save would replace characters CP932
    // cannot hold by "?": true saves with them replaced, false cancels the save. Without a
    // callback such a save is cancelled, so no text is ever lost silently.
    std::function<bool(const QString &question)> confirmLossyShiftJis;
    // The edit-mode lock of the document, or null. WriteSchedule releases it before the file is
    // replaced and takes it again afterwards on every exit path: on the written file after a
    // successful save (the document is then in edit mode on it), otherwise on the file it held.
    EditLock *editLock = nullptr;
    // How many characters of the text are built before they are encoded, on a second thread while
    // the next piece is built. Any value gives the same bytes; tests make it small.
    qsizetype pieceCharacters = 1 << 18;

    // The encoding, style sheet and program folder from the settings.
    static ScheduleWriteOptions fromSettings(const Settings &settings, const QString &programFolder);
};

struct ScheduleWriteResult
{
    enum class Status {
        Saved,
        NothingToSave, // no visible item: warning, nothing written
        Cancelled,     // the lossy Shift_JIS question was answered No: nothing written, no message
        WriteFailed,   // error: the previous file is left whole
    };
    enum class MessageKind { None, Warning, Error };

    Status status = Status::Saved;
    MessageKind kind = MessageKind::None;
    QString message; // the text the caller shows in a box of `kind`; empty when nothing to show
    QString reason;  // of a failed write: the system's reason (or that the path is no regular file)

    bool saved() const { return status == Status::Saved; }
};

// Writes `schedule` to `fileName` in the schedule XML format, replacing the file atomically: a
// failed write leaves the previous file whole.
//
// As the save requires, the hidden items are stored after the visible ones (they are appended to
// `itemlist` for the write and split off again afterwards, whatever the outcome), links between
// charts are made two-way (a link to a chart that no longer exists is set to 0), and the blank
// lines of item, sub-item cell and memo texts are normalised in the records. The working hours
// come from `calendar`.
//
// The caller shows the result's message, and afterwards rebuilds the view caches (progress-line
// anchors, layout); on success it also clears the modified flag and updates the recent files and
// the mode. Nothing here asks the user anything except through `options.confirmLossyShiftJis`.
ScheduleWriteResult WriteSchedule(Schedule &schedule, const WorkingCalendar &calendar,
                                  const QString &fileName, const ScheduleWriteOptions &options);

// The bytes WriteSchedule writes, built in memory with the same preparation of the records.
// `lossy` (when given) tells whether Shift_JIS had to replace characters by "?". No question is
// asked. Empty when the schedule has no visible item.
QByteArray BuildScheduleBytes(Schedule &schedule, const WorkingCalendar &calendar,
                              const ScheduleWriteOptions &options, bool *lossy = nullptr);

// Chart ids of items written into another file: every `idno` grows by `offset`; a link is written
// (grown by `offset` too) only when its id is in `kept`.
struct ChartIdRemap
{
    int32_t offset = 0;
    QSet<int32_t> kept;
};

// The pieces of the file text (not encoded) for appending items to another file, exactly as
// WriteSchedule writes them but without its preparation of the records: the text from the
// declaration to the opening of `itemlist` (lines ending in CR LF), and one `item` element of
// `schedule` (its texts are normalised in the record, as a save does).
QString ScheduleHeadText(Schedule &schedule, const WorkingCalendar &calendar, const ScheduleWriteOptions &options);
QString ScheduleItemText(TItem &item, Schedule &schedule, const WorkingCalendar &calendar,
                         const ScheduleWriteOptions &options, const ChartIdRemap &remap);

namespace ScheduleWriter {

inline const QString kNothingToSave = QStringLiteral("保存する項目がありません。");
inline const QString kCannotWrite = QStringLiteral("このファイル、またはフォルダに書き込みできません。");

// The question asked before a Shift_JIS save that would lose characters.
QString LossyShiftJisQuestion();

// True when `encoding` (the `EncodingStrSet` value) selects UTF-8: its declared name contains
// "UTF-8" and not "Shift_JIS", the reader's own test of the declaration.
bool isUtf8(const QString &encoding);
// The encoding name for the declaration: "Shift_JIS" when empty, or when the value holds a
// character that would break the declaration line ('"', '<', '>' or a control character).
QString DeclaredEncoding(const QString &encoding);
// The style sheet address written on line 2. A value holding '"', '<', '>' or a control
// character would end the attribute or split the line (a "<" or ">" becomes a tag of its own when
// the file is read, and the root element must be the third line), so such a value is replaced by
// the default `programFolder` + "Kelvaro2.xsl", or by "Kelvaro2.xsl" alone when the program
// folder itself holds such a character.
QString StyleSheetHref(const QString &xsl, const QString &programFolder);

// Blank-line normalisation of item, cell and memo texts: every line but the last that is empty or
// a single half-width blank becomes a full-width blank "　"; every line, the last included, ends
// with CR LF. An empty text stays empty.
QString NormaliseBlankLines(const QString &text);
// What the reader gives back for a text written as `normalised`: its lines that hold more than
// half-width blanks, joined by CR LF (no break after the last). The writer leaves this in the
// record, so that the document holds what its file holds.
QString TextAsRead(const QString &normalised);

// Value formats.
// F: up to 15 significant digits, "." as the decimal point, exponent only for very large or very
// small values; more digits when 15 would not read back to the same double. Non-finite values
// (never valid in a schedule) are written as 0 so that the file stays readable.
QString FormatFloat(long double value);
// Two decimals, no thousands separators.
QString FormatFixed2(long double value);
// `fukamax` (value x 10000) as "##0.00" and "##0", rounded half away from zero.
QString FormatFukamax2(int64_t fukamax);
QString FormatFukamax(int64_t fukamax);

} // namespace ScheduleWriter
