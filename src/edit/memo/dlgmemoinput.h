#pragma once

#include "model/records.h"
#include "platform/ui/dialogbase.h"

class ColorSwatch;
class QComboBox;
class QPlainTextEdit;

// "メモ入力": a memo's font name, size, alignment, font and background colours and its text.
// Filled from the memo; after a commit `result()` holds the memo with the values shown (the text
// with CR LF between lines). An empty text counts as a cancel.
class TdlgMemoInput : public DialogBase
{
    Q_OBJECT
public:
    explicit TdlgMemoInput(const TMemoBox &memo, QWidget *parent = nullptr);

    const TMemoBox &result() const { return m_memo; }
    bool textEmpty() const { return m_memo.text.isEmpty(); }

protected:
    bool commitInput() override;

private:
    TMemoBox m_memo;
    QComboBox *m_cmbFontName = nullptr;
    QComboBox *m_cmbFontSize = nullptr;
    QComboBox *m_cmbFontAlignment = nullptr;
    ColorSwatch *m_pnlFontColor = nullptr;
    ColorSwatch *m_pnlColor = nullptr;
    QPlainTextEdit *m_mem1 = nullptr;
};

struct EditorState;

// Runs the memo input dialog on `memo` (added or edited). On OK with a text: for a memo of the
// list an undo snapshot of kind 22 first (`recordEdit`), then the memo takes the values and grows
// to hold its text. False when cancelled or the text was empty.
bool RunMemoInput(QWidget *parent, EditorState &state, TMemoBox &memo, bool recordEdit);
