#pragma once

class WorkingCalendar;

// Pixel rounding of the view: to the nearest integer, halves to the even neighbour. Values beyond
// what a painter can address are held at a large bound instead of overflowing.
int RoundPixels(long double value);

// A length of the screen's chart (pixels at the screen's resolution) on a surface `scale` times
// finer, such as a page at a printer's resolution: truncated, so a scale of 1 keeps it as it is.
inline int ScaledPixels(int screenPixels, double scale)
{
    return int(screenPixels * scale);
}

// A time axis: which timeline positions lie where across a surface `width` pixels wide. The screen
// has one (the chart panel's); a printed page has its own, with its own first day and scale.
struct TimeAxis
{
    double startdate = 0; // first day at x 0, a whole day
    int timeScale = 7;    // days across the width
    long double pixelsPerDay = 1.0L;
    long double pixelsPerHour = 0; // only with timeScale 1
    int width = 0;                 // pixels across, as last scaled
    // Days laid out across the width when the surface holds more than one screen's days at the
    // screen's scale (the HTML page); 0: the time scale's days.
    int columns = 0;

    // Pixels per day and per hour for `width` pixels and the time scale. A width that gives no
    // pixels falls back to 1.0 pixel per day in every branch, so nothing divides by zero.
    void scaleToWidth(int width, const WorkingCalendar &calendar);

    // x of a position.
    int PixelOf(long double position) const;
    // The position under x, snapped to 5 minutes (one-day scale), to the hour (2 to 62 days
    // without `DateFit`) or to the day.
    long double SnapToAxis(int x, const WorkingCalendar &calendar, bool dateFit) const;
    // round(pixelsPerDay), at least 1: the width of one day wherever it is used as a divisor.
    int dayWidthDivisor() const;
    // Days across the surface.
    int dayColumns() const { return columns > 0 ? columns : timeScale; }
};
