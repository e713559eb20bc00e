#include "pdftextmap.h"

#include <QRegularExpression>
#include <QString>

namespace {

// Radical blocks whose compatibility form is one ideograph.
bool isRadical(uint code)
{
    return (code >= 0x2E80 && code <= 0x2EFF) || (code >= 0x2F00 && code <= 0x2FDF);
}

// The ideograph of a radical, 0 when it has none.
uint ideographOf(uint code)
{
    const QString form = QString(QChar(char16_t(code))).normalized(QString::NormalizationForm_KC);
    if (form.size() != 1 || form.at(0).unicode() == code)
        return 0;
    return form.at(0).unicode();
}

// Mends the character token of four hex digits at `at`; true when it named a radical.
bool mendToken(QByteArray &pdf, qsizetype at)
{
    if (at + 5 >= pdf.size() || pdf.at(at) != '<' || pdf.at(at + 5) != '>')
        return false;
    bool ok = false;
    const uint code = pdf.mid(at + 1, 4).toUInt(&ok, 16);
    if (!ok || !isRadical(code))
        return false;
    const uint ideograph = ideographOf(code);
    if (!ideograph)
        return false;
    pdf.replace(at + 1, 4, QByteArray::number(ideograph, 16).rightJustified(4, '0').toUpper());
    return true;
}

// The lines of a map are "<glyph> <character>" (bfchar), "<first> <last> [<character> ...]" and
// "<first> <last> <character>" (bfrange). Only characters are mended: in a range of more than one
// glyph the characters count up from the one given, which must stay as it is.
int repairStream(QByteArray &pdf, qsizetype from, qsizetype to)
{
    int mended = 0;
    qsizetype line = from;
    while (line < to) {
        qsizetype next = pdf.indexOf('\n', line);
        if (next < 0 || next > to)
            next = to;
        const QByteArray text = pdf.mid(line, next - line);
        const qsizetype bracket = text.indexOf('[');
        if (bracket >= 0) {
            for (qsizetype i = text.indexOf('<', bracket); i >= 0; i = text.indexOf('<', i + 1))
                mended += mendToken(pdf, line + i) ? 1 : 0;
        } else {
            const QList<QByteArray> tokens = text.trimmed().split(' ');
            const bool single = tokens.size() == 2 || (tokens.size() == 3 && tokens[0] == tokens[1]);
            if (single && tokens.last().size() == 6)
                mended += mendToken(pdf, line + text.lastIndexOf('<')) ? 1 : 0;
        }
        line = next + 1;
    }
    return mended;
}

} // namespace

int RepairPdfTextMap(QByteArray &pdf)
{
    static const QRegularExpression reference(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    QList<QByteArray> objects;
    for (auto it = reference.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const QByteArray number = it.next().captured(1).toLatin1();
        if (!objects.contains(number))
            objects.append(number);
    }
    int mended = 0;
    for (const QByteArray &number : std::as_const(objects)) {
        const qsizetype object = pdf.indexOf("\n" + number + " 0 obj");
        if (object < 0)
            continue;
        const qsizetype start = pdf.indexOf("stream", object);
        const qsizetype end = pdf.indexOf("endstream", start);
        // Only a map written as plain text; a compressed one is left alone.
        if (start < 0 || end < 0 || pdf.mid(object, start - object).contains("/Filter"))
            continue;
        mended += repairStream(pdf, start, end);
    }
    return mended;
}
