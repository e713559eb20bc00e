/*
 * Runs the memo input dialog and applies it to a memo. The dialog works on its own copy of the
 * memo. The constructor fills widgets for font name, size, alignment, the two colours and the
 * text. commitInput writes the widget values back into that copy. RunMemoInput runs the dialog and
 * treats an empty text as a cancel. Otherwise it copies the style and text fields onto the
 * caller's memo and grows the memo to fit its text, as a MemoEdit step only when recordEdit is
 * set.
 */
#include "edit/memo/dlgmemoinput.h"

#include "edit/editorstate.h"
#include "platform/ui/colorswatch.h"
#include "edit/event/eventrows.h"
#include "edit/memo/memogeometry.h"
#include "platform/ui/modalrun.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// m_memo is a copy; the caller's memo changes only in RunMemoInput.
TdlgMemoInput::TdlgMemoInput(const TMemoBox &memo, QWidget *parent)
    : DialogBase(QStringLiteral("TdlgMemoInput"), QStringLiteral("メモ入力"), parent), m_memo(memo)
{
    m_cmbFontName = new QComboBox(this);
    m_cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
    m_cmbFontName->setEditable(true);
    // The combo lists the installed families but stays editable, so any typed name is kept.
    m_cmbFontName->addItems(QFontDatabase::families());
    m_cmbFontName->setEditText(memo.font.name);
    m_cmbFontSize = new QComboBox(this);
    m_cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    m_cmbFontSize->setEditable(true);
    m_cmbFontSize->addItems(EventFontSizes());
    m_cmbFontSize->setEditText(QString::number(memo.font.size));
    m_cmbFontAlignment = new QComboBox(this);
    m_cmbFontAlignment->setObjectName(QStringLiteral("cmbFontAlignment"));
    // Entry order is the `alignment` value: left 0, right 1, centre 2.
    m_cmbFontAlignment->addItems(
        {QStringLiteral("左揃え"), QStringLiteral("右揃え"), QStringLiteral("中央揃え")});
    // The clamp puts a stored alignment outside 0..2 onto a valid entry; for example, 5 shows as
    // centre.
    m_cmbFontAlignment->setCurrentIndex(std::clamp(int(memo.alignment), 0, 2));
    m_pnlFontColor = new ColorSwatch(QStringLiteral("pnlFontColor"), memo.font.color, this);
    m_pnlColor = new ColorSwatch(QStringLiteral("pnlColor"), memo.color, this);
    m_mem1 = new QPlainTextEdit(this);
    m_mem1->setObjectName(QStringLiteral("mem1"));
    // No wrapping, so lines are shown as they are stored; GrowMemoToText also measures line by
    // line.
    m_mem1->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_mem1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_mem1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The stored text uses CR LF, while the editor holds LF only; commitInput converts back.
    m_mem1->setPlainText(QString(memo.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("フォント名"), m_cmbFontName);
    form->addRow(QStringLiteral("サイズ"), m_cmbFontSize);
    form->addRow(QStringLiteral("位置"), m_cmbFontAlignment);
    form->addRow(QStringLiteral("文字色"), m_pnlFontColor);
    form->addRow(QStringLiteral("背景色"), m_pnlColor);
    auto *body = new QVBoxLayout;
    body->addLayout(form);
    body->addWidget(m_mem1, 1);
    setBodyLayout(body);
    m_mem1->setFocus();
}

bool TdlgMemoInput::commitInput()
{
    m_memo.color = m_pnlColor->color();
    m_memo.font.name = m_cmbFontName->currentText();
    bool isNumber = false;
    // A size that does not parse or is zero keeps the memo's old size; for example, "abc" or "0"
    // changes nothing.
    const int size = m_cmbFontSize->currentText().trimmed().toInt(&isNumber);
    if (isNumber && size != 0)
        m_memo.font.size = size;
    // An index of -1 (no entry chosen) is stored as 0, left.
    m_memo.alignment = uint8_t(std::max(m_cmbFontAlignment->currentIndex(), 0));
    m_memo.font.color = m_pnlFontColor->color();
    m_memo.text = m_mem1->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return true;
}

bool RunMemoInput(QWidget *parent, EditorState &state, TMemoBox &memo, bool recordEdit)
{
    TdlgMemoInput dialog(memo, parent);
    // textEmpty is checked only after OK, on the committed copy.
    if (RunModal(dialog) != QDialog::Accepted || dialog.textEmpty())
        return false;
    // Only style and text are copied; position, anchor and index stay. GrowMemoToText can only
    // enlarge the memo.
    const auto apply = [&] {
        const TMemoBox &chosen = dialog.result();
        memo.color = chosen.color;
        memo.font = chosen.font;
        memo.alignment = chosen.alignment;
        memo.text = chosen.text;
        GrowMemoToText(memo);
        return true;
    };
    // A new memo is not in the schedule yet: its adding is the edit.
    if (recordEdit)
        state.edits.edit(EditKind::MemoEdit, EditScope::none(), apply);
    else
        apply();
    return true;
}
