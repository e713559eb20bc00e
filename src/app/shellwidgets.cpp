/*
 * Provides small widgets of the window shell: a time-scale label that acts as a button, a
 * drop-down colour button with a swatch grid, a long Japanese date format, and the side panel of
 * the load graph. The side panel places its children by hand. `applyScale` stores the offsets for
 * a strip height, and `place` reapplies them on every resize because the right edge depends on the
 * width. The colour button keeps its own picture, which shows the palette colour, and redraws it
 * whenever the colour or the command changes.
 */
#include "shellwidgets.h"

#include "platform/colorvalue.h"
#include "platform/ui/colors.h"

#include <QAction>
#include <QDate>
#include <QGridLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWidgetAction>

TimeScaleButton::TimeScaleButton(const QString &name, const QString &caption, int tag, QWidget *parent)
    : QLabel(caption, parent), m_tag(tag)
{
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
    setToolTip(QStringLiteral("タイムスケール切り替え"));
    setCursor(Qt::PointingHandCursor);
}

// The tag is emitted only if the left button is released inside the label while it is enabled.
// Dragging off before release cancels the click, as with a push button.
void TimeScaleButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        emit clicked(m_tag);
    QLabel::mouseReleaseEvent(event);
}

namespace {

// The swatches wrap after eight columns. For example, swatch 13 lands in row 1, column 5.
constexpr int kSwatchColumns = 8;
// Each swatch button is four pixels larger than its picture, leaving a 2-pixel rim.
constexpr int kSwatchSize = 16;

} // namespace

ColorPaletteButton::ColorPaletteButton(const QString &name, const QString &glyph, QAction *command,
                                       QWidget *parent)
    : QToolButton(parent), m_glyph(glyph), m_color(ColorValue::kNone)
{
    setObjectName(name);
    // The main part runs the command; MenuButtonPopup gives the arrow its own area, which opens
    // the menu.
    setDefaultAction(command);
    setPopupMode(QToolButton::MenuButtonPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);

    // The menu is a child of the button and the grid a child of the menu, so all of them are
    // deleted with the button.
    auto *menu = new QMenu(this);
    auto *grid = new QWidget(menu);
    auto *layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(4, 4, 4, 4);
    const QList<int> colors = swatches();
    for (int i = 0; i < colors.size(); ++i) {
        auto *swatch = new QToolButton(grid);
        swatch->setObjectName(QStringLiteral("swatch%1").arg(i));
        swatch->setFixedSize(kSwatchSize + 4, kSwatchSize + 4);
        QPixmap pixmap(kSwatchSize, kSwatchSize);
        pixmap.fill(Colors::toQColor(colors[i]));
        swatch->setIcon(QIcon(pixmap));
        swatch->setAutoRaise(true);
        const int bgr = colors[i];
        // The menu closes first; the palette is updated before the signal, so receivers already
        // read the new colour from paletteColor().
        connect(swatch, &QToolButton::clicked, this, [this, menu, bgr] {
            menu->close();
            setPaletteColor(bgr);
            emit colorChosen(bgr);
        });
        layout->addWidget(swatch, i / kSwatchColumns, i % kSwatchColumns);
    }
    auto *gridAction = new QWidgetAction(menu);
    gridAction->setDefaultWidget(grid);
    menu->addAction(gridAction);
    setMenu(menu);
    updatePicture();
    // The command's own changes (enabled state, text) must not wipe the picture.
    connect(command, &QAction::changed, this, &ColorPaletteButton::updatePicture);
}

void ColorPaletteButton::setPaletteColor(int bgr)
{
    m_color = bgr;
    updatePicture();
}

QList<int> ColorPaletteButton::swatches()
{
    // Forty colours, the usual five rows of eight.
    static const int rgb[] = {
        0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333, 0x800000, 0xFF6600,
        0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080, 0xFF0000, 0xFF9900, 0x99CC00, 0x339966,
        0x33CCCC, 0x3366FF, 0x800080, 0x969696, 0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF,
        0x993366, 0xC0C0C0, 0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF,
    };
    QList<int> colors;
    for (int value : rgb)
        colors.append(ColorValue::rgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF));
    return colors;
}

// Draws a 16-pixel picture: the glyph in the top 12 rows and the bar in the bottom rows.
void ColorPaletteButton::updatePicture()
{
    constexpr int size = 16;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The glyph uses the button's text colour, so it follows the current style.
    painter.setPen(palette().color(QPalette::ButtonText));
    QFont glyphFont = font();
    glyphFont.setPixelSize(11);
    painter.setFont(glyphFont);
    painter.drawText(QRect(0, 0, size, size - 4), Qt::AlignCenter, m_glyph);
    const QRect bar(0, size - 4, size - 1, 3);
    const QColor color = Colors::toQColor(m_color);
    // A 1-pixel pen outline of a rect covers one more pixel each way than a fill does. So the fill
    // is widened by one to cover the same area as the empty frame: x 0 to 15 and y 12 to 15.
    if (m_color != ColorValue::kNone && color.isValid())
        painter.fillRect(bar.adjusted(0, 0, 1, 1), color);
    else
        painter.drawRect(bar);
    painter.end();
    setIcon(QIcon(pixmap));
}

QString FormatLongDate(const QDate &date)
{
    static const char16_t *const weekdays[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
    // An invalid date gives an empty string, and the weekday table is not indexed.
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1年%2月%3日(%4)")
        .arg(date.year())
        .arg(date.month())
        .arg(date.day())
        .arg(QString::fromUtf16(weekdays[date.dayOfWeek() - 1]));
}

namespace {

// A label drawn in a colour of its own: inside a toolbar the style paints label text with the
// toolbar's palette, whatever palette the label was given.
class ColouredLabel : public QLabel
{
public:
    ColouredLabel(const QString &text, const QColor &color, QWidget *parent) : QLabel(text, parent), m_color(color)
    {
        QPalette palette = this->palette();
        // The palette is set as well, so anything reading the label's palette sees the same colour
        // as the painted text.
        palette.setColor(QPalette::WindowText, color);
        setPalette(palette);
    }

protected:
    // Paints only the text in the label's own colour; the frame and the style's drawing are
    // skipped.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(m_color);
        painter.setFont(font());
        painter.drawText(contentsRect(), int(alignment()), text());
    }

private:
    QColor m_color;
};

QLabel *sideLabel(const QString &name, const QString &text, const QColor &color, QWidget *parent)
{
    // An invalid colour (the group name's QColor()) gives a plain QLabel that keeps the style's
    // colours.
    QLabel *label = color.isValid() ? new ColouredLabel(text, color, parent) : new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

constexpr int kOptionButtonHeight = 18;
constexpr int kSideMargin = 2;

} // namespace

LoadGraphSidePanel::LoadGraphSidePanel(QWidget *parent)
    : QWidget(parent),
      m_groupName(sideLabel(QStringLiteral("lblFukaGroupName"), QStringLiteral("全グループ"), QColor(), this)),
      m_max(sideLabel(QStringLiteral("lblFukaMax"), QStringLiteral("100"), QColor(Qt::red), this)),
      m_mid(sideLabel(QStringLiteral("lblFukaMid"), QStringLiteral("50"), QColor(Qt::blue), this)),
      m_option(new QPushButton(QStringLiteral("負荷条件"), this))
{
    setObjectName(QStringLiteral("pnlGraphSide"));
    // The scale labels are small, so the half-line label of the lowest strip keeps clear of the
    // top one.
    for (QLabel *label : {m_max, m_mid}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        QFont small = label->font();
        small.setPixelSize(9);
        label->setFont(small);
    }
    m_option->setObjectName(QStringLiteral("btnFukaOption"));
    m_option->setToolTip(QStringLiteral("負荷グラフ条件設定"));
    m_option->setFixedHeight(kOptionButtonHeight);
    m_option->setFocusPolicy(Qt::NoFocus);
    // Height is fixed separately by applyScale; width comes from the owner's geometry.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // These starting values equal the members' defaults and give a 20-pixel strip until the owner
    // applies the real scale.
    applyScale(QStringLiteral("100"), QStringLiteral("50"), 20, 7, 1, 4);
}

void LoadGraphSidePanel::applyScale(const QString &maxText, const QString &midText, int panelHeight,
                                    int midLabelTop, int buttonTop, int groupLabelTop)
{
    m_max->setText(maxText);
    m_mid->setText(midText);
    m_midLabelTop = midLabelTop;
    m_buttonTop = buttonTop;
    m_groupLabelTop = groupLabelTop;
    // setFixedHeight may already resize and trigger place(), but the explicit call also covers a
    // height that did not change.
    setFixedHeight(panelHeight);
    place();
}

void LoadGraphSidePanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// Worked through for a width of 100 with scale labels 20 wide: `right` is 98, and the scale labels
// occupy x 78 to 97. With a 60-wide button at x 2, the group name starts at 66 and gets 98 - 20 -
// 4 - 66 = 8 pixels. A narrower panel clamps that width to 0.
void LoadGraphSidePanel::place()
{
    // Labels keep their text's height; the small strip lets the two scale labels overlap, as the
    // half line lies only 7 pixels below the top.
    const int labelHeight = m_max->sizeHint().height();
    const int scaleWidth = std::max(m_max->sizeHint().width(), m_mid->sizeHint().width());
    const int right = width() - kSideMargin;
    m_max->setGeometry(right - scaleWidth, 0, scaleWidth, labelHeight);
    m_mid->setGeometry(right - scaleWidth, m_midLabelTop, scaleWidth, labelHeight);
    // Where the two scale labels overlap, the half-line label is drawn on top.
    m_mid->raise();
    const int buttonWidth = m_option->sizeHint().width();
    m_option->setGeometry(kSideMargin, m_buttonTop, buttonWidth, kOptionButtonHeight);
    const int groupLeft = kSideMargin + buttonWidth + 4;
    m_groupName->setGeometry(groupLeft, m_groupLabelTop, std::max(0, right - scaleWidth - 4 - groupLeft),
                             labelHeight);
}
