#pragma once

#include <QString>

class QFont;
class QPainter;
class QRect;
class Schedule;

// How a chart is added. The status bar's help for the chart area ends with it, and a schedule
// without any chart shows it in its chart area, so that a first chart is found without hunting.
inline const QString kChartAddHint =
    QStringLiteral("チャートの追加：＋チャート ボタン、または Ctrl+A の後に行をクリック");

// A chart needs an item row to stand on; a schedule without items says first how to add one.
inline const QString kItemAddHint = QStringLiteral("項目の追加：Ctrl+Alt+A、または 編集メニューの「項目の追加」");

// The status bar's help while the mouse is over the chart area: how to add a chart first, where a
// narrow window still shows it, then the selection and move gestures.
inline const QString kChartAreaHelp =
    kChartAddHint + QStringLiteral("　Ctrl＋クリック：チャートを複数選択　Shift＋ドラッグ：チャートを縦方向へ移動");

// True while no item of `schedule`, shown or hidden, holds a chart.
bool HasNoCharts(const Schedule &schedule);

// Draws kChartAddHint in `font` in the middle of `area` (the visible chart area), on a light box so
// that it reads over the grid; above it kItemAddHint when the schedule has no item yet.
void PaintChartAddHint(QPainter &painter, const QRect &area, const QFont &font, bool noItems);
