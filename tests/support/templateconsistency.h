#pragma once

#include "file/templatefile.h"
#include "platform/textcodec.h"

#include <QString>
#include <QStringList>

#include <cmath>

// What must hold of the chart templates read from any template file, whatever its bytes. Shared
// by the corpus replay test and the template fuzz target.
namespace TemplateConsistency {

namespace detail {

// One template as a line of the file: every field quoted, a quote inside doubled.
inline QString lineOf(const ChartTemplate &entry)
{
    return ChartTemplateFile::lineOf(entry);
}

} // namespace detail

// Reads `bytes` as a template file with `hoursPerDay` working hours and returns the first rule
// broken, in words; empty when all hold:
// - no more templates than lines;
// - hours are below a working day, lengths are finite numbers, no text holds a line break;
// - the templates written back as lines read again to the same names, remarks, days, hours,
//   minutes and colours.
inline QString problemReading(QByteArrayView bytes, int hoursPerDay)
{
    const QList<ChartTemplate> templates = ChartTemplateFile::read(bytes, hoursPerDay);
    if (templates.size() > bytes.count('\n') + bytes.count('\r') + 1)
        return QStringLiteral("%1 templates from %2 bytes").arg(templates.size()).arg(bytes.size());
    QString rewritten;
    for (const ChartTemplate &entry : templates) {
        if (hoursPerDay > 0 && entry.hours >= hoursPerDay)
            return QStringLiteral("template %1 keeps %2 hours").arg(entry.name).arg(entry.hours);
        if (!std::isfinite(entry.length))
            return QStringLiteral("template %1 has no length").arg(entry.name);
        for (const QString *text : {&entry.name, &entry.remarks}) {
            if (text->contains(QLatin1Char('\r')) || text->contains(QLatin1Char('\n')))
                return QStringLiteral("template text with a line break");
        }
        rewritten += detail::lineOf(entry) + QLatin1String("\r\n");
    }

    // Only what the code page can hold goes back through the file; a name or remark with other
    // characters (decoded replacement characters) is compared as written.
    const QList<ChartTemplate> again = ChartTemplateFile::read(TextCodec::toCp932(rewritten), hoursPerDay);
    if (again.size() != templates.size())
        return QStringLiteral("%1 templates read back as %2").arg(templates.size()).arg(again.size());
    for (qsizetype i = 0; i < templates.size(); ++i) {
        const ChartTemplate &a = templates[i];
        const ChartTemplate &b = again[i];
        if (a.days != b.days || a.hours != b.hours || a.minutes != b.minutes || a.color != b.color)
            return QStringLiteral("template %1 reads back with other numbers").arg(i + 1);
        if (TextCodec::fitsCp932(a.name) && a.name != b.name)
            return QStringLiteral("template %1 reads back with the name %2").arg(a.name, b.name);
        if (TextCodec::fitsCp932(a.remarks) && a.remarks != b.remarks)
            return QStringLiteral("template %1 reads back with the remarks %2").arg(a.name, b.remarks);
    }
    return QString();
}

} // namespace TemplateConsistency
