#pragma once

#include <QColor>
#include <QLineEdit>

#include <optional>

// One-line edit fields that can be blank and check their text when it changed: on leaving the
// field, on Enter, or when the dialog asks for pending checks before it takes its input. The field
// remembers the last text it accepted, so a refused entry can be put back.
class ValidatingField : public QLineEdit
{
    Q_OBJECT
public:
    explicit ValidatingField(QWidget *parent = nullptr);

    // A value that differs between several records: shown blank on grey.
    static QColor mixedColor() { return QColor(0xE3, 0xE3, 0xE3); }
    void setMixed(bool mixed);
    bool isMixed() const { return m_mixed; }

    bool isBlank() const { return text().trimmed().isEmpty(); }
    void clearValue();

    // Emits `validate` when the text changed since it was last accepted.
    void validatePending();
    // The text now shown becomes the one to put back after a refused entry.
    void acceptText();
    // Puts the last accepted text back.
    void restoreText();
    QString acceptedText() const { return m_acceptedText; }

signals:
    // The user changed the text; the owner checks it and then accepts or restores it.
    void validate();

protected:
    // Shows `text` as accepted, without asking for a check.
    void showAccepted(const QString &text);

private:
    QString m_acceptedText;
    bool m_mixed = false;
};

// A whole number, optionally shown with thousands grouping ("###,##0"); a leading minus is taken so
// the owner can correct negative entries.
class IntegerField : public ValidatingField
{
    Q_OBJECT
public:
    IntegerField(int maxDigits, bool grouped, QWidget *parent = nullptr);

    // No value when blank or not a number.
    std::optional<int> value() const;
    // True when the text is blank or a number.
    bool isValid() const;
    void setValue(std::optional<int> value);
    void setValue(int value) { setValue(std::optional<int>(value)); }
    // The value, blank counted as 0.
    int valueOrZero() const { return value().value_or(0); }

    static QString format(int value, bool grouped);

private:
    bool m_grouped;
};

// A date-time shown as "yyyy年MM月dd日 hh時mm分" (also read as "yyyy/mm/dd hh:nn"), a day number
// from 1899-12-30; 0 is shown blank. A value set from a record keeps its seconds as long as the
// text is not changed.
class DateTimeField : public ValidatingField
{
    Q_OBJECT
public:
    explicit DateTimeField(QWidget *parent = nullptr);

    // 0 when blank; no value when the text is not a date-time.
    std::optional<double> value() const;
    double valueOrZero() const { return value().value_or(0); }
    void setValue(double dayNumber);

    static QString format(double dayNumber);
    static std::optional<double> parse(const QString &text);

private:
    double m_value = 0;
};
