/*
 * Connects the font toolbar to the chart area and the item panel. The two show methods fill the
 * name and size boxes, the colour swatches and the alignment buttons from a target, and store in
 * m_target which kind of target was shown. Each handler then offers the chosen value to
 * applyToMemo, applyToEvent and applyToItem in that order; the first one whose target matches
 * m_target takes it, otherwise it goes to the target charts through apply. Every change runs
 * inside m_state.edits.edit. m_showing is raised while code fills the boxes, so the box signals
 * are not treated as a user's choice.
 */
#include "edit/chart/chartfonttoolbar.h"

#include "edit/chart/chartareacontroller.h"
#include "edit/chart/chartedits.h"
#include "edit/editorstate.h"
#include "edit/memo/memogeometry.h"
#include "platform/colorvalue.h"
#include "platform/ui/colors.h"
#include "platform/ui/prompts.h"

#include <QAction>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>

namespace {

// What the "文字" and "背景" items and the boxes show for a value the selected charts differ in.
constexpr int kMixedColor = 0xE3E3E3;

// The picture of the "文字" or "背景" item: a swatch of its colour.
QIcon swatch(int color)
{
    // A 16-pixel transparent picture with a grey-outlined square filled with the colour, leaving a
    // margin round the swatch.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::gray);
    painter.setBrush(Colors::toQColor(color, Qt::white));
    painter.drawRect(1, 1, 13, 13);
    return QIcon(picture);
}

} // namespace

std::span<const CommandBinding<ChartFontToolbar>> ChartFontToolbar::bindings()
{
    // Each entry ties a command name to its handler; the constructor binds and enables every
    // entry.
    static constexpr CommandBinding<ChartFontToolbar> table[] = {
        {"actFontColorChange", &ChartFontToolbar::actFontColorChangeExecute},
        {"actBackColorChange", &ChartFontToolbar::actBackColorChangeExecute},
        {"actFontColorSet", &ChartFontToolbar::actFontColorSetExecute},
        {"actBackColorSet", &ChartFontToolbar::actBackColorSetExecute},
        {"itmFontLeft", &ChartFontToolbar::itmFontLeftClick},
        {"itmFontCenter", &ChartFontToolbar::itmFontCenterClick},
        {"itmFontRight", &ChartFontToolbar::itmFontRightClick},
    };
    return table;
}

ChartFontToolbar::ChartFontToolbar(EditorState &state, ChartAreaController &area, const FontToolbarWidgets &widgets,
                                   const CommandLookup &commands, QObject *parent)
    : QObject(parent), m_state(state), m_area(area), m_widgets(widgets), m_commands(commands)
{
    setObjectName(QStringLiteral("chartFontToolbar"));
    BindCommands(commands, bindings(), this);
    // Names with no bound action are skipped, so a shell without one of these commands still
    // works.
    for (const CommandBinding<ChartFontToolbar> &binding : bindings())
        if (QAction *action = BoundAction(commands, QLatin1String(binding.name)))
            action->setEnabled(true);
    if (m_widgets.cmbTbFontName)
        connect(m_widgets.cmbTbFontName, &QComboBox::currentTextChanged, this, [this] {
            if (!m_showing)
                cmbTbFontNameChange();
        });
    if (m_widgets.cmbTbFontSize)
        connect(m_widgets.cmbTbFontSize, &QComboBox::currentTextChanged, this, [this] {
            if (!m_showing)
                cmbTbFontSizeChange();
        });
}

QList<TChart *> ChartFontToolbar::targetCharts() const
{
    // Memo, event, item and cell targets give no charts, and a None target gives none even if a
    // selection remains.
    if (m_target == FontToolbarTarget::None || !m_state.chartEdit.current)
        return {};
    return m_state.chartEdit.editedCharts();
}

// Showing ------------------------------------------------------------------------------------------

void ChartFontToolbar::showChartFont()
{
    const ChartEditState &edit = m_state.chartEdit;
    if (!edit.current) {
        // Without a chart, a memo box wins over an event; with neither, m_target stays None and
        // the boxes keep what they last showed.
        m_target = FontToolbarTarget::None;
        if (const TMemoBox *memo = edit.currentMemo) {
            m_target = FontToolbarTarget::Memo;
            showFont(memo->font, memo->color, memo->alignment, true);
        } else if (const TEvent *event = edit.currentEvent) {
            m_target = FontToolbarTarget::Event;
            // An event has no background, so the back swatch keeps the last shown colour;
            // anyAligned false leaves every alignment button unchecked.
            showFont(event->font, m_backColor, AlignLeft, false);
        }
        return;
    }
    const TChart &shown = *edit.current;
    const bool several = edit.selection.size() >= 2;
    m_target = several ? FontToolbarTarget::SeveralCharts : FontToolbarTarget::SingleChart;
    // Raised before setCurrentText so the currentTextChanged handlers do nothing while the boxes
    // are filled.
    m_showing = true;
    QString name = shown.font.name;
    QString size = QString::number(shown.font.size);
    int fontColor = shown.font.color;
    int backColor = shown.color;
    // Compares each selected chart with the current one: any difference blanks the name or size,
    // or shows kMixedColor. Example: sizes 9 and 10 give an empty size box.
    if (several) {
        for (const TChart *other : edit.selection) {
            if (other->font.name != shown.font.name)
                name.clear();
            if (other->font.size != shown.font.size)
                size.clear();
            if (other->font.color != shown.font.color)
                fontColor = kMixedColor;
            if (other->color != shown.color)
                backColor = kMixedColor;
        }
    }
    for (QComboBox *box : {m_widgets.cmbTbFontName, m_widgets.cmbTbFontSize}) {
        if (!box)
            continue;
        box->setEnabled(true);
        box->setCurrentText(box == m_widgets.cmbTbFontName ? name : size);
        // An empty text alone need not clear the box; index -1 leaves it showing nothing.
        if ((box == m_widgets.cmbTbFontName ? name : size).isEmpty())
            box->setCurrentIndex(-1);
    }
    m_showing = false;
    showColors(fontColor, backColor);
    // Several charts check no alignment button, even when they all share one.
    checkAlignment(shown.alignment, !several);
}

void ChartFontToolbar::showItemFont()
{
    const int index = m_state.currentItem;
    // A stale item index shows nothing and leaves m_target as it was.
    if (index < 0 || index >= int(m_state.schedule.itemlist.size()))
        return;
    const TItem &item = *m_state.schedule.itemlist[index];
    const int line = m_state.itemSelection.line;
    // A line in range shows that line's cell at the selected column; otherwise the item's own font
    // and colour.
    if (line >= 0 && line < item.lineCount()) {
        m_target = FontToolbarTarget::Cell;
        const SubItemCell &cell = item.lines[line]->cell(m_state.itemSelection.column);
        showFont(cell.font, cell.color, AlignLeft, false);
    } else {
        m_target = FontToolbarTarget::Item;
        showFont(item.font, item.color, AlignLeft, false);
    }
}

bool ChartFontToolbar::applyToItem(EditKind kind, const std::function<void(FontSpec &font, int &color)> &change)
{
    // False only for a non-item target, so callers go on to the charts; a stale index still
    // returns true, and the change is then dropped.
    if (m_target != FontToolbarTarget::Item && m_target != FontToolbarTarget::Cell)
        return false;
    const int index = m_state.currentItem;
    if (index < 0 || index >= int(m_state.schedule.itemlist.size()))
        return true;
    TItem &item = *m_state.schedule.itemlist[index];
    const int line = m_state.itemSelection.line;
    // A Cell target whose line is no longer in range falls back to the item itself.
    const bool cell = m_target == FontToolbarTarget::Cell && line >= 0 && line < item.lineCount();
    m_state.edits.edit(kind, EditScope::item(index), [&] {
        if (cell) {
            SubItemCell &target = item.lines[line]->cells[m_state.itemSelection.column];
            change(target.font, target.color);
        } else {
            change(item.font, item.color);
        }
        return true;
    });
    // Emitted after the edit so the item editor shows the new value.
    emit itemFontChanged();
    return true;
}

void ChartFontToolbar::showFont(const FontSpec &font, int backColor, int alignment, bool anyAligned)
{
    // Same guard as in showChartFont; here the values are shown as they are, with no blanking.
    m_showing = true;
    for (QComboBox *box : {m_widgets.cmbTbFontName, m_widgets.cmbTbFontSize}) {
        if (!box)
            continue;
        box->setEnabled(true);
        box->setCurrentText(box == m_widgets.cmbTbFontName ? font.name.text() : QString::number(font.size));
    }
    m_showing = false;
    showColors(font.color, backColor);
    checkAlignment(alignment, anyAligned);
}

bool ChartFontToolbar::applyToMemo(const std::function<void(TMemoBox &)> &change, bool fontChanged)
{
    TMemoBox *memo = m_state.chartEdit.currentMemo;
    // A current chart takes precedence: the memo target is used only when no chart is current.
    if (m_target != FontToolbarTarget::Memo || !memo || m_state.chartEdit.current)
        return false;
    m_state.edits.edit(EditKind::MemoEdit, EditScope::none(), [&] {
        change(*memo);
        // Inside the edit, so the memo's growth is part of the same change as its new font.
        if (fontChanged)
            GrowMemoToText(*memo);
        return true;
    });
    // Only a repaint is needed, since no chart's layout changed.
    m_area.repaint();
    return true;
}

bool ChartFontToolbar::applyToEvent(const std::function<void(TEvent &)> &change)
{
    TEvent *event = m_state.chartEdit.currentEvent;
    // The event must have an owning item, whose index gives the edit's scope.
    if (m_target != FontToolbarTarget::Event || !event || !event->item || m_state.chartEdit.current)
        return false;
    m_state.edits.edit(EditKind::EventEdit, EditScope::item(event->item->index), [&] {
        change(*event);
        return true;
    });
    m_area.repaint();
    return true;
}

void ChartFontToolbar::showColors(int fontColor, int backColor)
{
    // Remembered so that changing one colour can show the other unchanged, and so an item or cell
    // can open the colour dialog on it.
    m_fontColor = fontColor;
    m_backColor = backColor;
    if (QAction *item = BoundAction(m_commands, QStringLiteral("tbiFontColor")))
        item->setIcon(swatch(fontColor));
    if (QAction *item = BoundAction(m_commands, QStringLiteral("tbiBackColor")))
        item->setIcon(swatch(backColor));
}

void ChartFontToolbar::checkAlignment(int alignment, bool anyChecked)
{
    const std::pair<const char *, int> buttons[] = {
        {"itmFontLeft", AlignLeft}, {"itmFontCenter", AlignCenter}, {"itmFontRight", AlignRight}};
    for (const auto &[name, value] : buttons) {
        if (QAction *button = BoundAction(m_commands, QLatin1String(name))) {
            button->setEnabled(true);
            // At most one button is checked; anyChecked false clears them all.
            button->setChecked(anyChecked && value == alignment);
        }
    }
}

// Changes ------------------------------------------------------------------------------------------

void ChartFontToolbar::apply(bool severalKind, const std::function<void(TChart &)> &change)
{
    // Several charts record a ChartsEdit and one chart a ChartEdit; the area then refreshes just
    // the edited charts.
    const QList<TChart *> charts = targetCharts();
    if (charts.isEmpty())
        return;
    m_state.edits.edit(severalKind ? EditKind::ChartsEdit : EditKind::ChartEdit, ChartsScope(charts), [&] {
        for (TChart *chart : charts)
            change(*chart);
        return true;
    });
    m_area.chartsEdited(charts);
}

void ChartFontToolbar::cmbTbFontNameChange()
{
    const SharedText name = m_widgets.cmbTbFontName->currentText();
    // A blanked box (mixed names) gives an empty name, which is ignored.
    if (name.isEmpty())
        return;
    if (applyToMemo([&name](TMemoBox &memo) { memo.font.name = name; }, true) ||
        applyToEvent([&name](TEvent &event) { event.font.name = name; }) ||
        applyToItem(EditKind::ItemFont, [&name](FontSpec &font, int &) { font.name = name; }))
        return;
    apply(m_state.chartEdit.selection.size() >= 2, [&name](TChart &chart) { chart.font.name = name; });
}

void ChartFontToolbar::cmbTbFontSizeChange()
{
    bool isNumber = false;
    const int size = m_widgets.cmbTbFontSize->currentText().toInt(&isNumber);
    // Text that is not a number, or a size of zero or less, is ignored: "12" applies 12, "0" or
    // "abc" nothing.
    if (!isNumber || size <= 0)
        return;
    // true asks the memo to grow to its text after a size change.
    if (applyToMemo([size](TMemoBox &memo) { memo.font.size = size; }, true) ||
        applyToEvent([size](TEvent &event) { event.font.size = size; }) ||
        applyToItem(EditKind::ItemFont, [size](FontSpec &font, int &) { font.size = size; }))
        return;
    apply(m_state.chartEdit.selection.size() >= 2, [size](TChart &chart) { chart.font.size = size; });
}

void ChartFontToolbar::applyFontColor(int color)
{
    // A font colour does not change a memo's text extent, so no growth is asked for.
    if (applyToMemo([color](TMemoBox &memo) { memo.font.color = color; }) ||
        applyToEvent([color](TEvent &event) { event.font.color = color; }) ||
        applyToItem(EditKind::ItemFont, [color](FontSpec &font, int &) { font.color = color; })) {
        showColors(color, m_backColor);
        return;
    }
    // With no target at all, nothing changes and the swatch keeps its colour.
    if (targetCharts().isEmpty())
        return;
    apply(m_state.chartEdit.selection.size() >= 2, [color](TChart &chart) { chart.font.color = color; });
    showColors(color, m_backColor);
}

void ChartFontToolbar::applyBackColor(int color)
{
    // An event has no background.
    if (m_target == FontToolbarTarget::Event)
        return;
    // No event path: the Event target returned above.
    if (applyToMemo([color](TMemoBox &memo) { memo.color = color; }) ||
        applyToItem(EditKind::ItemColor, [color](FontSpec &, int &background) { background = color; })) {
        showColors(m_fontColor, color);
        return;
    }
    if (targetCharts().isEmpty())
        return;
    // Looked up once before the edit; each chart's group then follows its new colour, so a colour
    // with no group slot leaves the charts with an empty group.
    const SharedText group = GroupNameOfColor(m_state.schedule, color);
    apply(m_state.chartEdit.selection.size() >= 2, [color, &group](TChart &chart) {
        chart.color = color;
        chart.group = group;
    });
    showColors(m_fontColor, color);
}

void ChartFontToolbar::actFontColorChangeExecute()
{
    const ChartEditState &edit = m_state.chartEdit;
    int shown = 0;
    // The dialog starts at the current chart's colour even when the selection is mixed;
    // targetCharts being non-empty guarantees a current chart.
    if (!targetCharts().isEmpty())
        shown = edit.current->font.color;
    else if (m_target == FontToolbarTarget::Memo && edit.currentMemo)
        shown = edit.currentMemo->font.color;
    else if (m_target == FontToolbarTarget::Event && edit.currentEvent)
        shown = edit.currentEvent->font.color;
    else if (m_target == FontToolbarTarget::Item || m_target == FontToolbarTarget::Cell)
        shown = m_fontColor;
    else
        return;
    // An empty result applies nothing.
    if (const std::optional<int> chosen = prompts().chooseColor(shown))
        applyFontColor(*chosen);
}

void ChartFontToolbar::actBackColorChangeExecute()
{
    const ChartEditState &edit = m_state.chartEdit;
    int shown = 0;
    // An event target has no background, so it falls through to the return and opens no dialog.
    if (!targetCharts().isEmpty())
        shown = edit.current->color;
    else if (m_target == FontToolbarTarget::Memo && edit.currentMemo)
        shown = edit.currentMemo->color;
    else if (m_target == FontToolbarTarget::Item || m_target == FontToolbarTarget::Cell)
        shown = m_backColor;
    else
        return;
    if (const std::optional<int> chosen = prompts().chooseColor(shown))
        applyBackColor(*chosen);
}

void ChartFontToolbar::actFontColorSetExecute()
{
    // A missing palette function counts as kNone, and kNone applies nothing.
    const int color = m_widgets.fontPaletteColor ? m_widgets.fontPaletteColor() : ColorValue::kNone;
    if (color != ColorValue::kNone)
        applyFontColor(color);
}

void ChartFontToolbar::actBackColorSetExecute()
{
    const int color = m_widgets.backPaletteColor ? m_widgets.backPaletteColor() : ColorValue::kNone;
    if (color != ColorValue::kNone)
        applyBackColor(color);
}

void ChartFontToolbar::applyAlignment(int alignment)
{
    // Only memos and charts take alignment; an event or item target reaches the charts check and
    // stops there.
    if (applyToMemo([alignment](TMemoBox &memo) { memo.alignment = uint8_t(alignment); })) {
        checkAlignment(alignment, true);
        return;
    }
    if (targetCharts().isEmpty())
        return;
    // The buttons show the new alignment before the charts are changed.
    checkAlignment(alignment, true);
    apply(m_state.chartEdit.selection.size() >= 2,
          [alignment](TChart &chart) { chart.alignment = uint8_t(alignment); });
}

void ChartFontToolbar::itmFontLeftClick()
{
    applyAlignment(AlignLeft);
}

void ChartFontToolbar::itmFontCenterClick()
{
    applyAlignment(AlignCenter);
}

void ChartFontToolbar::itmFontRightClick()
{
    applyAlignment(AlignRight);
}
