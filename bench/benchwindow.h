#pragma once

// The main window at 1920 x 1080 on a generated schedule, three months from 2026/06/01 in view,
// shown and laid out: the start of the benchmarks that time work in the window.

#include "app/mainwindow.h"
#include "app/viewcontroller.h"
#include "model/datetime.h"
#include "platform/ui/paintbox.h"
#include "schedulegen.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QDate>

#include <functional>
#include <memory>

namespace BenchWindow {

// `generated` runs around the schedule's generation (to measure what it costs, for example).
inline std::unique_ptr<TfrmMain> start(int items, int chartsPerItem,
                                       const std::function<void(const std::function<void()> &)> &generated = {})
{
    auto window = std::make_unique<TfrmMain>(Settings());
    window->resize(1920, 1080);
    const auto generate = [&] {
        GenerateSchedule(window->schedule(), window->calendar(), window->settings(), items, chartsPerItem);
    };
    if (generated)
        generated(generate);
    else
        generate();
    window->schedule().startdate = DateTime::fromDate(QDate(2026, 6, 1));
    window->schedule().calendarindex = 6; // three months
    window->show();
    window->view().documentReset();
    QCoreApplication::processEvents();
    return window;
}

// A chart of the first rows that lies well inside the chart area, at least `minWidth` pixels wide.
inline TChart *visibleChart(TfrmMain &window, int minWidth = 0)
{
    const int width = window.pbxChart()->width();
    for (const auto &item : window.schedule().itemlist)
        for (const auto &chart : item->chartlist)
            if (chart->rect.left > 50 && chart->rect.right < width - 200 &&
                chart->rect.right - chart->rect.left > minWidth && chart->rect.bottom < 600)
                return chart.get();
    return nullptr;
}

} // namespace BenchWindow
