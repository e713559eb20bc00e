/*
 * Decides which entries of the chart area's context menu are shown. ChartMenuManagedEntries lists
 * every entry these rules govern, and ChartMenuShownEntries picks the subset for one right-click,
 * described by a ChartMenuContext. The managed names left out of the result are the ones to hide,
 * and names outside the managed list are not touched by these rules. The hit target picks the
 * branch. On a chart, the locked and completed flags cut the list short before any optional entry
 * is considered.
 */
#include "edit/chart/chartcontextmenu.h"

// The full set of names ChartMenuShownEntries may return. A name it returns that is missing here
// falls outside the show-or-hide rules.
QStringList ChartMenuManagedEntries()
{
    return {
        QStringLiteral("mitChartAdd2"),      QStringLiteral("mitChartDelete2"),   QStringLiteral("mitChartEnd"),
        QStringLiteral("mitChartEndKaijyo"), QStringLiteral("mitChartLink"),      QStringLiteral("mitChartLinkSelect"),
        QStringLiteral("mitChartLinkDel"),   QStringLiteral("mitEventAdd"),       QStringLiteral("mitEventEdit"),
        QStringLiteral("mitEventDelete"),    QStringLiteral("mitMemoAdd"),        QStringLiteral("mitChartHeight"),
        QStringLiteral("mitChartMove"),      QStringLiteral("mitColorChange2"),   QStringLiteral("mitFontChange2"),
        QStringLiteral("mitChartCut2"),      QStringLiteral("mitChartCopy2"),     QStringLiteral("mitPaste"),
        QStringLiteral("mitPaste2"),         QStringLiteral("mitGroupSelChart"),  QStringLiteral("mitItemSelChart"),
        QStringLiteral("mitSelectStDate"),   QStringLiteral("mitSelectEdDate"),   QStringLiteral("mitChartKanlen"),
        QStringLiteral("mitChartKanlenRun"), QStringLiteral("mitChartRepeat"),    QStringLiteral("mitChartSetting2"),
        QStringLiteral("mitMemoPaste"),      QStringLiteral("mitBaselineTake2"),  QStringLiteral("mitBaselineClear2"),
    };
}

QStringList ChartMenuShownEntries(const ChartMenuContext &context)
{
    using Target = ChartMenuContext::Target;
    // The list is built by appending in menu order. Only Target::Chart falls through the switch to
    // the chart rules below; the other two targets return from inside it.
    QStringList shown;
    switch (context.target) {
    case Target::NoRow:
        // Below the last item nothing of the chart area is offered.
        return shown;
    // An empty row always offers add-chart, event add, memo add, item selection and the two
    // baseline entries. Paste, event edit and delete, and memo paste depend on their flags.
    case Target::EmptyRow:
        shown << QStringLiteral("mitChartAdd2");
        if (context.pasteEnabled)
            shown << QStringLiteral("mitPaste") << QStringLiteral("mitPaste2");
        shown << QStringLiteral("mitEventAdd");
        if (context.eventHit)
            shown << QStringLiteral("mitEventEdit") << QStringLiteral("mitEventDelete");
        shown << QStringLiteral("mitMemoAdd");
        // Once a memo was copied its paste stays offered.
        if (context.memoCopied)
            shown << QStringLiteral("mitMemoPaste");
        shown << QStringLiteral("mitItemSelChart") << QStringLiteral("mitBaselineTake2")
              << QStringLiteral("mitBaselineClear2");
        return shown;
    case Target::Chart:
        break;
    }
    // A locked chart offers its settings alone; a completed one little more.
    if (context.locked)
        return {QStringLiteral("mitChartSetting2")};
    if (context.completed)
        return {QStringLiteral("mitChartDelete2"), QStringLiteral("mitChartEndKaijyo"),
                QStringLiteral("mitSelectStDate"), QStringLiteral("mitSelectEdDate")};
    // An editable, unfinished chart gets the fixed entries first; the link, group and
    // single-selection entries are then appended by flag.
    shown << QStringLiteral("mitChartDelete2") << QStringLiteral("mitChartEnd") << QStringLiteral("mitSelectStDate")
          << QStringLiteral("mitSelectEdDate") << QStringLiteral("mitChartLink") << QStringLiteral("mitChartHeight")
          << QStringLiteral("mitChartMove") << QStringLiteral("mitColorChange2") << QStringLiteral("mitFontChange2")
          << QStringLiteral("mitChartCut2") << QStringLiteral("mitChartCopy2") << QStringLiteral("mitChartRepeat")
          << QStringLiteral("mitChartSetting2") << QStringLiteral("mitItemSelChart")
          << QStringLiteral("mitBaselineTake2") << QStringLiteral("mitBaselineClear2");
    if (context.hasLinks)
        shown << QStringLiteral("mitChartLinkSelect") << QStringLiteral("mitChartLinkDel");
    if (context.hasGroup)
        shown << QStringLiteral("mitGroupSelChart");
    // mitChartKanlen needs a single selection, and mitChartKanlenRun also needs hasFiles. With
    // several charts selected neither shows, even when hasFiles is set.
    if (!context.severalSelected) {
        shown << QStringLiteral("mitChartKanlen");
        if (context.hasFiles)
            shown << QStringLiteral("mitChartKanlenRun");
    }
    return shown;
}
