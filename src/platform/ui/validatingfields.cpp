/*
 * Implements the edit fields. ValidatingField keeps the last accepted text and a grey mixed shade,
 * and emits validate only when editing finished on a changed text; the owner answers with
 * acceptText or restoreText. IntegerField and DateTimeField convert between text and value and set
 * their text through showAccepted, so a value put in by code never asks for a check. Day numbers
 * hold whole days since 1899-12-30 and the time of day as the fraction.
 */
#include "validatingfields.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// 1899-12-30 as a Julian day: day numbers count from there.
constexpr qint64 kEpochJulianDay = 2415019;
// 24 × 60 × 60 × 1000; turns the day fraction into milliseconds.
constexpr qint64 kMsPerDay = 86400000;

} // namespace

// ValidatingField ------------------------------------------------------------------------------

ValidatingField::ValidatingField(QWidget *parent) : QLineEdit(parent)
{
    // editingFinished comes on Enter or on losing focus; validatePending drops it when nothing
    // changed, so leaving an untouched field asks nothing.
    connect(this, &QLineEdit::editingFinished, this, &ValidatingField::validatePending);
    // textEdited comes only from typing, not from setText, so the grey goes only once the user
    // enters a value of their own.
    connect(this, &QLineEdit::textEdited, this, [this] { setMixed(false); });
}

void ValidatingField::setMixed(bool mixed)
{
    if (mixed == m_mixed)
        return;
    m_mixed = mixed;
    if (mixed) {
        QPalette shade = palette();
        shade.setColor(QPalette::Base, mixedColor());
        setPalette(shade);
    } else {
        // A default-constructed palette drops the grey shade.
        setPalette(QPalette());
    }
}

void ValidatingField::clearValue()
{
    showAccepted(QString());
}

void ValidatingField::validatePending()
{
    if (text() != m_acceptedText)
        emit validate();
}

void ValidatingField::acceptText()
{
    m_acceptedText = text();
}

void ValidatingField::restoreText()
{
    setText(m_acceptedText);
}

void ValidatingField::showAccepted(const QString &text)
{
    setText(text);
    m_acceptedText = text;
}

// IntegerField ---------------------------------------------------------------------------------

IntegerField::IntegerField(int maxDigits, bool grouped, QWidget *parent)
    : ValidatingField(parent), m_grouped(grouped)
{
    // Room for the digits, a sign and the group separators.
    setMaxLength(maxDigits + 1 + (grouped ? maxDigits / 3 : 0));
    setAlignment(Qt::AlignRight);
}

std::optional<int> IntegerField::value() const
{
    QString digits = text().trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    // Commas are dropped wherever they stand, so "1,2,3" reads as 123; toInt then refuses any
    // other character and numbers beyond int range.
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const int number = digits.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

bool IntegerField::isValid() const
{
    return isBlank() || value().has_value();
}

void IntegerField::setValue(std::optional<int> value)
{
    showAccepted(value ? format(*value, m_grouped) : QString());
}

QString IntegerField::format(int value, bool grouped)
{
    if (!grouped)
        return QString::number(value);
    // Widened before abs so that the most negative int has a positive counterpart. Example:
    // -1234567 gives "1234567", commas go in at 4 and then at 1, giving "1,234,567", and the
    // result is "-1,234,567".
    QString digits = QString::number(std::abs(qint64(value)));
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

// DateTimeField --------------------------------------------------------------------------------

DateTimeField::DateTimeField(QWidget *parent) : ValidatingField(parent) {}

std::optional<double> DateTimeField::value() const
{
    // A blank field gives 0, the day number that format shows as blank.
    if (isBlank())
        return 0.0;
    // The value set from a record keeps its seconds while its text stands.
    if (text() == format(m_value))
        return m_value;
    return parse(text());
}

void DateTimeField::setValue(double dayNumber)
{
    m_value = dayNumber;
    showAccepted(format(dayNumber));
}

QString DateTimeField::format(double dayNumber)
{
    if (dayNumber == 0)
        return QString();
    const QDate date = QDate::fromJulianDay(qint64(std::trunc(dayNumber)) + kEpochJulianDay);
    // Example: 0.75 is 1899-12-30 with 64,800,000 ms, i.e. 1080 minutes, shown as 18時00分; the fabs
    // keeps the time positive for days before the epoch.
    const qint64 ms = std::llround(std::fabs(dayNumber - std::trunc(dayNumber)) * kMsPerDay);
    // A fraction that rounds to a whole day would give 24:00; the cap keeps it at 23:59.
    const qint64 minutes = std::min<qint64>(ms, kMsPerDay - 1) / 60000;
    return QStringLiteral("%1年%2月%3日 %4時%5分")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<double> DateTimeField::parse(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{1,4})\s*[年/]\s*(\d{1,2})\s*[月/]\s*(\d{1,2})\s*日?\s*(?:(\d{1,2})\s*[時:]\s*(\d{1,2})\s*分?)?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // QDate is invalid for impossible dates, so "2024/2/30" returns no value; the pattern takes
    // hour and minute only together.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const int hour = match.captured(4).isEmpty() ? 0 : match.captured(4).toInt();
    const int minute = match.captured(5).isEmpty() ? 0 : match.captured(5).toInt();
    if (!date.isValid() || hour > 23 || minute > 59)
        return std::nullopt;
    // Example: "1899/12/31 12:00" is day 1 plus 720 / 1440, i.e. 1.5.
    return double(date.toJulianDay() - kEpochJulianDay) + (hour * 60 + minute) / 1440.0;
}
