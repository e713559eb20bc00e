#pragma once

#include "support/recordsdump.h"

// The document as an undo must leave it: the records dump without the counter of chart ids. The
// counter only grows: an undo keeps the numbers handed out meanwhile, so none is given twice.
inline QByteArray UndoDump(const Schedule &schedule, const WorkingCalendar &calendar)
{
    QJsonObject dump = QJsonDocument::fromJson(RecordsDump(schedule, calendar)).object();
    dump.remove(QStringLiteral("nextChartId"));
    return QJsonDocument(dump).toJson();
}
