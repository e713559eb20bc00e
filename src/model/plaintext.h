#pragma once

#include <QString>
#include <QStringView>

class Schedule;
class TItem;

// Control characters never enter a record and are never written: a file's text must read back as
// it was saved, and a zero byte or another control code in a file stops or misleads its readers.
// Tab, CR and LF are text; every other code below U+0020, and U+007F, is a control character.
namespace PlainText {

constexpr bool isControl(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c == 0x7F;
}

bool hasControls(QStringView text);
// `text` without its control characters (the same string, not copied, when it has none).
QString withoutControls(const QString &text);
// Appends `text` without its control characters to `out`.
void appendWithoutControls(QString &out, QStringView text);

// Takes the control characters out of every text of an item: its own, its cells', its charts'
// and its events' texts, font names, file names and key codes. Fields without any are not
// touched (a line's shared cells stay shared). True when something was taken out.
bool removeControls(TItem &item);
// The same for the schedule's own texts (title, project information, print texts, group and
// column names) and its memos.
bool removeHeaderControls(Schedule &schedule);

} // namespace PlainText
