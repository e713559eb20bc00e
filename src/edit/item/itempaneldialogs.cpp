/*
 * Builds the item panel's three dialogs: each constructor puts its widgets into a layout handed to
 * `DialogBase::setBodyLayout`, and the accessors read those widgets once the dialog has closed.
 * `TdlgFont` edits a private copy of the `FontSpec` it was given. A double click on the colour
 * swatch runs `chooseColor`, which updates that copy's colour and repaints the swatch through
 * `showColor`. `font()` then merges the name and size lists into that copy.
 */
#include "edit/item/itempaneldialogs.h"

#include "platform/fontsizes.h"
#include "platform/ui/colors.h"
#include "platform/ui/prompts.h"
#include "view/itemlayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>

namespace {

// Upper bound of the height spin box; the lower bound `kMinLineHeight` comes from the item layout.
constexpr int kMaxLineHeight = 2000;

// A colour swatch that runs `doubleClicked` on a double click.
class ColorSwatch : public QFrame
{
public:
    using QFrame::QFrame;
    // Left empty by default, in which case a double click does nothing.
    std::function<void()> doubleClicked;

protected:
    void mouseDoubleClickEvent(QMouseEvent *) override
    {
        if (doubleClicked)
            doubleClicked();
    }
};

} // namespace

TdlgItemHeight::TdlgItemHeight(int lineHeight, QWidget *parent)
    : DialogBase(QStringLiteral("dlgItemHeight"), QStringLiteral("項目の縦幅設定"), parent)
{
    auto *layout = new QVBoxLayout;
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("縦幅"), this);
    m_speHeight = new QSpinBox(this);
    m_speHeight->setObjectName(QStringLiteral("speHeight"));
    m_speHeight->setRange(kMinLineHeight, kMaxLineHeight);
    // Set after `setRange`, so a height outside the range is clamped into it rather than shown as
    // given.
    m_speHeight->setValue(lineHeight);
    label->setBuddy(m_speHeight);
    row->addWidget(label);
    row->addWidget(m_speHeight, 1);
    layout->addLayout(row);
    m_ckbAll = new QCheckBox(QStringLiteral("全項目を変更"), this);
    m_ckbAll->setObjectName(QStringLiteral("ckbAll"));
    layout->addWidget(m_ckbAll);
    setBodyLayout(layout);
}

int TdlgItemHeight::lineHeight() const
{
    return m_speHeight->value();
}

bool TdlgItemHeight::allItems() const
{
    return m_ckbAll->isChecked();
}

TdlgItemMove::TdlgItemMove(int position, int itemCount, QWidget *parent)
    : DialogBase(QStringLiteral("dlgItemMove"), QStringLiteral("項目の移動"), parent)
{
    auto *row = new QHBoxLayout;
    // `position` is 0-based while the label counts from 1: position 2 reads as row 3.
    m_lblRow = new QLabel(QStringLiteral("%1行目から").arg(position + 1), this);
    m_lblRow->setObjectName(QStringLiteral("lblRow"));
    m_cmbRow = new QComboBox(this);
    m_cmbRow->setObjectName(QStringLiteral("cmbRow"));
    // Entry i stands for row i + 1, so the combo's index is already the 0-based target `target()`
    // returns.
    for (int row = 1; row <= itemCount; ++row)
        m_cmbRow->addItem(QString::number(row));
    m_cmbRow->setCurrentIndex(position);
    row->addWidget(m_lblRow);
    row->addWidget(m_cmbRow, 1);
    row->addWidget(new QLabel(QStringLiteral("行目へ移動"), this));
    setBodyLayout(row);
}

int TdlgItemMove::target() const
{
    // -1 when `itemCount` was 0 and the combo holds no entry.
    return m_cmbRow->currentIndex();
}

TdlgFont::TdlgFont(const FontSpec &font, QWidget *parent)
    : DialogBase(QStringLiteral("dlgFont"), QStringLiteral("フォント設定"), parent), m_font(font)
{
    auto *form = new QFormLayout;
    m_cmbFontName = new QComboBox(this);
    m_cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
    m_cmbFontName->addItems(QFontDatabase::families());
    // `findText` gives -1 for a family not installed, leaving no entry current; `font()` then
    // keeps the name the dialog opened with.
    m_cmbFontName->setCurrentIndex(m_cmbFontName->findText(font.name));
    form->addRow(QStringLiteral("フォント名"), m_cmbFontName);
    m_cmbFontSize = new QComboBox(this);
    m_cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    for (int size : kFontSizes)
        m_cmbFontSize->addItem(QString::number(size));
    // Preselected only when the size is one of the list.
    m_cmbFontSize->setCurrentIndex(m_cmbFontSize->findText(QString::number(font.size)));
    form->addRow(QStringLiteral("サイズ"), m_cmbFontSize);
    auto *swatch = new ColorSwatch(this);
    swatch->setObjectName(QStringLiteral("pnlFontColor"));
    swatch->setFrameShape(QFrame::Panel);
    swatch->setFrameShadow(QFrame::Sunken);
    swatch->setMinimumSize(60, 20);
    swatch->setAutoFillBackground(true);
    // Captures `this`; the swatch is a child of the dialog and is destroyed with it.
    swatch->doubleClicked = [this] { chooseColor(); };
    m_pnlFontColor = swatch;
    showColor();
    form->addRow(QStringLiteral("文字色"), m_pnlFontColor);
    setBodyLayout(form);
}

void TdlgFont::chooseColor()
{
    if (const std::optional<int> color = prompts().chooseColor(m_font.color)) {
        // Only a chosen colour is taken; a cancelled colour dialog leaves the copy and the swatch
        // as they were.
        m_font.color = *color;
        showColor();
    }
}

void TdlgFont::showColor()
{
    QPalette palette = m_pnlFontColor->palette();
    // The Window role is the colour the auto-filled background paints.
    palette.setColor(QPalette::Window, Colors::toQColor(m_font.color));
    m_pnlFontColor->setPalette(palette);
}

FontSpec TdlgFont::font() const
{
    // Starting from the copy carries the colour and every other field over; name and size replace
    // it only where a list entry is current.
    FontSpec chosen = m_font;
    if (m_cmbFontName->currentIndex() >= 0)
        chosen.name = m_cmbFontName->currentText();
    if (m_cmbFontSize->currentIndex() >= 0)
        chosen.size = m_cmbFontSize->currentText().toInt();
    return chosen;
}
