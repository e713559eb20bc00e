/*
 * Takes control characters, as isControl defines them, out of plain strings and out of every text
 * held by an item or by the schedule header. A hasControls scan runs first everywhere, so a field
 * without controls is never reassigned and keeps its storage. The private clean overloads, one per
 * field type, each report whether they changed their field. removeControls and
 * removeHeaderControls combine those reports.
 */
#include "model/plaintext.h"

#include "model/records.h"

#include <algorithm>

namespace PlainText {

bool hasControls(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return isControl(c.unicode()); });
}

// Copies the runs between control characters rather than one character at a time: for "a\x01bc"
// the control at 1 flushes "a" and moves start to 2, and the final slice adds "bc", giving "abc".
void appendWithoutControls(QString &out, QStringView text)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isControl(text[i].unicode()))
            continue;
        out += text.sliced(start, i - start);
        start = i + 1;
    }
    out += text.sliced(start);
}

QString withoutControls(const QString &text)
{
    if (!hasControls(text))
        return text;
    QString result;
    result.reserve(text.size());
    appendWithoutControls(result, text);
    return result;
}

namespace {

bool clean(QString &text)
{
    if (!hasControls(text))
        return false;
    text = withoutControls(text);
    return true;
}

bool clean(SharedText &text)
{
    if (!hasControls(text.text()))
        return false;
    text = withoutControls(text.text());
    return true;
}

bool clean(QStringList &texts)
{
    bool changed = false;
    for (QString &text : texts)
        changed |= clean(text);
    return changed;
}

template <class T>
bool clean(RareValue<T> &value)
{
    // An unset or empty value is skipped before copying, so no out-of-line value gets allocated;
    // the copy is needed because get() only gives a const reference.
    if (value.isEmpty())
        return false;
    T copy = value.get();
    if (!clean(copy))
        return false;
    value = copy;
    return true;
}

bool clean(FontSpec &font)
{
    return clean(font.name);
}

} // namespace

bool removeControls(TItem &item)
{
    // Bitwise | rather than ||, so every field is cleaned even after an earlier one has changed.
    bool changed = clean(item.text) | clean(item.filename) | clean(item.font);
    for (const auto &line : item.lines) {
        for (size_t k = 0; k < SubItemCells::size(); ++k) {
            // cell() reads through the const path, so checking a clean cell never detaches a
            // shared cell block; only the write through cells[k] below does.
            const SubItemCell &cell = line->cell(k);
            if (!hasControls(cell.text) && !hasControls(cell.font.name.text()))
                continue;
            // Only a line that holds one writes its cells, so shared cells stay shared.
            SubItemCell &own = line->cells[k];
            clean(own.text);
            clean(own.font);
            changed = true;
        }
    }
    for (const auto &chart : item.chartlist)
        changed |= clean(chart->text) | clean(chart->group) | clean(chart->font) | clean(chart->bikou) |
                   clean(chart->keyCode) | clean(chart->filename);
    for (const auto &event : item.eventlist)
        changed |= clean(event->marker) | clean(event->eventname) | clean(event->font);
    return changed;
}

bool removeHeaderControls(Schedule &schedule)
{
    bool changed = false;
    for (QString *text : {&schedule.title, &schedule.projectTantousha, &schedule.projectNaiyou,
                          &schedule.projectBikou, &schedule.printmidashi, &schedule.printkaishamei,
                          &schedule.printcomment, &schedule.fukagroupname})
        changed |= clean(*text);
    changed |= clean(schedule.itemColText);
    for (GroupSlot &slot : schedule.groups)
        changed |= clean(slot.groupname);
    for (const auto &memo : schedule.memolist)
        changed |= clean(memo->text) | clean(memo->font);
    return changed;
}

} // namespace PlainText
