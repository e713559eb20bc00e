// Sorting items by their text, as a ratio measured in one run:
//  - SortItems by "項目内容" over 100,000 items / encoding their texts to CP932 and sorting those
//    keys alone (goal: at most 2; each text is encoded once, never per comparison).
//  - adding an item at the end of 100,000 items / of 1,000 (goal: at most 1.2; the layout starts
//    at the new item and the chart caches stay).
// Run: ./build/bench/bench_itemsort (it uses the offscreen platform itself)

#include "app/mainwindow.h"
#include "app/viewcontroller.h"
#include "edit/item/itemops.h"
#include "platform/textcodec.h"
#include "settings/settings.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kItems = 100000;

// Japanese item texts in a scrambled order (a fixed generator, so every run sorts the same list).
QStringList Texts()
{
    static const char *const words[] = {"設計",   "製造", "検査", "出荷", "打合せ", "ｱｯｾﾝﾌﾞﾘ",
                                        "Review", "試作", "図面", "承認", "部品",   "手配"};
    QStringList texts;
    texts.reserve(kItems);
    uint32_t state = 12345;
    for (int i = 0; i < kItems; ++i) {
        state = state * 1103515245u + 12345u;
        const int word = int((state >> 16) % std::size(words));
        texts.append(QString::fromUtf8(words[word]) + QString::number((state >> 4) % 100000));
    }
    return texts;
}

// Best time in milliseconds of `work` over `runs` runs, `prepare` untimed before each.
double millisecondsOf(int runs, const std::function<void()> &prepare, const std::function<void()> &work)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// Median time in microseconds of one "項目の追加" at the end of `items` items.
double microsecondsPerAdd(int items)
{
    TfrmMain window{Settings()};
    window.resize(1280, 800);
    for (int i = 0; i < items; ++i)
        window.schedule().AddItem(window.settings());
    window.show();
    window.view().documentReset();
    QCoreApplication::processEvents();
    QAction *add = window.action(QStringLiteral("actItemAdd"));
    std::vector<double> times;
    for (int run = 0; run < 41; ++run) {
        QElapsedTimer timer;
        timer.start();
        add->trigger();
        times.push_back(timer.nsecsElapsed() / 1000.0);
        QCoreApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void sortRatio()
{
    const QStringList texts = Texts();
    Settings settings;

    std::vector<QByteArray> keys;
    const double baseline = millisecondsOf(
        5, [&] { keys.clear(); },
        [&] {
            keys.reserve(texts.size());
            for (const QString &text : texts)
                keys.push_back(TextCodec::toCp932(text));
            std::sort(keys.begin(), keys.end());
        });

    Schedule schedule;
    const double sorting = millisecondsOf(
        5,
        [&] {
            schedule.DisposeSchedule();
            for (const QString &text : texts)
                schedule.AddItem(settings)->text = text;
        },
        [&] { SortItems(schedule, SortCriterion::Text, false, 0); });

    std::printf("CP932 keys alone, %d texts: %.1f ms\n", kItems, baseline);
    std::printf("SortItems by text:           %.1f ms\n", sorting);
    std::printf("ratio (goal <= 2):           %.2f\n", sorting / baseline);
}

void addRatio()
{
    const double small = microsecondsPerAdd(1000);
    const double large = microsecondsPerAdd(100000);
    std::printf("add at the end: 1,000 items %.0f us, 100,000 items %.0f us, ratio %.2f (goal <= 1.2)\n",
                small, large, large / small);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    sortRatio();
    addRatio();
    return 0;
}
