#include "print/ui/listreports.h"

#include "model/datetime.h"
#include "model/records.h"
#include "print/pagegeometry.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace {

// One column of the schedule list: caption, widths (0.1 mm) portrait and landscape, alignment and
// the text of a row.
struct ListColumn
{
    const char16_t *caption;
    qreal portraitWidth;
    qreal landscapeWidth;
    Qt::Alignment alignment;
    // The captureless lambdas in kListColumns convert to this plain function pointer, so the table
    // can be a constant array.
    QString (*text)(const TPrintRec2 &row, bool withTime);
    bool date; // printed smaller with the time
};

// One cell of a detail row: its width (0.1 mm), alignment, text and font size.
struct DetailCell
{
    qreal width;
    Qt::Alignment alignment;
    QString text;
    // Font size handed to ReportFont for this cell.
    qreal points;
};

// Left-aligned texts wrap in their cells and a row grows to its longest one, so nothing is cut;
// the other cells hold one line.
bool wraps(const DetailCell &cell)
{
    return cell.alignment == Qt::AlignLeft;
}

// Only left-aligned cells are measured, each with WrappedCellHeight at its own font and width;
// centered and right-aligned cells hold one line and don't count.
qreal detailRowHeight(const QList<DetailCell> &cells)
{
    qreal height = 0;
    for (const DetailCell &cell : cells)
        if (wraps(cell))
            height = std::max(height, WrappedCellHeight(ReportFont(cell.points), cell.width, cell.text));
    return height;
}

void paintDetailRow(QPainter &painter, const QRectF &band, const QList<DetailCell> &cells)
{
    // Cells follow each other from the band's left edge with no gap, and each takes the band's
    // full height, so one-line cells stretch to a row grown by a wrapping cell.
    qreal x = band.left();
    for (const DetailCell &cell : cells) {
        painter.setFont(ReportFont(cell.points));
        const QRectF rect(x, band.top(), cell.width, band.height());
        if (wraps(cell))
            PaintWrappedCell(painter, rect, cell.text, cell.alignment);
        else
            PaintRuledCell(painter, rect, cell.text, cell.alignment);
        x += cell.width;
    }
}

// Dates in 7 points when they carry the time, else like every other text in 9.
qreal detailPoints(bool date, bool withTime)
{
    // A start-date column with time gives 7; the same column without time gives 9; a non-date
    // column always gives 9.
    return date && withTime ? 7 : 9;
}

QString shortDate(double day, bool withTime)
{
    const QDateTime moment = DateTime::toDateTime(day);
    // No year is printed; a moment on 3 March at 14:05 prints "03/03 14:05" with time and "03/03"
    // without.
    return moment.toString(withTime ? QStringLiteral("MM/dd hh:mm") : QStringLiteral("MM/dd"));
}

// Table order is the left-to-right order of both the caption line and the rows. The widths add up
// to 1900 portrait and 2760 landscape. An actual date of 0 prints blank, and the remark lines are
// joined with '\n' so the wrapping cell shows each on its own line.
const std::array<ListColumn, 10> kListColumns{{
    {u"項目", 300, 480, Qt::AlignLeft, [](const TPrintRec2 &r, bool) { return r.itemText; }, false},
    {u"サブ項目", 180, 300, Qt::AlignLeft, [](const TPrintRec2 &r, bool) { return r.lineLabel; }, false},
    {u"内容", 320, 520, Qt::AlignLeft, [](const TPrintRec2 &r, bool) { return r.chartText; }, false},
    {u"開始日", 160, 180, Qt::AlignCenter, [](const TPrintRec2 &r, bool t) { return shortDate(r.start, t); },
     true},
    {u"終了日", 160, 180, Qt::AlignCenter, [](const TPrintRec2 &r, bool t) { return shortDate(r.end, t); },
     true},
    {u"予定数", 140, 160, Qt::AlignRight, [](const TPrintRec2 &r, bool) { return r.planned; }, false},
    {u"実績日", 160, 180, Qt::AlignCenter,
     [](const TPrintRec2 &r, bool t) { return r.actualDate != 0 ? shortDate(r.actualDate, t) : QString(); },
     true},
    {u"実績数", 140, 160, Qt::AlignRight, [](const TPrintRec2 &r, bool) { return r.actual; }, false},
    {u"達成率", 120, 130, Qt::AlignRight, [](const TPrintRec2 &r, bool) { return r.rate; }, false},
    {u"備考", 220, 470, Qt::AlignLeft, [](const TPrintRec2 &r, bool) { return TextLines(r.remarks).join(u'\n'); },
     false},
}};

constexpr qreal kTitleHeight = 90;
constexpr qreal kLineHeight = 50;
constexpr qreal kRowHeight = 55;
constexpr qreal kFooterHeight = 50;

// Shared by all three reports: "n / m ページ" centered in the footer band, from the page's number and
// count.
void paintPageNumberFooter(QPainter &painter, const QRectF &band, const BandReport::Page &page)
{
    painter.setFont(ReportFont(9));
    painter.drawText(band, Qt::AlignCenter,
                     QStringLiteral("%1 / %2 ページ").arg(page.number).arg(page.count));
}

} // namespace

BandReport ScheduleListReport(std::shared_ptr<const std::vector<TPrintRec2>> rows, const ListFilter &filter,
                              bool landscape, const QDate &printDate)
{
    BandReport report;
    report.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // 90 + 3 × 50 = 240: the title strip, then the group line, the date-range line and the caption
    // line. The print date and "ページ n" are right-aligned in the first two line heights from the
    // top.
    report.headerHeight = kTitleHeight + 3 * kLineHeight;
    report.detailHeight = kRowHeight;
    report.footerHeight = kFooterHeight;
    report.detailCount = int(rows->size());
    const auto widthOf = [landscape](const ListColumn &column) {
        return landscape ? column.landscapeWidth : column.portraitWidth;
    };
    // The range uses two-digit years, while the print date in the header uses four.
    const QString range = DateTime::toDate(filter.firstDay).toString(QStringLiteral("yy/MM/dd")) +
                          QStringLiteral("～") +
                          DateTime::toDate(filter.lastDay).toString(QStringLiteral("yy/MM/dd"));
    const QString group = filter.group;
    // [=] copies printDate, range, group and widthOf into the callback, so it stays valid after
    // this function returns.
    report.paintHeader = [=](QPainter &painter, const QRectF &band, const BandReport::Page &page) {
        painter.setFont(ReportFont(14, true));
        painter.drawText(QRectF(band.left(), band.top(), band.width(), kTitleHeight), Qt::AlignCenter,
                         kScheduleListTitle);
        painter.setFont(ReportFont(9));
        const QRectF right(band.left(), band.top(), band.width(), kLineHeight);
        painter.drawText(right, Qt::AlignRight | Qt::AlignVCenter,
                         printDate.toString(QStringLiteral("yyyy/MM/dd")));
        painter.drawText(right.translated(0, kLineHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("ページ %1").arg(page.number));
        qreal y = band.top() + kTitleHeight;
        // Without a group the line stays blank but y still advances past it, so the range and the
        // captions keep their place on every schedule list.
        if (!group.isEmpty())
            painter.drawText(QRectF(band.left(), y, band.width() / 2, kLineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("グループ：") + group);
        y += kLineHeight;
        painter.drawText(QRectF(band.left(), y, band.width() / 2, kLineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("日付範囲：") + range);
        y += kLineHeight;
        qreal x = band.left();
        // Captions are ruled cells at the same widths as the detail cells, so the header lines up
        // with the columns below.
        for (const ListColumn &column : kListColumns) {
            PaintRuledCell(painter, QRectF(x, y, widthOf(column), kLineHeight),
                           QString::fromUtf16(column.caption), Qt::AlignCenter);
            x += widthOf(column);
        }
    };
    const bool withTime = filter.withTime;
    // The copied shared pointer keeps the rows alive as long as the report's callbacks; at()
    // throws std::out_of_range for an index outside the rows.
    const auto cellsOf = [=](int index) {
        const TPrintRec2 &row = rows->at(size_t(index));
        QList<DetailCell> cells;
        for (const ListColumn &column : kListColumns)
            cells.append({widthOf(column), column.alignment, column.text(row, withTime),
                          detailPoints(column.date, withTime)});
        return cells;
    };
    // Both callbacks rebuild the cells from the same row, so the height found here matches what
    // paintDetail draws.
    report.detailHeightOf = [=](int index) { return detailRowHeight(cellsOf(index)); };
    report.paintDetail = [=](QPainter &painter, const QRectF &band, int index) {
        paintDetailRow(painter, band, cellsOf(index));
    };
    report.paintFooter = paintPageNumberFooter;
    return report;
}

namespace {

// One column of the ToDo list: caption, widths (0.1 mm) portrait and landscape, alignment.
struct ToDoColumn
{
    const char16_t *caption;
    qreal portraitWidth;
    qreal landscapeWidth;
    Qt::Alignment alignment;
    bool date;
};

const std::array<ToDoColumn, 9> kToDoColumns{{
    {u"項目", 280, 530, Qt::AlignLeft, false},
    {u"サブ項目", 200, 330, Qt::AlignLeft, false},
    {u"内容", 260, 560, Qt::AlignLeft, false},
    // Wide enough for "yy/MM/dd hh:nn".
    {u"開始日", 260, 240, Qt::AlignCenter, true},
    {u"終了日", 260, 240, Qt::AlignCenter, true},
    {u"予定数", 140, 160, Qt::AlignRight, false},
    {u"実績日", 260, 240, Qt::AlignCenter, true},
    {u"実績数", 140, 160, Qt::AlignRight, false},
    {u"完了", 80, 100, Qt::AlignCenter, false},
}};

} // namespace

BandReport ToDoListReport(std::shared_ptr<const std::vector<ToDoReportRow>> rows, const QDate &firstDay,
                          const QDate &lastDay, bool landscape, bool withTime, const QDate &printDate)
{
    BandReport report;
    report.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // 90 + 2 × 50 = 180: like the schedule list but without the group line.
    report.headerHeight = kTitleHeight + 2 * kLineHeight;
    report.detailHeight = kRowHeight;
    report.footerHeight = kFooterHeight;
    report.detailCount = int(rows->size());
    const auto widthOf = [landscape](const ToDoColumn &column) {
        return landscape ? column.landscapeWidth : column.portraitWidth;
    };
    const QString range = firstDay.toString(QStringLiteral("yy/MM/dd")) + QStringLiteral("～") +
                          lastDay.toString(QStringLiteral("yy/MM/dd"));
    report.paintHeader = [=](QPainter &painter, const QRectF &band, const BandReport::Page &page) {
        painter.setFont(ReportFont(14, true));
        painter.drawText(QRectF(band.left(), band.top(), band.width(), kTitleHeight), Qt::AlignCenter,
                         kToDoListTitle);
        painter.setFont(ReportFont(9));
        const QRectF right(band.left(), band.top(), band.width(), kLineHeight);
        painter.drawText(right, Qt::AlignRight | Qt::AlignVCenter,
                         printDate.toString(QStringLiteral("yyyy/MM/dd")));
        painter.drawText(right.translated(0, kLineHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("ページ %1").arg(page.number));
        qreal y = band.top() + kTitleHeight;
        painter.drawText(QRectF(band.left(), y, band.width() / 2, kLineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("日付範囲：") + range);
        y += kLineHeight;
        qreal x = band.left();
        for (const ToDoColumn &column : kToDoColumns) {
            PaintRuledCell(painter, QRectF(x, y, widthOf(column), kLineHeight),
                           QString::fromUtf16(column.caption), Qt::AlignCenter);
            x += widthOf(column);
        }
    };
    const auto cellsOf = [=](int index) {
        const ToDoReportRow &row = rows->at(size_t(index));
        QList<DetailCell> cells;
        for (size_t c = 0; c < kToDoColumns.size(); ++c) {
            const ToDoColumn &column = kToDoColumns[c];
            // Texts are taken from row.cells by position. Each column past the row's last text
            // shows "完了" for a completed row and stays blank otherwise. A row of eight texts fills
            // the ninth, completion, column from row.completed; a completed row of six texts shows
            // "完了" in columns seven to nine.
            const QString text = c < row.cells.size() ? row.cells[c]
                                                      : (row.completed ? QStringLiteral("完了") : QString());
            cells.append({widthOf(column), column.alignment, text, detailPoints(column.date, withTime)});
        }
        return cells;
    };
    report.detailHeightOf = [=](int index) { return detailRowHeight(cellsOf(index)); };
    report.paintDetail = [=](QPainter &painter, const QRectF &band, int index) {
        paintDetailRow(painter, band, cellsOf(index));
    };
    report.paintFooter = paintPageNumberFooter;
    return report;
}

// dayOfWeek runs 1 (Monday) to 7 (Sunday), and % 7 turns Sunday into 0 to match the table that
// starts at 日: a Sunday gives 7 % 7 = 0 → 日, a Monday gives 1 → 月.
QString ProjectDateText(double dayNumber)
{
    static const std::array<const char16_t *, 7> kWeekdays{u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    const QDate date = DateTime::toDate(dayNumber);
    return QStringLiteral("%1年%2月%3日(%4)")
        .arg(date.year())
        .arg(date.month())
        .arg(date.day())
        .arg(QString::fromUtf16(kWeekdays[size_t(date.dayOfWeek() % 7)]));
}

BandReport ProjectInfoReport(const Schedule &schedule, const QString &fileName, const QDate &today)
{
    struct SheetRow
    {
        QString caption;
        QString value;
        // The two shares add up to 1, so the two multi-line rows fill the band down to its bottom.
        qreal share; // of the height left for the multi-line rows; 0 for one line
    };
    // Only the contents and remarks are multi-line; any "\r\n" in them becomes a single "\n"
    // before drawing.
    const std::vector<SheetRow> sheet{
        {QStringLiteral("プロジェクトタイトル"), schedule.title, 0},
        {QStringLiteral("ファイル名"), fileName, 0},
        {QStringLiteral("スケジュール期間"),
         ProjectDateText(schedule.projectStDate) + QStringLiteral("～") +
             ProjectDateText(schedule.projectEdDate),
         0},
        {QStringLiteral("プロジェクト担当者"), schedule.projectTantousha, 0},
        {QStringLiteral("プロジェクトの内容"),
         QString(schedule.projectNaiyou).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), 0.6},
        {QStringLiteral("備考"),
         QString(schedule.projectBikou).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), 0.4},
    };
    BandReport report;
    report.orientation = QPageLayout::Landscape;
    report.headerHeight = kTitleHeight + kLineHeight;
    report.detailHeight = 0; // one band over the body
    report.footerHeight = kFooterHeight;
    report.detailCount = 1;
    // Only today is captured, and the page is unused because this header shows no page number.
    report.paintHeader = [today](QPainter &painter, const QRectF &band, const BandReport::Page &) {
        painter.setFont(ReportFont(16, true));
        painter.drawText(QRectF(band.left(), band.top(), band.width(), kTitleHeight), Qt::AlignCenter,
                         kProjectInfoTitle);
        painter.setFont(ReportFont(9));
        painter.drawText(QRectF(band.left(), band.top() + kTitleHeight, band.width(), kLineHeight),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("作成日:") + today.toString(QStringLiteral("yyyy/MM/dd")) +
                             QStringLiteral("  "));
    };
    report.paintDetail = [sheet](QPainter &painter, const QRectF &band, int) {
        constexpr qreal kCaptionWidth = 450;
        constexpr qreal kOneLine = 90;
        // Four one-line rows × 90 = 360 fixed. rest is the band height less 360 and a top margin
        // of 20, but never below 0. A body band of 1500 gives rest 1120, a contents row of 672 and
        // a remarks row of 448.
        qreal fixed = 0;
        for (const SheetRow &row : sheet)
            fixed += row.share == 0 ? kOneLine : 0;
        const qreal rest = std::max<qreal>(0, band.height() - fixed - 20);
        qreal y = band.top() + 20;
        painter.setFont(ReportFont(10));
        for (const SheetRow &row : sheet) {
            const qreal height = row.share == 0 ? kOneLine : rest * row.share;
            const QRectF caption(band.left(), y, kCaptionWidth, height);
            const QRectF value(band.left() + kCaptionWidth, y, band.width() - kCaptionWidth, height);
            painter.drawRect(caption);
            painter.drawRect(value);
            // Captions are inset 20 on each side. Values are inset 20 across and 15 top and
            // bottom. One-line values are centered vertically, while the multi-line ones start at
            // the top and wrap at word breaks.
            painter.drawText(caption.adjusted(20, 0, -20, 0), Qt::AlignLeft | Qt::AlignVCenter, row.caption);
            painter.drawText(value.adjusted(20, 15, -20, -15),
                             int(row.share == 0 ? Qt::AlignVCenter : Qt::AlignTop) | Qt::AlignLeft |
                                 Qt::TextWordWrap,
                             row.value);
            y += height;
        }
    };
    report.paintFooter = paintPageNumberFooter;
    return report;
}
