#pragma once

#include <QByteArray>
#include <QString>

class Schedule;
class WorkingCalendar;
struct Settings;

// What the reader reports while it runs. The main window shows the wait window "XML展開中．．．"
// and the message boxes; tests record the calls.
class ScheduleReadObserver
{
public:
    enum class MessageKind { Error, Confirmation };

    virtual ~ScheduleReadObserver() = default;

    // The wait window opens with a bar of `maximum` (the number of items times `step`) and moves
    // on by `step` for every item and every memo read; it closes when the reading ends, whatever
    // the outcome.
    virtual void progressStarted(int maximum, int step) { Q_UNUSED(maximum) Q_UNUSED(step) }
    virtual void progressAdvanced() {}
    virtual void progressFinished() {}

    // A failure the caller shows in a box of `kind` with exactly `text`.
    virtual void failed(MessageKind kind, const QString &text) { Q_UNUSED(kind) Q_UNUSED(text) }
};

struct ScheduleReadResult
{
    enum class Status {
        Loaded,          // at least one item was read; the document is ready
        WrongFileType,   // the name does not end in ".xml": "ファイルの種類が違います"
        BadData,         // the root is not the third value line: "データが正しくありません"
        NoItems,         // no item in the file: "項目を読み込めません。"; header values kept
        ConversionError, // a number or date could not be converted; what was read stays
        ReadError,       // the file could not be opened or read
    };

    // Where the schedule stops before its closing root: at a zero byte, which no text of the file
    // may hold, or at the end of the file. What was read up to there is kept (a record the damage
    // cuts through is left out) but the rest of the schedule is missing, so saving it over the
    // file would lose that rest.
    enum class Damage {
        None,
        ZeroByte, // a zero byte at `damageOffset`
        CutShort, // the file ends at `damageOffset` inside the schedule
    };

    Status status = Status::Loaded;
    Damage damage = Damage::None;
    // The byte offset in the file where the damage is.
    qsizetype damageOffset = 0;
    // The items read (visible and hidden), damaged or not.
    int itemsRead = 0;
    // The line of the file (counted from 1) where a conversion error stopped the reading; 0 when
    // the reading did not stop on a line.
    qsizetype stoppedAtLine = 0;
    // The first day shown: the file's `startdate`, or the schedule's own start when the file has
    // none or the setting `todayStart` is on.
    double initialViewDate = 0;
    // Whether the item panel shows the sub-item columns (some item shows its sub-item cells).
    bool subItemColumnsShown = false;
    // The failure text shown (empty on success).
    QString message;

    bool loaded() const { return status == Status::Loaded; }
    bool damaged() const { return damage != Damage::None; }
};

namespace ScheduleReader {

inline const QString kWrongFileType = QStringLiteral("ファイルの種類が違います");
inline const QString kBadData = QStringLiteral("データが正しくありません");
inline const QString kNoItems = QStringLiteral("項目を読み込めません。");
inline const QString kWaitCaption = QStringLiteral("XML展開中．．．");
// The step of the wait window's bar per item and memo.
constexpr int kProgressStep = 10;

// True when `fileName` matches "*.xml", ignoring case.
bool hasScheduleSuffix(const QString &fileName);

// The message for a damaged read of `fileName`: where the damage is and how many items were read.
// Empty when `result` is not damaged.
QString damageText(const QString &fileName, const ScheduleReadResult &result);

// The message for a read of `fileName` that failed: the file, the reason and, when the reading
// stopped on a line, its number ("ファイル … を読み込めませんでした。… (12 行目)").
QString failureText(const QString &fileName, const ScheduleReadResult &result);

} // namespace ScheduleReader

// Reads the schedule file `fileName` into `schedule`, which the caller has just reset with
// InitNewSchedule. The file's working hours go to `calendar`. Defaults of new records come from
// `settings`, as does `todayStart`. The mode the document opens in is the document's choice
// (`Document::ChooseOpenMode`), made before the old document is given up; the reader only reads.
//
// On success the schedule is complete: charts and events on lines their item lacks are dropped,
// dates, positions and load ratios follow the working calendar, hidden items are in
// `hiddenItems`, and chart ids are valid. The caller then lays the items out, rebuilds the view
// caches (hint texts, progress-line anchors), selects the first item, shows the result's message
// when there is one, and takes the result's mode. On any failure after the file was read the
// records read so far are left consistent in the same way.
ScheduleReadResult ReadSchedule(const QString &fileName, Schedule &schedule, WorkingCalendar &calendar,
                                const Settings &settings, ScheduleReadObserver &observer);

// The reading of file contents already in memory (a downloaded file, tests): no name check.
// Otherwise as ReadSchedule.
ScheduleReadResult ReadScheduleData(QByteArrayView bytes, Schedule &schedule, WorkingCalendar &calendar,
                                    const Settings &settings, ScheduleReadObserver &observer);
