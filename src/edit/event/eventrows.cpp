/*
 * Converts events to and from the text rows of the event list grid, and supplies the choices its
 * dialogs offer. A row comes from an event (EventListRowOf) or starts empty, and
 * FillEventRowDefaults fills its blank cells once a date is typed. FirstInvalidEventRow must
 * accept the rows before EventsOfRows builds the owned events for an item. Both parse dates
 * through ParseEventListDate. The line cell is one-based text while TEvent::line is zero-based,
 * and the position cell holds the EventPositions text whose index the event stores.
 */
#include "edit/event/eventrows.h"

#include "model/datetime.h"
#include "platform/colorvalue.h"
#include "platform/fontsizes.h"
#include "settings/settings.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

QStringList EventMarkers()
{
    return {QStringLiteral("△"), QStringLiteral("▲"),  QStringLiteral("▽"), QStringLiteral("▼"),
            QStringLiteral("○"), QStringLiteral("◎"),  QStringLiteral("●"), QStringLiteral("□"),
            QStringLiteral("■"), QStringLiteral("◇"),  QStringLiteral("◆"), QStringLiteral("♯"),
            QStringLiteral("※"), QStringLiteral("＊"), QStringLiteral("☆"), QStringLiteral("★"),
            QStringLiteral("　")};
}

QStringList EventPositions()
{
    return {QStringLiteral("上"), QStringLiteral("中"), QStringLiteral("下")};
}

QStringList EventFontSizes()
{
    return FontSizeChoices();
}

QStringList DistinctEventNames(const Schedule &schedule)
{
    QStringList names;
    for (const auto &item : schedule.itemlist)
        for (const auto &event : item->eventlist)
            if (!event->eventname.isEmpty() && !names.contains(event->eventname))
                names << event->eventname;
    return names;
}

std::optional<double> ParseEventListDate(const QString &text)
{
    QString normal = text.trimmed();
    // Only a trailing "日" is dropped, so one anywhere else survives and makes the pattern fail;
    // "年" and "月" become slashes so that kanji-separated and slash-separated text reach the same
    // form.
    if (normal.endsWith(QStringLiteral("日")))
        normal.chop(1);
    normal.replace(QStringLiteral("年"), QStringLiteral("/"))
        .replace(QStringLiteral("月"), QStringLiteral("/"));
    // The year takes one to four digits and the month and day one or two, so zero padding is
    // optional. The pattern is static so it is compiled only once.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})/(\\d{1,2})/(\\d{1,2})$"));
    const QRegularExpressionMatch match = pattern.match(normal);
    if (!match.hasMatch())
        return std::nullopt;
    // The text can have the right shape and still name no day: QDate rejects month 13, day 31 of a
    // 30-day month and year 0, which all give no value.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    return DateTime::fromDate(date);
}

EventListRow EventListRowOf(const TEvent &event)
{
    EventListRow row;
    // The date is always shown zero-padded, whatever form it was typed in.
    row.date = DateTime::toDate(event.eventdate).toString(QStringLiteral("yyyy/MM/dd"));
    row.marker = event.marker;
    row.name = event.eventname;
    row.fontName = event.font.name;
    row.size = QString::number(event.font.size);
    row.color = event.font.color;
    row.line = QString::number(event.line + 1);
    // A stored position outside 0..2 shows as the first choice rather than as an empty cell.
    row.position = EventPositions().value(event.position, EventPositions().first());
    row.strikeout = event.strikeout ? QStringLiteral("1") : QStringLiteral("0");
    row.completed = event.endflg ? QStringLiteral("1") : QStringLiteral("0");
    return row;
}

EventListRow EmptyEventListRow(const Settings &settings)
{
    // Only the colour is set. Every text cell stays empty so that FillEventRowDefaults can tell
    // which cells the user has not touched yet.
    EventListRow row;
    row.color = settings.EventFontColor;
    return row;
}

void FillEventRowDefaults(EventListRow &row, const Settings &settings)
{
    // A cell takes the value only while it is empty, so calling this again never overwrites what
    // the user typed.
    const auto fill = [](QString &cell, const QString &value) {
        if (cell.isEmpty())
            cell = value;
    };
    fill(row.marker, settings.EventDefMarker);
    fill(row.fontName, settings.EventFontName);
    fill(row.size, QString::number(settings.EventSize));
    // The colour is a number rather than text, so an unset colour is recognised by kNone instead
    // of by emptiness.
    if (row.color == ColorValue::kNone)
        row.color = settings.EventFontColor;
    fill(row.line, QStringLiteral("1"));
    // A default position outside the three choices falls back to the first choice.
    fill(row.position, EventPositions().value(settings.EventDefPosition, EventPositions().first()));
    fill(row.completed, QStringLiteral("0"));
}

int FirstInvalidEventRow(const QList<EventListRow> &rows)
{
    for (int r = 0; r < rows.size(); ++r)
        if (!rows[r].date.trimmed().isEmpty() && !ParseEventListDate(rows[r].date))
            return r;
    return -1;
}

OwnedList<TEvent> EventsOfRows(const QList<EventListRow> &rows, TItem &item)
{
    OwnedList<TEvent> events;
    for (const EventListRow &row : rows) {
        const std::optional<double> date = ParseEventListDate(row.date);
        // Rows without a parsable date, blank ones included, produce no event.
        if (!date)
            continue;
        auto event = std::make_unique<TEvent>();
        event->item = &item;
        event->eventdate = *date;
        event->marker = row.marker;
        event->eventname = row.name;
        event->font.name = row.fontName;
        // toInt gives 0 for size text that is no number.
        event->font.size = row.size.toInt();
        event->font.color = row.color;
        event->line = std::max(row.line.toInt() - 1, 0);
        // indexOf gives -1 for text that is not one of the choices, and max turns that into
        // position 0.
        event->position = uint8_t(std::max<qsizetype>(EventPositions().indexOf(row.position), 0));
        event->strikeout = row.strikeout == QLatin1String("1");
        event->endflg = row.completed == QLatin1String("1");
        events.push_back(std::move(event));
    }
    // Comparing the floors orders events by whole day and ignores any fractional part. stable_sort
    // keeps rows of the same day in grid order.
    std::stable_sort(events.begin(), events.end(), [](const auto &a, const auto &b) {
        return std::floor(a->eventdate) < std::floor(b->eventdate);
    });
    return events;
}
