#pragma once

#include "model/records.h"
#include "platform/ui/dialogbase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

// "項目の縦幅設定": the height of one line of the current item, or of every item.
class TdlgItemHeight : public DialogBase
{
    Q_OBJECT
public:
    // `lineHeight`: the height of the current item's first line.
    explicit TdlgItemHeight(int lineHeight, QWidget *parent = nullptr);

    int lineHeight() const;
    bool allItems() const;

private:
    QSpinBox *m_speHeight;
    QCheckBox *m_ckbAll;
};

// "項目の移動": the 1-based position the current item moves to.
class TdlgItemMove : public DialogBase
{
    Q_OBJECT
public:
    TdlgItemMove(int position, int itemCount, QWidget *parent = nullptr);

    // 0-based.
    int target() const;

private:
    QLabel *m_lblRow;
    QComboBox *m_cmbRow;
};

// "フォント設定": the font name, size and colour of an item or a cell. The colour swatch
// `pnlFontColor` opens the colour dialog on a double click.
class TdlgFont : public DialogBase
{
    Q_OBJECT
public:
    explicit TdlgFont(const FontSpec &font, QWidget *parent = nullptr);

    // The chosen font; a size not chosen keeps the size the dialog opened with.
    FontSpec font() const;

private:
    void chooseColor();
    void showColor();

    FontSpec m_font;
    QComboBox *m_cmbFontName;
    QComboBox *m_cmbFontSize;
    QWidget *m_pnlFontColor;
};
