/*
 * A modal form for one event's fields, built from the event passed in. The widgets are filled from
 * that event in the constructor, and `commitInput` copies their values back into the same
 * referenced event. It skips a value the widgets cannot express: an unknown marker, a line out of
 * range, or a font size that is not a number. `commitInput` always returns true, so this form
 * never refuses OK. The caller decides whether that write-back is kept as an edit.
 */
#include "edit/event/dlgeventinput.h"
#include "platform/ui/datepicker.h"

#include "platform/ui/colorswatch.h"
#include "edit/event/eventrows.h"
#include "model/datetime.h"
#include "model/records.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Builds a combo box with an object name and the given entries. It is owned by `parent` through
// Qt's parent chain, so it is never deleted here.
QComboBox *makeList(const QString &name, const QStringList &entries, bool editable, QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(editable);
    list->addItems(entries);
    return list;
}

} // namespace

TdlgEventInput::TdlgEventInput(TEvent &event, int lineCount, const QStringList &names, bool endEnabled,
                               QWidget *parent)
    : DialogBase(QStringLiteral("TdlgEventInput"), QStringLiteral("イベント入力"), parent), m_event(event)
{
    // The event's date is shown through `DateTime::toDate` and read back through
    // `DateTime::fromDate` in `commitInput`.
    m_dtpEventDate = NewDatePicker(QStringLiteral("dtpEventDate"), DateTime::toDate(event.eventdate), this);

    m_cmbMarker = makeList(QStringLiteral("cmbMarker"), EventMarkers(), false, this);
    // `indexOf` gives -1 for a marker missing from the list, which leaves the list showing
    // nothing.
    m_cmbMarker->setCurrentIndex(EventMarkers().indexOf(event.marker));
    m_cmbEventName = makeList(QStringLiteral("cmbEventName"), names, true, this);
    m_cmbEventName->setEditText(event.eventname);
    QStringList lines;
    // The entries are "1" to `lineCount`, so list index i is line i+1 and `event.line` is used as
    // the index. For example, with 3 lines, `event.line` 2 shows "3".
    for (int line = 1; line <= lineCount; ++line)
        lines << QString::number(line);
    m_cmbLine = makeList(QStringLiteral("cmbLine"), lines, false, this);
    m_cmbLine->setCurrentIndex(event.line);
    m_cmbPosition = makeList(QStringLiteral("cmbPosition"), EventPositions(), false, this);
    m_cmbPosition->setCurrentIndex(event.position);
    m_ckbEnd = new QCheckBox(QStringLiteral("完了"), this);
    m_ckbEnd->setObjectName(QStringLiteral("ckbEnd"));
    m_ckbEnd->setChecked(event.endflg);
    // With `endEnabled` false the box still shows the event's flag, and `commitInput` still writes
    // it back.
    m_ckbEnd->setEnabled(endEnabled);

    m_cmbFontName = makeList(QStringLiteral("cmbFontName"), QFontDatabase::families(), true, this);
    m_cmbFontName->setEditText(event.font.name);
    m_cmbFontSize = makeList(QStringLiteral("cmbFontSize"), EventFontSizes(), true, this);
    // The size list is editable, so the current size shows as text even when it is not one of the
    // offered sizes.
    m_cmbFontSize->setEditText(QString::number(event.font.size));
    m_pnlFontColor = new ColorSwatch(QStringLiteral("pnlFontColor"), event.font.color, this);
    m_ckbStrikeOut = new QCheckBox(QStringLiteral("取り消し線"), this);
    m_ckbStrikeOut->setObjectName(QStringLiteral("ckbStrikeOut"));
    m_ckbStrikeOut->setChecked(event.strikeout);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("日付"), m_dtpEventDate);
    form->addRow(QStringLiteral("マーカー"), m_cmbMarker);
    form->addRow(QStringLiteral("名称"), m_cmbEventName);
    form->addRow(QStringLiteral("ライン"), m_cmbLine);
    form->addRow(QStringLiteral("位置"), m_cmbPosition);
    form->addRow(QString(), m_ckbEnd);
    auto *fontBox = new QGroupBox(QStringLiteral("フォント"), this);
    auto *fontForm = new QFormLayout(fontBox);
    fontForm->addRow(QStringLiteral("フォント名"), m_cmbFontName);
    fontForm->addRow(QStringLiteral("サイズ"), m_cmbFontSize);
    fontForm->addRow(QStringLiteral("文字色"), m_pnlFontColor);
    fontForm->addRow(QString(), m_ckbStrikeOut);
    auto *body = new QVBoxLayout;
    body->addLayout(form);
    body->addWidget(fontBox);
    setBodyLayout(body);
}

bool TdlgEventInput::commitInput()
{
    m_event.eventdate = DateTime::fromDate(m_dtpEventDate->date());
    // A marker the list does not hold, or a line past the item's lines (both come from files), is
    // kept while the list shows none.
    if (m_cmbMarker->currentIndex() >= 0)
        m_event.marker = m_cmbMarker->currentText();
    m_event.eventname = m_cmbEventName->currentText();
    // A position list showing nothing (-1) stores position 0.
    m_event.position = uint8_t(std::max(m_cmbPosition->currentIndex(), 0));
    if (m_cmbLine->currentIndex() >= 0)
        m_event.line = m_cmbLine->currentIndex();
    m_event.endflg = m_ckbEnd->isChecked();
    m_event.font.name = m_cmbFontName->currentText();
    bool isNumber = false;
    // Surrounding blanks are ignored. For example, " 12 " gives 12, while "abc" or "0" leaves the
    // old size in place.
    const int size = m_cmbFontSize->currentText().trimmed().toInt(&isNumber);
    if (isNumber && size != 0)
        m_event.font.size = size;
    m_event.font.color = m_pnlFontColor->color();
    m_event.strikeout = m_ckbStrikeOut->isChecked();
    return true;
}
