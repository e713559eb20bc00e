#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// One frequently used chart shape of the chart template list.
struct ChartTemplate
{
    QString name; // the chart text to use
    QString remarks;
    int64_t days = 0; // whole days, after the hours past a working day were carried into them
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t color = 0;
    // The length, days + EncodeClockTime(hours, minutes, 0, 0), taken from the values as they
    // stood in the file, before the carry.
    double length = 0;

    bool operator==(const ChartTemplate &) const = default;
};

// Reading of "ChartTemplate.ini" (in the data folder): one template per line, six comma-separated
// fields, each in double quotes: name, days, colour, hours, minutes, remarks. Lines are text of
// the ANSI code page (CP932).
namespace ChartTemplateFile {

inline const QString kFileName = QStringLiteral("ChartTemplate.ini");

// Splits one line as comma-separated text with double-quote quoting. A field that starts with a
// double quote runs to the next quote that is not doubled ("" stands for one quote inside it);
// anything between that closing quote and the next comma belongs to the field as well.
QStringList splitFields(QStringView line);

// The templates of the file's bytes. Empty lines and lines of fewer than 3 fields are skipped;
// days and colour that are not whole numbers read as 0, as do missing or unreadable hours and
// minutes. With `hoursPerDay` (the working hours per day) above 0, hours of a full working day
// or more are carried into the days.
QList<ChartTemplate> read(QByteArrayView bytes, int hoursPerDay);

// `read` of the file at `path`; a missing or unreadable file gives an empty list.
QList<ChartTemplate> load(const QString &path, int hoursPerDay);

// One template as a line of the file, without the line end: every field quoted, a quote inside a
// field doubled so that `splitFields` gives the field back.
QString lineOf(const ChartTemplate &entry);

// The file's bytes for `templates` in order, each line ending CR LF.
QByteArray write(const QList<ChartTemplate> &templates);

// Writes `write(templates)` to `path`; false when the file cannot be written.
bool save(const QString &path, const QList<ChartTemplate> &templates);

} // namespace ChartTemplateFile
