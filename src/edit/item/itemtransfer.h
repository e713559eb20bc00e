#pragma once

#include <QList>
#include <QString>

#include <functional>

class Schedule;
class WorkingCalendar;
struct ScheduleWriteOptions;

// Moving or copying chosen items of the open schedule into another schedule file. The target is
// edited as the text the writer made: its closing tags and memo list are taken off, the items are
// appended with chart ids past the target's own, and the file is replaced atomically.
namespace ItemTransfer {

inline const QString kNothingChosen = QStringLiteral("項目が選択されていません");
inline const QString kNoFileName = QStringLiteral("ファイル名を指定ください");
inline const QString kWrongFileType = QStringLiteral("ファイルの種類が違います");
inline const QString kNoFolder = QStringLiteral("ディレクトリが見つかりません");
inline const QString kMoveQuestion = QStringLiteral("指定したファイルに項目を移動します。よろしいですか？");
inline const QString kCopyQuestion = QStringLiteral("指定したファイルに項目をコピーします。よろしいですか？");
inline const QString kCannotWrite = QStringLiteral("このファイル、またはフォルダに書き込みできません。");
// The open file would be replaced behind the document's back.
inline const QString kCurrentFile = QStringLiteral("現在開いているファイルには移動・コピーできません。");
// Another instance edits the target; its next save would drop the appended items.
inline const QString kTargetInUse = QStringLiteral("指定したファイルは他で使用中です。");
// The target is no schedule file this program can add items to (the reader's reason follows).
inline const QString kNotASchedule = QStringLiteral("指定したファイルはスケジュールのファイルとして読み込めないため、項目を移動・コピーできません。");

enum class Mode { Move, Copy };

struct Result
{
    enum class Status { Written, CurrentFile, InUse, NotASchedule, Cancelled, WriteFailed };
    Status status = Status::Written;
    QString message; // error text to show; empty when Written or Cancelled
    bool written() const { return status == Status::Written; }
};

// The target's name as the dialog checks it: empty, or the message of the first failed check
// (empty name, not "*.xml", folder missing). A name without a folder gets the current folder.
QString CheckTargetName(QString &fileName);

// Writes the items at `indices` (positions in `itemlist`, any order) into `target`. The open
// file `currentFile` is refused, and so is a target another instance holds, and a target the
// schedule reader does not read whole or that is not laid out as the writer lays a file out (its
// closing tags alone on their lines): such a file would no longer load once edited. The text
// to be written is read back before it replaces the target, and must hold the target's items and
// the new ones. With Move the items leave the schedule after a successful write (unlinked, memos
// passed on, `ReindexItems`); on any failure the schedule and both files are as they were.
Result TransferItems(Schedule &schedule, const WorkingCalendar &calendar, const ScheduleWriteOptions &options,
                     const QList<int> &indices, Mode mode, const QString &target, const QString &currentFile);

} // namespace ItemTransfer
