#pragma once

#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "print/pdftextmap.h"
#include "print/ui/bandreport.h"
#include "support/testfiles.h"

#include <QBuffer>
#include <QDate>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTime>

// A small schedule for the list reports and CSV files, March 2026 (the 1st is a Sunday), working
// hours 8 to 17:
//   item 1 "設計\r\n詳細", sub-items shown, line 1 cell "画面", line 2 cell empty:
//     "後"        line 1, 10th 08:00 - 12th 17:00, planned 5, group B, key K-4
//     見積"A"      line 1, same dates (equal sort keys, listed after "後"), planned 10,
//                 remarks of two lines, group B, key K-2
//     "帳票"      line 2, 5th 08:00 - 6th 12:30, planned 12345, actual 6000 on the 6th 12:00,
//                 standard time 8 h 30 min, remarks with trailing blanks, group A, key K-1
//     (no text)   line 1, 2nd 08:00 - 3rd 17:00, completed, planned 0, actual 3 on the 3rd
//                 17:00, group A, no key
//   item 2 "外注", not printed: "非印刷", 16th 08:00 - 17th 17:00, planned 7, key K-5
//   item 3 (no text), sub-items hidden: (no text), 20th 08:00 - 17:00, planned 1234567, group A,
//     key K"6
namespace ReportFixture {

inline double at(int day, int hour, int minute = 0)
{
    return DateTime::fromDateTime(QDateTime(QDate(2026, 3, day), QTime(hour, minute)));
}

inline TChart *addChart(TItem &item, const WorkingCalendar &calendar, int line, double start, double end,
                        const QString &text, int yotei, const QString &group, const QString &key)
{
    auto chart = std::make_unique<TChart>();
    chart->line = line;
    chart->startdate = start;
    chart->enddate = end;
    chart->startposition = calendar.PositionOf(start);
    chart->endposition = calendar.PositionOf(end);
    chart->nissuu = chart->endposition - chart->startposition;
    chart->text = text;
    chart->yotei = yotei;
    chart->group = group;
    chart->keyCode = key;
    chart->itemIndex = item.index;
    return item.addChart(std::move(chart));
}

inline TItem &addItem(Schedule &schedule, const QString &text, int lines, bool subItemsShown)
{
    auto item = std::make_unique<TItem>();
    item->index = int(schedule.itemlist.size());
    item->text = text;
    item->subitemvisible = subItemsShown;
    for (int k = 0; k < lines; ++k)
        item->lines.push_back(std::make_unique<TSubItem>());
    schedule.itemlist.push_back(std::move(item));
    return *schedule.itemlist.back();
}

inline void build(Schedule &schedule, const WorkingCalendar &calendar)
{
    TItem &design = addItem(schedule, QStringLiteral("設計\r\n詳細"), 2, true);
    design.lines[0]->cells[0].text = QStringLiteral("画面");
    addChart(design, calendar, 0, at(10, 8), at(12, 17), QStringLiteral("後"), 5, QStringLiteral("B"),
             QStringLiteral("K-4"));
    TChart *quoted = addChart(design, calendar, 0, at(10, 8), at(12, 17), QStringLiteral("見積\"A\""), 10,
                              QStringLiteral("B"), QStringLiteral("K-2"));
    quoted->bikou = QStringLiteral("一行目\r\n二行目");
    TChart *form = addChart(design, calendar, 1, at(5, 8), at(6, 12, 30), QStringLiteral("帳票"), 12345,
                            QStringLiteral("A"), QStringLiteral("K-1"));
    form->jissekibi = at(6, 12);
    form->jisseki = 6000;
    form->readtimehour = 8;
    form->readtimemin = 30;
    form->bikou = QStringLiteral("確認済み  ");
    TChart *done =
        addChart(design, calendar, 0, at(2, 8), at(3, 17), QString(), 0, QStringLiteral("A"), QString());
    done->endflg = true;
    done->jissekibi = at(3, 17);
    done->jisseki = 3;

    TItem &outsourced = addItem(schedule, QStringLiteral("外注"), 1, false);
    outsourced.printflg = false;
    addChart(outsourced, calendar, 0, at(16, 8), at(17, 17), QStringLiteral("非印刷"), 7, QString(),
             QStringLiteral("K-5"));

    TItem &blank = addItem(schedule, QString(), 1, false);
    addChart(blank, calendar, 0, at(20, 8), at(20, 17), QString(), 1234567, QStringLiteral("A"),
             QStringLiteral("K\"6"));
}

// The records of a CSV text read as RFC 4180 says, as a spreadsheet reads them: quoted fields may
// hold commas, doubled quotes and line breaks; records end in CR LF.
inline QList<QStringList> readRfc4180(const QString &text)
{
    QList<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            fields << field;
            records << fields;
            fields.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return records;
}

// All pages of `report` as a PDF file at `path`, its text layer repaired as the program does.
inline bool WriteReportPdf(const BandReport &report, const QString &path)
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        PrepareReportDevice(report, writer);
        QPainter painter(&writer);
        if (!PaintBandReport(report, painter, writer, 1, 999))
            return false;
    }
    RepairPdfTextMap(pdf);
    return TestFiles::write(path, pdf);
}

// The pages of `report` in a body `bodyHeight` high that do not end above the footer with a whole
// row: none when no row is split.
inline QList<int> PagesRunningIntoTheFooter(const BandReport &report, qreal bodyHeight)
{
    QList<int> pages;
    const QList<int> starts = report.pageStarts(bodyHeight);
    for (int page = 0; page < starts.size(); ++page) {
        qreal y = report.headerHeight;
        const int end = page + 1 < starts.size() ? starts[page + 1] : report.detailCount;
        for (int row = starts[page]; row < end; ++row)
            y += report.bandHeight(row, bodyHeight);
        if (y > bodyHeight - report.footerHeight + 0.001)
            pages.append(page);
    }
    return pages;
}

} // namespace ReportFixture
