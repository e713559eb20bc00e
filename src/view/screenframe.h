#pragma once

#include <QColor>
#include <QRect>

class QPaintDevice;
class QPainter;
class Schedule;
struct Settings;

// The frame of the window's chart view as the exports draw it: the item panel on the left with the
// title and the column titles above it, the date header above the chart area, a splitter between.
// The PNG export and the HTML page lay their regions out alike, so both look like the window.
struct ScreenFrame
{
    int itemWidth = 0;    // the item panel
    int chartLeft = 0;    // x of the chart area and the date header
    int headerHeight = 0; // the date header, and the title with the column titles beside it
    int titleHeight = 0;  // the column titles' band at the bottom of the header's height

    // The frame for a view `width` pixels across drawn on `device`.
    static ScreenFrame of(const Schedule &schedule, const Settings &settings, const QPaintDevice *device,
                          int width);
    QRect titleBand() const { return QRect(0, 0, itemWidth, headerHeight - titleHeight); }
    QRect columnTitleBand() const { return QRect(0, headerHeight - titleHeight, itemWidth, titleHeight); }
};

// The window's own colours where no setting gives one: the panel background and the splitter.
inline const QColor kScreenPanelColor(0xF0, 0xF0, 0xF0);
inline const QColor kScreenFrameColor(0xA0, 0xA0, 0xA0);
constexpr int kScreenSplitterWidth = 2;

// The corner above the item panel: the schedule's title, and below it one row of title cells as
// the column-title grid shows them.
void PaintTitleCorner(QPainter &painter, const ScreenFrame &frame, const Schedule &schedule);
