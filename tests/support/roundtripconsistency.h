#pragma once

#include "file/schedulereader.h"
#include "file/schedulewriter.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/plaintext.h"
#include "model/records.h"
#include "settings/settings.h"
#include "support/recordsdump.h"

#include <QByteArrayView>
#include <QFile>
#include <QString>

// What the program holds, it saves and reads back: any schedule the reader accepts (damaged or
// not), once written, reads back to the same records ("--dump" without what the view places).
// Shared by the corpus replay test and the round-trip fuzz target.
namespace RoundTripConsistency {

namespace detail {

inline QString firstDifference(const QByteArray &held, const QByteArray &readBack)
{
    const QList<QByteArray> before = held.split('\n');
    const QList<QByteArray> after = readBack.split('\n');
    for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i) {
        if (before[i] != after[i]) {
            // The lines before name the field.
            QStringList context;
            for (qsizetype k = std::max<qsizetype>(0, i - 3); k < i; ++k)
                context << QString::fromUtf8(before[k].trimmed());
            return QStringLiteral("dump line %1 reads \"%2\" instead of \"%3\" (after %4)")
                .arg(i + 1)
                .arg(QString::fromUtf8(after[i].trimmed()), QString::fromUtf8(before[i].trimmed()),
                     context.join(QLatin1Char(' ')));
        }
    }
    return QStringLiteral("the dump has %1 lines instead of %2").arg(after.size()).arg(before.size());
}

// The code of the first control character of `text`, or -1.
inline int firstControl(QStringView text)
{
    for (QChar c : text)
        if (PlainText::isControl(c.unicode()))
            return c.unicode();
    return -1;
}

// The code of the first control character in the item's texts, or -1.
inline int controlInItem(const TItem &item)
{
    QStringList texts{item.text, item.font.name.text()};
    texts += item.filename.get();
    for (const auto &line : item.lines)
        for (const SubItemCell &cell : line->cells)
            texts << cell.text << cell.font.name.text();
    for (const auto &chart : item.chartlist) {
        texts << chart->text << chart->group.text() << chart->font.name.text() << chart->bikou.get()
              << chart->keyCode.get();
        texts += chart->filename.get();
    }
    for (const auto &event : item.eventlist)
        texts << event->marker << event->eventname << event->font.name.text();
    for (const QString &text : std::as_const(texts))
        if (const int code = firstControl(text); code >= 0)
            return code;
    return -1;
}

inline QString controlsIn(const Schedule &schedule)
{
    using PlainText::hasControls;
    for (const auto *list : {&schedule.itemlist, &schedule.hiddenItems})
        for (const auto &item : *list)
            if (const int code = controlInItem(*item); code >= 0)
                return QStringLiteral("the control character U+%1 in item %2")
                    .arg(code, 4, 16, QLatin1Char('0'))
                    .arg(item->index);
    for (const QString *text : {&schedule.title, &schedule.projectTantousha, &schedule.projectNaiyou,
                                &schedule.projectBikou, &schedule.printmidashi, &schedule.printkaishamei,
                                &schedule.printcomment, &schedule.fukagroupname})
        if (hasControls(*text))
            return QStringLiteral("a control character in the header");
    if (hasControls(schedule.itemColText.join(u'|')))
        return QStringLiteral("a control character in a column title");
    for (const GroupSlot &slot : schedule.groups)
        if (hasControls(slot.groupname))
            return QStringLiteral("a control character in a group name");
    for (const auto &memo : schedule.memolist)
        if (hasControls(memo->text) || hasControls(memo->font.name.text()))
            return QStringLiteral("a control character in a memo");
    return QString();
}

} // namespace detail

// Reads `bytes` as a schedule file; when the reader accepts it, writes it (in UTF-8, or in
// Shift_JIS when `shiftJis` is set and every character fits), reads the file back and compares.
// The first difference in words; empty when they agree or the reader refused the bytes.
inline QString problemRoundTrip(QByteArrayView bytes, bool shiftJis = false)
{
    const Settings settings;
    const double today = DateTime::fromDate(QDate(2024, 1, 15));
    Schedule held;
    held.InitNewSchedule(today);
    WorkingCalendar calendar;
    ScheduleReadObserver quiet;
    const ScheduleReadResult read = ReadScheduleData(bytes, held, calendar, settings, quiet);
    if (!read.loaded())
        return QString();
    if (const QString found = detail::controlsIn(held); !found.isEmpty())
        return QStringLiteral("read: ") + found;

    ScheduleWriteOptions options;
    options.encoding = QStringLiteral("UTF-8");
    if (shiftJis) {
        bool lossy = false;
        BuildScheduleBytes(held, calendar, ScheduleWriteOptions(), &lossy);
        if (!lossy)
            options.encoding = QStringLiteral("Shift_JIS");
    }
    const QByteArray saved = BuildScheduleBytes(held, calendar, options);
    if (saved.isEmpty())
        return QString();
    for (char c : saved)
        if (PlainText::isControl(char16_t(static_cast<unsigned char>(c))))
            return QStringLiteral("the save holds the control byte %1").arg(int(static_cast<unsigned char>(c)));

    Schedule again;
    again.InitNewSchedule(today);
    WorkingCalendar againCalendar;
    const ScheduleReadResult readBack = ReadScheduleData(saved, again, againCalendar, settings, quiet);
    if (!readBack.loaded() || readBack.damaged())
        return QStringLiteral("the save does not read back: %1").arg(readBack.message);
    // The version of the format the file was in is no value of the schedule (a save writes its
    // own), and neither is the counter of chart ids, which follows the ids in use and is not
    // written (the reader's fuzz target checks it stays above them).
    again.fileVersion = held.fileVersion;
    again.nextChartId = held.nextChartId;
    const QByteArray before = RecordsDump(held, calendar);
    const QByteArray after = RecordsDump(again, againCalendar);
    if (before == after)
        return QString();
    if (qEnvironmentVariableIsSet("KELVARO_ROUNDTRIP_DUMPS")) {
        // Both dumps, to compare whole when a difference needs looking into.
        const QString folder = qEnvironmentVariable("KELVARO_ROUNDTRIP_DUMPS");
        QFile held(folder + QStringLiteral("/held.json"));
        QFile read(folder + QStringLiteral("/read.json"));
        if (held.open(QIODevice::WriteOnly) && read.open(QIODevice::WriteOnly)) {
            held.write(before);
            read.write(after);
        }
    }
    return detail::firstDifference(before, after);
}

} // namespace RoundTripConsistency
