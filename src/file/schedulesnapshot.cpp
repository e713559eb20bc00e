/*
 * Builds a deep copy of a schedule. CopySchedule assigns each header field one by one, rebuilds
 * the visible and hidden item lists through copyItem, and copies each memo into a new box.
 * copyItem copies an item's plain fields through its ItemFields base, then copies its lines,
 * charts and events with the record-copy helpers. Each copied event is pointed back at the new
 * item, not at the source item. Each list keeps its order, so indexes into the copy match the
 * source.
 */
#include "file/schedulesnapshot.h"

#include "model/recordcopies.h"

namespace {

std::unique_ptr<TItem> copyItem(const TItem &item)
{
    auto copy = std::make_unique<TItem>();
    // Assigning through the ItemFields base copies only what that base holds. The visible flag and
    // the three owned lists are filled separately below.
    static_cast<ItemFields &>(*copy) = item;
    copy->visible = item.visible;
    for (const auto &line : item.lines)
        copy->lines.push_back(CopyLine(*line));
    for (const auto &chart : item.chartlist)
        copy->chartlist.push_back(CopyChart(*chart));
    for (const auto &event : item.eventlist) {
        // The event copy gets its own item pointer on the next line, so it refers to the new item
        // and not to the source schedule's item.
        auto eventCopy = CopyEvent(*event);
        eventCopy->item = copy.get();
        copy->eventlist.push_back(std::move(eventCopy));
    }
    return copy;
}

} // namespace

std::unique_ptr<Schedule> CopySchedule(const Schedule &schedule)
{
    auto copy = std::make_unique<Schedule>();
    Schedule &c = *copy;
    c.fileVersion = schedule.fileVersion;
    c.title = schedule.title;
    c.projectStDate = schedule.projectStDate;
    c.projectEdDate = schedule.projectEdDate;
    c.projectTantousha = schedule.projectTantousha;
    c.projectNaiyou = schedule.projectNaiyou;
    c.projectBikou = schedule.projectBikou;
    c.startdate = schedule.startdate;
    c.customTimeScale = schedule.customTimeScale;
    c.calendarindex = schedule.calendarindex;
    c.itempanel = schedule.itempanel;
    c.itemwidth = schedule.itemwidth;
    c.subItemColCount = schedule.subItemColCount;
    c.subItemWidth = schedule.subItemWidth;
    c.subItemRight = schedule.subItemRight;
    c.itemColText = schedule.itemColText;
    c.papersize = schedule.papersize;
    c.orientation = schedule.orientation;
    c.topmargin = schedule.topmargin;
    c.bottommargin = schedule.bottommargin;
    c.leftmargin = schedule.leftmargin;
    c.rightmargin = schedule.rightmargin;
    c.daylinecolor = schedule.daylinecolor;
    c.daylinewidth = schedule.daylinewidth;
    c.printmidashi = schedule.printmidashi;
    c.printtitle = schedule.printtitle;
    c.printdate = schedule.printdate;
    c.printhanko = schedule.printhanko;
    c.printkaishamei = schedule.printkaishamei;
    c.printcomment = schedule.printcomment;
    c.groups = schedule.groups;
    c.fukamax = schedule.fukamax;
    c.fukagroupname = schedule.fukagroupname;
    c.nextChartId = schedule.nextChartId;
    // Hidden items go through the same copyItem, so they also get their own lines, charts and
    // events rather than sharing the source's.
    for (const auto &item : schedule.itemlist)
        c.itemlist.push_back(copyItem(*item));
    for (const auto &item : schedule.hiddenItems)
        c.hiddenItems.push_back(copyItem(*item));
    for (const auto &memo : schedule.memolist)
        c.memolist.push_back(std::make_unique<TMemoBox>(*memo));
    return copy;
}
