/*
 * Turns a schedule into one self-contained HTML page: a title bar with the project information and
 * the date range, and a sticky four-cell grid of corner, date header, item panel and chart area.
 * PageText lays the schedule out with the view code at a fixed width. It then paints each cell
 * through QSvgGenerator into inline SVG, compacted and given browser font fallbacks. Above
 * kWholeDrawingLimit shown charts, the item panel and chart area become canvases that an embedded
 * script redraws from a JSON data block. The CSS and zoom script are templates whose %NAME%
 * placeholders are filled from the layout.
 */
#include "print/ui/htmlexport.h"

#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "settings/settings.h"
#include "view/chartindex.h"
#include "view/chartlayout.h"
#include "view/chartstyle.h"
#include "view/itempanel.h"
#include "view/screenframe.h"
#include "view/timeaxis.h"
#include "view/viewgeometry.h"
#include "view/viewscene.h"

#include <QBuffer>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <functional>

namespace HtmlExport {

namespace {

QString Escaped(const QString &text)
{
    // Escapes the HTML special characters, so item and project texts cannot open tags or end a
    // quoted attribute.
    return text.toHtmlEscaped();
}

// Multi-line texts keep their line breaks.
QString EscapedLines(const QString &text)
{
    QString lines = text;
    // CR LF is folded first so each break yields one <br>. Escaping comes before the <br> is
    // inserted, so the tag itself is not escaped.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return Escaped(lines).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// The days the page shows from `start`: up to the end of the last chart, at least one screen.
int DaysToShow(const Schedule &schedule, double start, int timeScale)
{
    // Starts one screen past `start` and grows to the latest chart end, floored to its day; charts
    // ending earlier never shorten it. With start 100, a scale of 30 and a chart ending at 140.6,
    // last is 140 and 41 days are shown.
    double last = start + timeScale - 1;
    schedule.forEachChart([&last](const TChart &chart) { last = std::max(last, std::floor(chart.enddate)); });
    return std::clamp(int(last - start) + 1, 1, kMaxDays);
}

// The font names a painter gave a text, followed by the families the program draws them with, so
// the browser picks the same faces.
QByteArray WithSubstituteFonts(QByteArray svg)
{
    // Each match is rewritten as a quoted list: "Foo" with no substitutes becomes
    // "'Foo',sans-serif". Text between matches is copied unchanged, tracked by `from`.
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    QString text = QString::fromUtf8(svg);
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (auto it = family.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(from, match.capturedStart() - from);
        QStringList names{match.captured(1)};
        names += QFont::substitutes(match.captured(1));
        for (QString &name : names)
            name = QLatin1Char('\'') + name + QLatin1Char('\'');
        names << QStringLiteral("sans-serif");
        out += QStringLiteral("font-family=\"") + names.join(QLatin1Char(',')) + QLatin1Char('"');
        from = match.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out.toUtf8();
}

// The generator writes every change of pen or brush as a group of its own, with every attribute
// spelt out. Drops what SVG takes by default anyway, fonts on groups (each text carries its own),
// layout white space and empty groups, and joins neighbouring groups that draw alike.
QString CompactSvg(const QString &svg)
{
    // Each pattern includes the space before the attribute, so removing it leaves the tag well
    // formed.
    static const QRegularExpression defaults(QStringLiteral(
        " (?:fill-opacity=\"1\"|stroke-opacity=\"1\"|stroke-linecap=\"square\"|stroke-linejoin=\"bevel\"|"
        "transform=\"matrix\\(1,0,0,1,0,0\\)\"|vector-effect=\"none\"|font-weight=\"400\"|"
        "font-style=\"normal\")"));
    // Capture 1 keeps the tag up to the font attributes; the family, the size and the optional
    // weight and style after it are dropped.
    static const QRegularExpression groupFonts(
        QStringLiteral("(<g [^>]*?)\\s*font-family=\"[^\"]*\" "
                       "font-size=\"[^\"]*\"(?: font-weight=\"[^\"]*\")?"
                       "(?: font-style=\"[^\"]*\")?"));
    static const QRegularExpression tagEnd(QStringLiteral("\\s+(/?>)"));
    static const QRegularExpression between(QStringLiteral(">\\s+<"));
    static const QRegularExpression emptyGroup(QStringLiteral("<g [^>]*></g>"));
    QString text = svg;
    text.remove(defaults);
    text.replace(groupFonts, QStringLiteral("\\1"));
    text.replace(tagEnd, QStringLiteral("\\1"));
    text.replace(between, QStringLiteral("><"));
    // Removes groups that carry attributes but have no content.
    text.remove(emptyGroup);
    text.remove(QStringLiteral("<defs></defs>"));

    // Join "</g><g A>" into the group before it when that group was opened as "<g A>".
    QString out;
    out.reserve(text.size());
    // `open` is the stack of opening tags still in force, innermost last.
    QStringList open;
    qsizetype i = 0;
    while (i < text.size()) {
        if (QStringView(text).mid(i, 3) == QLatin1String("<g ")) {
            const qsizetype end = text.indexOf(QLatin1Char('>'), i);
            open << text.mid(i, end + 1 - i);
            out += open.last();
            i = end + 1;
        } else if (QStringView(text).mid(i, 4) == QLatin1String("</g>")) {
            const qsizetype next = i + 4;
            // A closing tag directly followed by the same opening tag as the innermost group is
            // dropped together with that tag. The stack is left alone, so the content continues in
            // one group: "<g A><path/></g><g A><rect/></g>" becomes "<g A><path/><rect/></g>".
            if (!open.isEmpty() && QStringView(text).mid(next, open.last().size()) == open.last()) {
                i = next + open.last().size();
                continue;
            }
            if (!open.isEmpty())
                open.removeLast();
            out += QStringLiteral("</g>");
            i = next;
        } else {
            // Any other text, such as a drawing element, is copied up to the next tag start or to
            // the end.
            const qsizetype next = text.indexOf(QLatin1Char('<'), i + 1);
            const qsizetype stop = next < 0 ? text.size() : next;
            out += QStringView(text).mid(i, stop - i);
            i = stop;
        }
    }
    return out;
}

// One region painted by `paint` as an inline <svg> element `size` pixels large, text as <text>.
QByteArray SvgOf(const QSize &size, int dpi, const QString &id, const std::function<void(QPainter &)> &paint,
                 const QByteArray &extra = {})
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(), size));
        generator.setResolution(dpi);
        QPainter painter(&generator);
        paint(painter);
    }
    // The generator writes a document of its own: keep what lies inside its <svg> element.
    const qsizetype open = bytes.indexOf("<svg");
    const qsizetype body = bytes.indexOf('>', open) + 1;
    const qsizetype close = bytes.lastIndexOf("</svg>");
    QByteArray inner = bytes.mid(body, close - body);
    // The title and description belong to the standalone document and are dropped before
    // compacting.
    static const QRegularExpression documentNotes(QStringLiteral("<title>[^<]*</title>|<desc>[^<]*</desc>"));
    inner = CompactSvg(QString::fromUtf8(inner).remove(documentNotes)).toUtf8();
    const QByteArray w = QByteArray::number(size.width());
    const QByteArray h = QByteArray::number(size.height());
    // The element carries its own size and a viewBox of the same size. preserveAspectRatio none
    // lets the zoom script stretch only the width attribute while the drawing keeps its height.
    // `extra` is placed after the drawing, so the hint layer lies on top of it.
    return "<svg id=\"" + id.toUtf8() + "\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w +
           ' ' + h + "\" preserveAspectRatio=\"none\" xmlns=\"http://www.w3.org/2000/svg\">" +
           WithSubstituteFonts(inner) + extra + "</svg>";
}

// Transparent rectangles over the charts that hold their information texts, shown by the browser
// under the pointer.
QByteArray HintLayer(Schedule &schedule, ViewScene &scene, const ChartAreaStyle &style, int width)
{
    QByteArray out = "<g class=\"hints\">";
    for (const auto &item : schedule.itemlist) {
        for (const auto &chart : item->chartlist) {
            // Uses the same shown and on-screen test as ChartsShown and DataBlock, so the hints
            // match the bars drawn.
            if (!IsChartShown(*item, *chart, style.chartInvisibility) || !IsOnScreen(chart->rect, width))
                continue;
            const QString hint = scene.hintTextOf(*chart);
            if (hint.isEmpty())
                continue;
            const PixelRect &r = chart->rect;
            // A zero-sized chart still gets a one-pixel rectangle. The title child is what the
            // browser shows under the pointer.
            out +=
                QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"><title>%5</title></rect>")
                    .arg(r.left)
                    .arg(r.top)
                    .arg(std::max(1, r.right - r.left))
                    .arg(std::max(1, r.bottom - r.top))
                    .arg(Escaped(hint))
                    .toUtf8();
        }
    }
    return out + "</g>";
}

QString ProjectInformation(const Schedule &schedule)
{
    const auto row = [](const QString &caption, const QString &value) {
        return QStringLiteral("<tr><th>%1</th><td>%2</td></tr>").arg(caption, value);
    };
    QString period;
    // Both dates at 0 mean no period was entered, and the row stays empty. One set date still
    // shows both ends.
    if (schedule.projectStDate != 0 || schedule.projectEdDate != 0)
        period = DateTime::formatDate(schedule.projectStDate) + QStringLiteral("～") +
                 DateTime::formatDate(schedule.projectEdDate);
    return QStringLiteral("<table>") + row(QStringLiteral("プロジェクトタイトル"), Escaped(schedule.title)) +
           row(QStringLiteral("スケジュール期間"), period) +
           row(QStringLiteral("プロジェクト担当者"), Escaped(schedule.projectTantousha)) +
           row(QStringLiteral("プロジェクトの内容"), EscapedLines(schedule.projectNaiyou)) +
           row(QStringLiteral("備考"), EscapedLines(schedule.projectBikou)) + QStringLiteral("</table>");
}

// CSS template: %BAR% is the bar height, %LEFT% the item panel plus splitter width, and %HEAD% the
// header height. The corner, date header and item panel stick while #view scrolls. On paper they
// are laid flat, and the sheet is zoomed by --print-fit, which the zoom script sets.
const char kStyle[] = R"(
html,body{margin:0;padding:0;background:#f0f0f0;font-family:'Noto Sans CJK JP',sans-serif;font-size:12px}
#bar{height:%BAR%px;box-sizing:border-box;display:flex;align-items:center;gap:12px;padding:0 8px;
 border-bottom:1px solid #a0a0a0;white-space:nowrap;overflow:visible;position:relative;z-index:5}
#bar h1{font-size:14px;margin:0;overflow:hidden;text-overflow:ellipsis}
#info summary{cursor:pointer}
#info table{position:absolute;top:%BAR%px;background:#fff;border:1px solid #a0a0a0;border-collapse:collapse;
 white-space:normal;max-width:600px}
#info th,#info td{border:1px solid #ccc;padding:3px 6px;text-align:left;vertical-align:top}
#view{height:calc(100vh - %BAR%px);overflow:auto}
#sheet{display:grid;grid-template-columns:%LEFT%px max-content;grid-template-rows:%HEAD%px auto;width:max-content}
#corner{position:sticky;top:0;left:0;z-index:3;background:#f0f0f0}
#dates{position:sticky;top:0;z-index:2;background:#f0f0f0}
#items{position:sticky;left:0;z-index:2;background:#f0f0f0}
#corner,#dates,#items,#chart{line-height:0}
#corner,#items{width:%LEFT%px}
.drawn{position:relative;overflow:hidden}
.drawn canvas{position:absolute;left:0;top:0}
svg{display:block;shape-rendering:crispEdges}
svg text{shape-rendering:auto}
.zoomed *{vector-effect:non-scaling-stroke}
.hints rect{fill:transparent;stroke:none}
#zoom button{font:inherit;padding:1px 8px}
@page{size:landscape;margin:8mm}
@media print{
 #view{height:auto;overflow:visible}
 #zoom,#info summary{display:none}
 #info table{position:static}
 #corner,#dates,#items{position:static}
 #sheet{zoom:var(--print-fit,1)}
}
)";

// Zoom script template: %PPD% is the page's pixels per day, %WIDTH% the chart width and %LEFT% the
// item panel plus splitter. The scale is a factor over the exported width, clamped to 1 to 64
// pixels per day, so at 8 pixels per day it runs from 0.125 to 8. The day, week and month buttons
// ask for 24, 12 and 4 pixels per day. apply keeps the point under the pointer in place by scaling
// scrollLeft plus that offset, then subtracting the offset again.
const char kZoomScript[] = R"(
(function(){
var ppd=%PPD%, width=%WIDTH%, scale=1;
var view=document.getElementById('view');
var parts=[document.getElementById('date-svg'),document.getElementById('chart-svg')].filter(Boolean);
var texts=parts.map(function(svg){return Array.prototype.slice.call(svg.querySelectorAll('text'));});
// Texts keep their width while the days stretch. A line that came in several runs (where its
// script changes) keeps together: every run is held to the x of the line's first run.
function anchorOf(t){
  var before=t.previousElementSibling;
  if(before&&before.tagName==='text'&&before.getAttribute('y')===t.getAttribute('y'))return before.anchor;
  return parseFloat(t.getAttribute('x'))||0;
}
texts.forEach(function(list){list.forEach(function(t){t.anchor=anchorOf(t);});});
function apply(next,anchorX){
  next=Math.min(Math.max(next,1/ppd),64/ppd);
  var before=view.scrollLeft+(anchorX||0), ratio=next/scale;
  scale=next;
  parts.forEach(function(svg,i){
    svg.setAttribute('width',Math.round(width*scale));
    svg.classList.toggle('zoomed',scale!==1);
    texts[i].forEach(function(t){
      var x=t.anchor;
      if(scale===1)t.removeAttribute('transform');
      else t.setAttribute('transform','translate('+x+' 0) scale('+(1/scale)+' 1) translate('+(-x)+' 0)');
    });
  });
  thinLabels(texts[0]);
  if(window.kelvaroDrawnScale)window.kelvaroDrawnScale(scale);
  view.scrollLeft=before*ratio-(anchorX||0);
}
// Zoomed out, the header's labels of a row would run into each other: keep each one only where
// the one before it in its row has ended.
function thinLabels(labels){
  var rowEnd={};
  labels.forEach(function(t){t.style.display='';});
  labels.forEach(function(t){
    var y=t.getAttribute('y'), x=(parseFloat(t.getAttribute('x'))||0)*scale;
    var shown=scale>=1||!(y in rowEnd)||x>=rowEnd[y]+2;
    t.style.display=shown?'':'none';
    if(shown)rowEnd[y]=x+t.getComputedTextLength();
  });
}
var days={day:24,week:12,month:4};
document.querySelectorAll('#zoom button').forEach(function(b){
  b.addEventListener('click',function(){apply(b.dataset.zoom==='fit'?1:days[b.dataset.zoom]/ppd,0);});
});
view.addEventListener('wheel',function(e){
  if(!e.ctrlKey)return;
  e.preventDefault();
  var left=view.getBoundingClientRect().left+%LEFT%;
  apply(scale*(e.deltaY<0?1.25:0.8),Math.max(0,e.clientX-left));
},{passive:false});
document.getElementById('zoom').hidden=false;
// On paper the whole width of the days fits the page: 990 CSS pixels fit A4, A3 and letter landscape.
var sheet=document.getElementById('sheet');
function fitPaper(){sheet.style.setProperty('--print-fit',Math.min(1,990/sheet.scrollWidth));}
fitPaper();window.addEventListener('beforeprint',fitPaper);
})();
)";

// Draws the item panel and the chart area of a large schedule from the data block: only the rows
// and days on screen, again on every scroll.
const char kDrawnViewScript[] = R"(
(function(){
var d=JSON.parse(document.getElementById('rows-data').textContent);
var view=document.getElementById('view'), box=document.querySelector('#chart .drawn');
var cc=document.getElementById('chart-canvas'), ic=document.getElementById('item-canvas');
var scale=1, items=d.items, bars=d.bars, pending=false;
var font='12px "Noto Sans CJK JP", sans-serif';
function firstRow(y){var lo=0,hi=items.length;while(lo<hi){var m=(lo+hi)>>1;if(items[m][0]+items[m][1]<=y)lo=m+1;else hi=m;}return lo;}
function size(canvas,w,h){if(canvas.width!==w)canvas.width=w;if(canvas.height!==h)canvas.height=h;}
function draw(){
  pending=false;
  var vw=Math.max(1,view.clientWidth-d.left), vh=Math.max(1,view.clientHeight-d.head);
  var sx=view.scrollLeft, sy=view.scrollTop, ppd=d.ppd*scale;
  cc.style.left=sx+'px';cc.style.top=sy+'px';ic.style.top=sy+'px';
  size(cc,vw,vh);size(ic,d.iw,vh);
  var g=cc.getContext('2d'), p=ic.getContext('2d');
  var first=Math.max(0,Math.floor(sx/ppd)), last=Math.min(d.fills.length-1,Math.ceil((sx+vw)/ppd));
  for(var i=first;i<=last;i++){var x0=Math.round(i*ppd), x1=Math.round((i+1)*ppd);
    g.fillStyle=d.colours[+d.fills[i]];g.fillRect(x0-sx,0,x1-x0,vh);
    if(ppd>=4){g.fillStyle=d.dayLine;g.fillRect(x0-sx,0,1,vh);}}
  p.fillStyle=d.panel;p.fillRect(0,0,d.iw,vh);
  g.font=font;p.font=font;g.textBaseline='middle';p.textBaseline='middle';
  for(var r=firstRow(sy);r<items.length&&items[r][0]<sy+vh;r++){
    var it=items[r], top=it[0]-sy, bottom=top+it[1]-1;
    p.fillStyle=it[3];p.fillRect(0,top,d.iw,it[1]);
    p.fillStyle='#000';p.fillRect(0,bottom,d.iw,1);g.fillStyle='#000';g.fillRect(0,bottom,vw,1);
    p.save();p.beginPath();p.rect(0,top,d.cols[0]-2,it[1]);p.clip();p.fillText(it[2],3,top+it[1]/2);p.restore();
    var cells=it[4];
    for(var k=0;k<cells.length;k+=3){var x=cells[k+1];
      p.save();p.beginPath();p.rect(x,top,cells[k+2],it[1]);p.clip();p.fillText(cells[k],x+3,top+it[1]/2);p.restore();}
    for(var c=it[5];c<it[5]+it[6];c++){var b=bars[c], bx=b[0]*scale-sx, bw=Math.max(1,b[2]*scale);
      if(bx>vw||bx+bw<0)continue;
      g.fillStyle=d.palette[b[4]];g.fillRect(bx,b[1]-sy,bw,b[3]);
      g.strokeStyle='#000';g.strokeRect(bx+0.5,b[1]-sy+0.5,bw-1,b[3]-1);
      if(b[5]){g.fillStyle='#000';g.fillText(b[5],Math.max(bx,0)+2,b[1]-sy+b[3]/2);}}
  }
}
function later(){if(!pending){pending=true;requestAnimationFrame(draw);}}
window.kelvaroDrawnScale=function(s){scale=s;box.style.width=Math.round(d.w*s)+'px';later();};
cc.addEventListener('mousemove',function(e){
  var x=(e.offsetX+view.scrollLeft)/scale, y=e.offsetY+view.scrollTop, r=firstRow(y), hint='';
  if(r<items.length)for(var c=items[r][5];c<items[r][5]+items[r][6];c++){var b=bars[c];
    if(x>=b[0]&&x<b[0]+b[2]&&y>=b[1]&&y<b[1]+b[3])hint=b[6];}
  cc.title=hint;
});
view.addEventListener('scroll',later);window.addEventListener('resize',later);
draw();
})();
)";

QByteArray Filled(QByteArray text, const QList<std::pair<QByteArray, QByteArray>> &values)
{
    // Replaces every occurrence of each key, in list order.
    for (const auto &[key, value] : values)
        text.replace(key, value);
    return text;
}

QString ColorName(const QColor &color)
{
    // Gives #rrggbb and drops alpha.
    return color.name(QColor::HexRgb);
}

// The rows and charts of a schedule too large to draw whole, for the drawn view's script: per
// item its top, height, text, colour, sub-item cells (text, x, width) and its run of bars; per
// bar x, y, width, height, colour (index into the palette), text and hint. All from the view's
// layout of the page.
QByteArray DataBlock(Schedule &schedule, const ViewGeometry &view, const WorkingCalendar &calendar,
                     const ChartAreaStyle &style, const ScreenFrame &frame)
{
    QJsonArray items, bars, palette;
    QHash<QString, int> paletteIndex;
    const ColumnGridLayout grid = ColumnGridOf(schedule, frame.itemWidth);
    for (const auto &item : schedule.itemlist) {
        // Hidden items and items laid out with no height get no row, so the drawn view shows just
        // the stacked rows.
        if (!item->visible || item->height <= 0)
            continue;
        QJsonArray cells;
        if (item->subitemvisible && !item->lines.empty()) {
            // Sub-item cells start after the first column and a one-pixel line, and each later
            // column advances by its width plus one. Widths 120, 60 and 80 give cells at x 121
            // width 60 and x 182 width 80. Each cell joins the non-empty texts of all the item's
            // lines in column k - 1.
            int x = grid.widths.value(0) + 1;
            for (int k = 1; k < grid.widths.size(); ++k) {
                QStringList texts;
                for (const auto &line : item->lines)
                    if (!line->cell(size_t(k - 1)).text.isEmpty())
                        texts << line->cell(size_t(k - 1)).text.simplified();
                cells << texts.join(QLatin1Char(' ')) << x << grid.widths[k];
                x += grid.widths[k] + 1;
            }
        }
        // Each item's bars form one contiguous run in `bars`, recorded as a start and a count, so
        // the script looks only at that row's bars.
        const qsizetype firstBar = bars.size();
        for (const auto &chart : item->chartlist) {
            const PixelRect &r = chart->rect;
            if (!IsChartShown(*item, *chart, style.chartInvisibility) || !IsOnScreen(r, view.width))
                continue;
            const QString color = ColorName(ChartColorOf(chart->color, Qt::white));
            // Colours are shared through the palette: each new colour gets the next index, and a
            // repeat reuses the index of its first occurrence.
            auto found = paletteIndex.constFind(color);
            if (found == paletteIndex.constEnd()) {
                found = paletteIndex.insert(color, int(palette.size()));
                palette << color;
            }
            const QString hint = chart->text.simplified() + QStringLiteral(" ") +
                                 DateTime::formatDate(chart->startdate) + QStringLiteral("～") +
                                 DateTime::formatDate(chart->enddate);
            bars << QJsonArray{r.left,
                               r.top,
                               std::max(1, r.right - r.left),
                               std::max(1, r.bottom - r.top),
                               *found,
                               chart->text.simplified(),
                               hint};
        }
        // The script finds the first row on screen by binary search over top plus height, so the
        // rows must come in rising top order.
        items << QJsonArray{item->top,
                            item->height,
                            item->text.simplified(),
                            ColorName(ChartColorOf(item->color, kScreenPanelColor)),
                            cells,
                            int(firstBar),
                            int(bars.size() - firstBar)};
    }
    QString fills;
    fills.reserve(view.dayColumns());
    for (int i = 0; i < view.dayColumns(); ++i) {
        const double day = view.startdate + i;
        // One character per day: 2 for a holiday, otherwise 1 for an even and 0 for an odd day of
        // the month. The script uses it as an index into `colours`, so holidays take holidayColor
        // and ordinary days alternate between the two date colours.
        fills += calendar.IsHoliday(day)
                     ? QLatin1Char('2')
                     : (DateTime::toDate(day).day() % 2 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
    }
    QJsonObject data;
    data.insert(QStringLiteral("w"), view.width);
    data.insert(QStringLiteral("ppd"), double(view.pixelsPerDay));
    // The script reads these keys by name. left is the panel plus splitter width, as in the CSS
    // grid's first column, head is the header height, and iw is the panel width alone.
    data.insert(QStringLiteral("left"), frame.itemWidth + kScreenSplitterWidth);
    data.insert(QStringLiteral("head"), frame.headerHeight);
    data.insert(QStringLiteral("iw"), frame.itemWidth);
    QJsonArray columns;
    for (int width : grid.widths)
        columns << width;
    data.insert(QStringLiteral("cols"), columns);
    data.insert(QStringLiteral("fills"), fills);
    data.insert(
        QStringLiteral("colours"),
        QJsonArray{ColorName(style.dateColor1), ColorName(style.dateColor2), ColorName(style.holidayColor)});
    data.insert(QStringLiteral("dayLine"), ColorName(style.dayLineColor));
    data.insert(QStringLiteral("panel"), ColorName(kScreenPanelColor));
    data.insert(QStringLiteral("palette"), palette);
    data.insert(QStringLiteral("items"), items);
    data.insert(QStringLiteral("bars"), bars);
    // Inside <script> only "</" could end the block early.
    return QJsonDocument(data).toJson(QJsonDocument::Compact).replace("</", "<\\/");
}

int ChartsShown(const Schedule &schedule, const ChartAreaStyle &style, int width)
{
    // Counts with the same filter as HintLayer and DataBlock, so the choice between SVG and
    // canvases rests on the charts that would be drawn.
    int count = 0;
    for (const auto &item : schedule.itemlist)
        for (const auto &chart : item->chartlist)
            if (IsChartShown(*item, *chart, style.chartInvisibility) && IsOnScreen(chart->rect, width))
                ++count;
    return count;
}

} // namespace

QByteArray PageText(Schedule &schedule, const WorkingCalendar &calendar, const Settings &settings,
                    const Options &options, double today)
{
    // Text is measured as on the PNG export's image, so both lay out alike.
    const QImage probe(1, 1, QImage::Format_RGB32);
    // The probe's DPI goes to every SVG generator, so text sizes match the measurement.
    const int dpi = probe.logicalDpiY();
    const ScreenFrame frame = ScreenFrame::of(schedule, settings, &probe, kScreenWidth);

    ViewGeometry view;
    // The one-day scale draws hours, not days: the page takes the narrowest scale of days.
    view.timeScale = std::max(2, SelectTimeScale(schedule.calendarindex, schedule.customTimeScale).timeScale);
    view.resetDays(options.start ? *options.start : schedule.startdate);
    view.scaleToWidth(kScreenWidth - frame.chartLeft, calendar);
    // An explicit day count is clamped to 1 to kMaxDays; otherwise the page reaches the last chart
    // end. The width is the day count times the pixels per day, rounded and at least 1: 41 days at
    // 8 pixels make 328.
    view.columns = options.days ? std::clamp(*options.days, 1, kMaxDays)
                                : DaysToShow(schedule, view.startdate, view.timeScale);
    view.width = std::max(1, RoundPixels(view.columns * view.pixelsPerDay));
    // A placeholder height for building the scene; the real one comes from stacking the rows
    // below.
    view.panelHeight = 1;

    ChartIndex chartIndex;
    ViewScene scene(schedule, calendar, settings, view, chartIndex);
    scene.rebuildCaches();
    // The result, at least 1, serves as the list height for both the item panel and the chart
    // area.
    const int listHeight = std::max(1, scene.stackRows(0));
    view.panelHeight = listHeight;

    const int chartWidth = view.width;
    const QByteArray corner =
        SvgOf(QSize(frame.itemWidth, frame.headerHeight), dpi, QStringLiteral("corner-svg"),
              [&](QPainter &painter) {
                  painter.fillRect(QRect(0, 0, frame.itemWidth, frame.headerHeight), kScreenPanelColor);
                  PaintTitleCorner(painter, frame, schedule);
              });
    const QByteArray dates =
        SvgOf(QSize(chartWidth, frame.headerHeight), dpi, QStringLiteral("date-svg"), [&](QPainter &painter) {
            scene.paintDateHeader(painter, QRect(0, 0, chartWidth, frame.headerHeight), today);
        });
    const ChartAreaStyle style = ChartAreaStyle::fromSettings(settings);
    // At or below kWholeDrawingLimit shown charts, the panel and chart become inline SVG; above it
    // they become canvases drawn in the browser from the data block.
    const bool drawnWhole = ChartsShown(schedule, style, chartWidth) <= kWholeDrawingLimit;
    QByteArray items, chart, drawnView;
    if (drawnWhole) {
        items = SvgOf(QSize(frame.itemWidth, listHeight), dpi, QStringLiteral("item-svg"),
                      [&](QPainter &painter) {
                          const QRect area(0, 0, frame.itemWidth, listHeight);
                          painter.fillRect(area, kScreenPanelColor);
                          scene.paintItemPanel(painter, area, frame.itemWidth, listHeight, kScreenPanelColor);
                      });
        // HintLayer is evaluated as an argument before the chart area is painted, so it reads the
        // chart rectangles as the layout above left them.
        chart = SvgOf(
            QSize(chartWidth, listHeight), dpi, QStringLiteral("chart-svg"),
            [&](QPainter &painter) {
                scene.paintChartArea(painter, QRect(0, 0, chartWidth, listHeight), today);
            },
            HintLayer(schedule, scene, style, chartWidth));
    } else {
        // The wrappers give the sheet the full list height and chart width, so scrolling reaches
        // every row and day. The canvases themselves are sized by the drawing script.
        const QByteArray height = QByteArray::number(listHeight);
        items = "<div class=\"drawn\" style=\"height:" + height +
                "px\"><canvas id=\"item-canvas\"></canvas></div>";
        chart = "<div class=\"drawn\" style=\"width:" + QByteArray::number(chartWidth) +
                "px;height:" + height + "px\"><canvas id=\"chart-canvas\"></canvas></div>";
        // The JSON sits in a script block of type application/json, which the browser does not
        // run; the drawing script parses it by id. Because chart-svg is absent in this mode, the
        // zoom script works on the date header alone.
        drawnView = "<script type=\"application/json\" id=\"rows-data\">" +
                    DataBlock(schedule, view, calendar, style, frame) + "</script>\n<script>" +
                    kDrawnViewScript + "</script>\n";
    }

    const QByteArray left = QByteArray::number(frame.itemWidth + kScreenSplitterWidth);
    const QByteArray css = Filled(kStyle, {{"%BAR%", QByteArray::number(kBarHeight)},
                                           {"%LEFT%", left},
                                           {"%HEAD%", QByteArray::number(frame.headerHeight)}});
    // Ten significant digits keep a fractional pixels-per-day value intact for the script.
    const QByteArray script =
        Filled(kZoomScript, {{"%PPD%", QByteArray::number(double(view.pixelsPerDay), 'g', 10)},
                             {"%WIDTH%", QByteArray::number(chartWidth)},
                             {"%LEFT%", left}});
    // The range runs from the first shown day to the last: 41 columns from day 100 end at day 140.
    const QString range = DateTime::formatDate(view.startdate) + QStringLiteral("～") +
                          DateTime::formatDate(view.startdate + view.columns - 1);
    // An untitled schedule is titled 工程表 in both the tab and the bar.
    const QString title = schedule.title.isEmpty() ? QStringLiteral("工程表") : schedule.title;

    QByteArray page;
    page += "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<meta name=\"generator\" content=\"Kelvaro2\">\n";
    page += "<title>" + Escaped(title).toUtf8() + "</title>\n<style>" + css + "</style>\n</head>\n<body>\n";
    page += "<div id=\"bar\"><h1>" + Escaped(title).toUtf8() + "</h1>";
    page += "<details id=\"info\"><summary>プロジェクト情報</summary>" +
            ProjectInformation(schedule).toUtf8() + "</details>";
    page += "<span>" + Escaped(range).toUtf8() + "</span>";
    // The zoom controls start hidden and the zoom script unhides them, so a page without scripting
    // shows none.
    page +=
        "<span id=\"zoom\" hidden>表示: <button data-zoom=\"day\">日</button><button data-zoom=\"week\">週"
        "</button><button data-zoom=\"month\">月</button><button "
        "data-zoom=\"fit\">元の大きさ</button></span>";
    page += "</div>\n<div id=\"view\"><div id=\"sheet\">\n";
    page += "<div id=\"corner\">" + corner + "</div>\n";
    page += "<div id=\"dates\">" + dates + "</div>\n";
    page += "<div id=\"items\">" + items + "</div>\n";
    page += "<div id=\"chart\">" + chart + "</div>\n";
    // The drawn view's scripts come before the zoom script, which calls into the drawn view only
    // when it exists.
    page += "</div></div>\n" + drawnView + "<script>" + script + "</script>\n</body>\n</html>\n";
    return page;
}

} // namespace HtmlExport
