#pragma once

#include "platform/ui/commandbinding.h"

#include <QObject>

#include <functional>
#include <span>

class ChartAreaController;
class QAction;
class QComboBox;
class TChart;
class TEvent;
class TMemoBox;
enum class EditKind : uint8_t;
struct FontSpec;
struct EditorState;

// The font toolbar's controls as the chart targets use them. The palettes live in the shell; their
// colour is read through a function (ColorValue::kNone when a palette holds none).
struct FontToolbarWidgets
{
    QComboBox *cmbTbFontName = nullptr;
    QComboBox *cmbTbFontSize = nullptr;
    std::function<int()> fontPaletteColor;
    std::function<int()> backPaletteColor;
};

// What the font toolbar shows and changes: the kind of selection last shown on it.
enum class FontToolbarTarget { None, Item, Cell, SingleChart, SeveralCharts, Event, Memo };

// The font toolbar: it shows the font, colours and alignment of its target — the current chart (or
// the selection, blank where the charts differ), memo box, event, or the item panel's item or cell —
// and applies a font name, size, font colour, background colour or alignment chosen there to it,
// recording the undo snapshot first. Items and cells take no alignment.
class ChartFontToolbar : public QObject
{
    Q_OBJECT
public:
    ChartFontToolbar(EditorState &state, ChartAreaController &area, const FontToolbarWidgets &widgets,
                     const CommandLookup &commands, QObject *parent = nullptr);

    static std::span<const CommandBinding<ChartFontToolbar>> bindings();

    // Shows the current chart, or the selection when it holds two or more charts; without a chart
    // the current memo box or event.
    void showChartFont();
    // Shows the item panel's selection: the current cell, or the item's text cell.
    void showItemFont();
    FontToolbarTarget target() const { return m_target; }
    // The colours the "文字" and "背景" items show (0x00BBGGRR).
    int fontColorShown() const { return m_fontColor; }
    int backColorShown() const { return m_backColor; }

    // Handlers.
    void cmbTbFontNameChange();
    void cmbTbFontSizeChange();
    void actFontColorChangeExecute();
    void actBackColorChangeExecute();
    void actFontColorSetExecute();
    void actBackColorSetExecute();
    void itmFontLeftClick();
    void itmFontCenterClick();
    void itmFontRightClick();

signals:
    // The font or colour of the current item or cell changed: the item editor shows it.
    void itemFontChanged();

private:
    // The charts a change applies to: the selection with two or more, else the current chart.
    QList<TChart *> targetCharts() const;
    void apply(bool severalKind, const std::function<void(TChart &)> &change);
    // The memo or event target: records kind 22 or 19 and changes the memo or event; false when
    // the target is neither. A memo's new font name or size lets it grow to its text.
    bool applyToMemo(const std::function<void(TMemoBox &)> &change, bool fontChanged = false);
    bool applyToEvent(const std::function<void(TEvent &)> &change);
    // The item or cell target: records kind 8 (font) or 7 (background) and changes the font and
    // background colour of the current cell or item text cell; false for another target.
    bool applyToItem(EditKind kind, const std::function<void(FontSpec &font, int &color)> &change);
    void showFont(const FontSpec &font, int backColor, int alignment, bool anyAligned);
    void applyFontColor(int color);
    void applyBackColor(int color);
    void applyAlignment(int alignment);
    void showColors(int fontColor, int backColor);
    void checkAlignment(int alignment, bool anyChecked);

    EditorState &m_state;
    ChartAreaController &m_area;
    FontToolbarWidgets m_widgets;
    const CommandLookup &m_commands;
    FontToolbarTarget m_target = FontToolbarTarget::None;
    int m_fontColor = 0;
    int m_backColor = 0;
    // Filling the boxes from a chart is no choice of the user.
    bool m_showing = false;
};
