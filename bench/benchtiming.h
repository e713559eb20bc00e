#pragma once

// Timing helpers shared by the benchmarks: one timed run, the median of several, and two pieces
// of work timed in turn so both see the same machine state.

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace BenchTiming {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Median time in milliseconds of `work` over `runs` runs.
inline double medianMilliseconds(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(millisecondsOf(work));
    return median(times);
}

// Median time in microseconds of `work(run)` over `runs` runs.
inline double medianMicroseconds(int runs, const std::function<void(int run)> &work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(1000.0 * millisecondsOf([&] { work(run); }));
    return median(times);
}

// Medians in milliseconds of two pieces of work timed in turn, after one warm-up run of each.
inline std::pair<double, double> interleavedMedians(int runs, const std::function<void()> &first,
                                                    const std::function<void()> &second)
{
    first();
    second();
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(millisecondsOf(first));
        b.push_back(millisecondsOf(second));
    }
    return {median(a), median(b)};
}

} // namespace BenchTiming
