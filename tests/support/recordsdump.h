#pragma once

#include "file/batchcommands.h"
#include "file/schedulereader.h"
#include "model/datetime.h"
#include "platform/clock.h"

#include <QJsonArray>
#include <QJsonDocument>

// The schedule as the "--dump" serialiser prints it, without what the view places for the window
// it draws in: item tops and memo lefts (the memo's own place is its `position`).
inline QByteArray RecordsDump(const Schedule &schedule, const WorkingCalendar &calendar)
{
    QJsonObject dump = BatchCommands::DumpSchedule(schedule, calendar);
    for (const QString &list : {QStringLiteral("itemlist"), QStringLiteral("hiddenItems")}) {
        QJsonArray items = dump.value(list).toArray();
        for (auto item : items) {
            QJsonObject object = item.toObject();
            object.remove(QStringLiteral("top"));
            item = object;
        }
        dump.insert(list, items);
    }
    QJsonArray memos = dump.value(QStringLiteral("memolist")).toArray();
    for (auto memo : memos) {
        QJsonObject object = memo.toObject();
        object.remove(QStringLiteral("left"));
        memo = object;
    }
    dump.insert(QStringLiteral("memolist"), memos);
    return QJsonDocument(dump).toJson();
}

// Reads `path` the way the document opens a file: into a new schedule of today.
inline bool ReadAsOpened(const QString &path, Schedule &schedule, WorkingCalendar &calendar, const Settings &settings)
{
    schedule.InitNewSchedule(DateTime::fromDate(Clock::today()));
    ScheduleReadObserver quiet;
    return ReadSchedule(path, schedule, calendar, settings, quiet).loaded();
}
