/*
 * Builds and runs the chart font dialog. The constructor creates the name, size and alignment
 * lists and the colour swatch, and `FormCreate` fills them with the system families, the fixed
 * sizes and the alignment entries, using defaults taken from the dialog's own font. `showFont`
 * then overwrites these defaults with the chart's values: it blanks and shades each list whose
 * value differs between charts and puts grey in the swatch. The getters read a blank list as "no
 * value". `RunChartFont` works out which values are mixed across the edited charts, runs the
 * dialog modally and writes the chosen values inside one undo edit.
 */
#include "edit/chart/dlgfont2.h"

#include "edit/editorstate.h"
#include "platform/fontsizes.h"
#include "platform/ui/colors.h"
#include "platform/ui/mixedvalue.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/prompts.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>

namespace {

// The mixed-value grey as a stored colour value (it reads the same either way round).
constexpr int kMixedColor = 0xE3E3E3;

} // namespace

TdlgFont2::TdlgFont2(QWidget *parent)
    : DialogBase(QStringLiteral("TdlgFont2"), QStringLiteral("フォント設定"), parent)
{
    m_cmbFontName = new QComboBox(this);
    m_cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
    m_cmbFontSize = new QComboBox(this);
    m_cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    m_cmbFontAlignment = new QComboBox(this);
    m_cmbFontAlignment->setObjectName(QStringLiteral("cmbFontAlignment"));
    m_pnlFontColor = new QFrame(this);
    m_pnlFontColor->setObjectName(QStringLiteral("pnlFontColor"));
    m_pnlFontColor->setFrameShape(QFrame::Panel);
    m_pnlFontColor->setFrameShadow(QFrame::Sunken);
    m_pnlFontColor->setMinimumSize(60, 20);
    m_pnlFontColor->setAutoFillBackground(true);
    // A frame emits no click signal; the event filter catches the double-click instead, to open
    // the colour chooser.
    m_pnlFontColor->installEventFilter(this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("フォント名"), m_cmbFontName);
    form->addRow(QStringLiteral("サイズ"), m_cmbFontSize);
    form->addRow(QStringLiteral("位置"), m_cmbFontAlignment);
    form->addRow(QStringLiteral("文字色"), m_pnlFontColor);
    setBodyLayout(form);

    for (QComboBox *list : {m_cmbFontName, m_cmbFontSize, m_cmbFontAlignment})
        connect(list, &QComboBox::activated, this, [list] { ShadeMixed(list, false); });
    FormCreate();
}

void TdlgFont2::FormCreate()
{
    m_cmbFontName->addItems(QFontDatabase::families());
    // `findText` gives -1 for a family that is not installed, which leaves the list blank.
    m_cmbFontName->setCurrentIndex(m_cmbFontName->findText(font().family()));
    for (int size : kFontSizes)
        m_cmbFontSize->addItem(QString::number(size));
    m_cmbFontSize->setCurrentIndex(m_cmbFontSize->findText(QString::number(font().pointSize())));
    // Alignment 0, 1, 2 by position; the empty fourth entry chooses nothing.
    m_cmbFontAlignment->addItems(
        {QStringLiteral("左揃え"), QStringLiteral("右揃え"), QStringLiteral("中央揃え"), QString()});
    m_cmbFontAlignment->setCurrentIndex(AlignLeft);
    showColor();
}

void TdlgFont2::showFont(const FontSpec &font, int alignment, const Mixed &mixed)
{
    // An index of -1 shows the list blank, and `fontName`, `fontSize` and `alignment` then return
    // no value.
    m_cmbFontName->setCurrentIndex(mixed.name ? -1 : m_cmbFontName->findText(font.name));
    m_cmbFontSize->setCurrentIndex(mixed.size ? -1 : m_cmbFontSize->findText(QString::number(font.size)));
    m_cmbFontAlignment->setCurrentIndex(mixed.alignment ? -1 : alignment);
    ShadeMixed(m_cmbFontName, mixed.name);
    ShadeMixed(m_cmbFontSize, mixed.size);
    ShadeMixed(m_cmbFontAlignment, mixed.alignment);
    m_color = mixed.color ? kMixedColor : font.color;
    // The opening colour is recorded after the mixed grey is chosen, so `colorChanged` stays false
    // until the user picks a colour, even a grey swatch.
    m_openColor = m_color;
    showColor();
}

void TdlgFont2::showColor()
{
    QPalette palette = m_pnlFontColor->palette();
    palette.setColor(QPalette::Window, Colors::toQColor(m_color));
    m_pnlFontColor->setPalette(palette);
}

void TdlgFont2::pnlFontColorDblClick()
{
    // When the chooser returns no value, the swatch and `m_color` stay as they were.
    if (const std::optional<int> chosen = prompts().chooseColor(m_color)) {
        m_color = *chosen;
        showColor();
    }
}

bool TdlgFont2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pnlFontColor && event->type() == QEvent::MouseButtonDblClick) {
        pnlFontColorDblClick();
        // Returning true consumes the double-click so it goes no further.
        return true;
    }
    return DialogBase::eventFilter(watched, event);
}

std::optional<QString> TdlgFont2::fontName() const
{
    if (m_cmbFontName->currentIndex() < 0)
        return std::nullopt;
    return m_cmbFontName->currentText();
}

std::optional<int> TdlgFont2::fontSize() const
{
    if (m_cmbFontSize->currentIndex() < 0)
        return std::nullopt;
    return m_cmbFontSize->currentText().toInt();
}

std::optional<int> TdlgFont2::alignment() const
{
    const int index = m_cmbFontAlignment->currentIndex();
    // Any index outside the three alignment positions counts as no choice: -1 for a mixed list,
    // and the blank entry after them.
    if (index < AlignLeft || index > AlignCenter)
        return std::nullopt;
    return index;
}

bool RunChartFont(QWidget *parent, EditorState &state)
{
    TChart *current = state.chartEdit.current;
    if (!current)
        return false;
    const QList<TChart *> charts = state.chartEdit.editedCharts();
    // Two or more edited charts switch on the rule that the colour is written only when it was
    // changed.
    const bool several = charts.size() >= 2;
    TdlgFont2 dialog(parent);
    TdlgFont2::Mixed mixed;
    for (const TChart *chart : charts) {
        // Each flag is set once any edited chart differs from the current one; the current chart
        // compares equal to itself.
        mixed.name = mixed.name || chart->font.name != current->font.name;
        mixed.size = mixed.size || chart->font.size != current->font.size;
        mixed.color = mixed.color || chart->font.color != current->font.color;
        mixed.alignment = mixed.alignment || chart->alignment != current->alignment;
    }
    dialog.showFont(current->font, current->alignment, mixed);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;

    state.edits.begin(several ? EditKind::ChartsEdit : EditKind::ChartEdit,
                      ChartsScope(charts + QList<TChart *>{current}));
    // A list without a selection keeps each chart's value; so does a swatch left as it opened when
    // several charts are edited.
    std::optional<SharedText> name;
    // The chosen name is converted once, before the loop, and each chart is given that same value.
    if (const std::optional<QString> chosen = dialog.fontName())
        name = *chosen;
    for (TChart *chart : charts) {
        if (name)
            chart->font.name = *name;
        if (const std::optional<int> size = dialog.fontSize())
            chart->font.size = *size;
        // With a single chart the swatch's colour is always written, including one left as it
        // opened.
        if (!several || dialog.colorChanged())
            chart->font.color = dialog.color();
        if (const std::optional<int> alignment = dialog.alignment())
            chart->alignment = uint8_t(*alignment);
    }
    state.edits.commit();
    return true;
}
