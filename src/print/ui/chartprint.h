#pragma once

#include "print/pagegeometry.h"
#include "print/ui/pagepainter.h"

#include "view/chartindex.h"

#include <QDate>
#include <QPageSize>

#include <memory>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class WorkingCalendar;
struct Settings;

// Told by the batch print when the schedule's margins leave no chart and the defaults are used.
inline const QString kMarginsReplacedMessage =
    QStringLiteral("余白が用紙に収まらないため、既定の余白 (上下左右 10 mm) で印刷します。");

// The paper of a driver paper code (`papersize`); A4 for a code no paper size knows.
QPageSize PaperSizeOf(int papersize);
// Puts the schedule's paper size and orientation on `device`, with no margins of the device's own:
// the page draws its margins itself.
void ApplyPageLayout(QPagedPaintDevice &device, const Schedule &schedule);

// The part of the chart print that the view gives: the first day shown and the days across.
struct PrintedRange
{
    double startdate = 0;
    int timeScale = 7;
};

// One run of the chart print on a paged device (a printer, a PDF file or the preview's): the
// geometry for the device's page and resolution and the page painter. The schedule is only read.
class ChartPrint
{
public:
    struct Context
    {
        const Schedule &schedule;
        const WorkingCalendar &calendar;
        const Settings &settings;
        PrintedRange range;
        double today = 0;
        QDate creationDate;
    };

    // `screenDpi` is the screen's vertical resolution: the page is the screen's chart scaled by the
    // device's resolution over it, for the preview (which only draws thinner frames) as for paper.
    ChartPrint(const Context &context, const QPaintDevice &device, double screenDpi, bool preview);

    const PrintPlan &plan() const { return m_plan; }
    // What the geometry was computed from.
    const PrintInputs &inputs() const { return m_inputs; }
    int pageCount() const { return m_plan.pageCount(); }
    // Paints pages `from` .. `to` (from 1; bounded by the page count) on the painter's device,
    // starting a new device page before each but the first. False when no page was in range.
    bool printPages(QPainter &painter, QPagedPaintDevice &device, int from, int to) const;
    void paintPage(QPainter &painter, int page) const;

private:
    static PrintInputs inputsFor(const Context &context, const QPaintDevice &device, double screenDpi,
                                 bool preview);

    ChartIndex m_index;
    PrintInputs m_inputs;
    PrintPlan m_plan;
    PageSource m_source;
    PagePainter m_painter;
};
