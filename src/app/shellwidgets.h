#pragma once

#include "platform/ui/paintbox.h"

#include <QLabel>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QAction;
class QPushButton;

// One of the eleven time-scale buttons of the date panel: a framed label with the number of days
// it shows as its tag (999 for the custom scale).
class TimeScaleButton : public QLabel
{
    Q_OBJECT
public:
    TimeScaleButton(const QString &name, const QString &caption, int tag, QWidget *parent = nullptr);
    int tag() const { return m_tag; }

signals:
    void clicked(int tag);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_tag;
};

// A drop-down colour button: pressing it runs its command with the colour the palette holds; the
// arrow opens a grid of colour swatches. Its picture carries a 4-pixel bar of the palette colour
// along the bottom, or an empty framed bar when the palette holds no colour.
class ColorPaletteButton : public QToolButton
{
    Q_OBJECT
public:
    ColorPaletteButton(const QString &name, const QString &glyph, QAction *command,
                       QWidget *parent = nullptr);

    // 0x00BBGGRR, or ColorValue::kNone when the palette holds no colour.
    int paletteColor() const { return m_color; }
    void setPaletteColor(int bgr);

    // The swatch colours of the grid, row by row (0x00BBGGRR).
    static QList<int> swatches();

signals:
    // A swatch was picked; the palette already holds it.
    void colorChosen(int bgr);

private:
    void updatePicture();

    QString m_glyph;
    int m_color;
};

// The panel left of the load graph: the group name, the load-condition button and the two scale
// labels, placed for the strip's height: "100" (red) at the top right, "50" (blue) on the half
// line, the button (18 high) centred and the group name 3 pixels below the button's top. It is
// exactly as high as the strip.
class LoadGraphSidePanel : public QWidget
{
    Q_OBJECT
public:
    explicit LoadGraphSidePanel(QWidget *parent = nullptr);

    QLabel *groupName() const { return m_groupName; }
    QLabel *maxLabel() const { return m_max; }
    QLabel *midLabel() const { return m_mid; }
    QPushButton *optionButton() const { return m_option; }

    // Texts and places for a strip `panelHeight` high.
    void applyScale(const QString &maxText, const QString &midText, int panelHeight, int midLabelTop,
                    int buttonTop, int groupLabelTop);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QLabel *m_groupName;
    QLabel *m_max;
    QLabel *m_mid;
    QPushButton *m_option;
    int m_midLabelTop = 7;
    int m_buttonTop = 1;
    int m_groupLabelTop = 4;
};

// "2026年12月13日(日)": year, month and day without leading zeros and the short Japanese weekday.
QString FormatLongDate(const QDate &date);
