#pragma once

// A started main window on a made-up schedule, for the tests that edit charts: items added in
// code, charts put on them by date, the view laid out again after a change made behind its back.

#include "app/mainwindow.h"
#include "app/viewcontroller.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "support/windowfixture.h"

#include <QCoreApplication>
#include <QDate>

namespace ChartWindow {

// A date-time of December 2026 (or another month of 2026).
inline double at(int month, int day, int hour = 0)
{
    return DateTime::fromDate(QDate(2026, month, day)) + hour / 24.0;
}

inline void relayout(TfrmMain &window)
{
    window.view().documentReset();
    QCoreApplication::processEvents();
}

// The window at 1000 × 600 with `items` new items, the view from 2026/12/07 on the "1ヶ月" scale.
inline TfrmMain &start(WindowFixture &fixture, int items, const Settings &settings)
{
    TfrmMain &window = fixture.start({fixture.writeSettings(settings)});
    window.resize(1000, 600);
    Schedule &schedule = window.schedule();
    for (int i = 0; i < items; ++i)
        schedule.AddItem(window.settings());
    schedule.startdate = at(12, 7);
    schedule.calendarindex = 4; // "1ヶ月"
    relayout(window);
    return window;
}

// A chart from `start` to `end` on line `line` of item `item`, with a fresh id and the text "作業<id>".
inline TChart *addChart(TfrmMain &window, int item, double start, double end, int line = 0)
{
    const WorkingCalendar &calendar = window.calendar();
    auto chart = std::make_unique<TChart>(window.settings());
    chart->startdate = start;
    chart->enddate = end;
    chart->startposition = calendar.PositionOf(start);
    chart->endposition = calendar.PositionOf(end);
    chart->nissuu = chart->endposition - chart->startposition;
    chart->line = line;
    chart->idno = window.schedule().takeChartId();
    chart->text = QStringLiteral("作業%1").arg(chart->idno);
    return window.schedule().itemlist[item]->addChart(std::move(chart));
}

} // namespace ChartWindow
