#pragma once

#include "file/templatefile.h"
#include "platform/ui/dialogbase.h"

class QTableWidget;

// "よく使うチャート一覧": the chart template list as a grid. Pressing a row picks its template for
// the chart area; OK checks the rows and gives the list to save. Shown without blocking the main
// window; the owner applies the picks and the saved list.
class TdlgChartTemplate : public DialogBase
{
    Q_OBJECT
public:
    enum Column { ColNo, ColName, ColRemarks, ColDays, ColHours, ColMinutes, ColColorCell, ColColor };

    // `newRowColor` (`ChartColor2`) colours the first 100 rows and every added row;
    // `hoursPerDay` carries typed hours into days; without `canSave` OK is disabled.
    TdlgChartTemplate(const QList<ChartTemplate> &templates, int newRowColor, int hoursPerDay, bool canSave,
                      QWidget *parent = nullptr);

    QTableWidget *grid() const { return m_grid; }
    // The template of `row` as typed (0 for empty numbers).
    ChartTemplate templateOfRow(int row) const;
    // After OK: the templates of the rows with a name, in order.
    const QList<ChartTemplate> &savedTemplates() const { return m_saved; }

    // The grid's handlers, public so the window can be driven without a mouse.
    void grdChartTemplateMouseDown(int row);
    void grdChartTemplateDblClick(int row, int column);
    void btnYouAddClick();
    void btnYouDelClick();
    void btnYouDownClick();
    void btnYouUpClick();

signals:
    // A cell was edited.
    void edited();
    // A press on a row with a name and a colour picked its template.
    void templatePicked(const ChartTemplate &entry);
    // The picked template is to be dropped (a press on the grid, a key without Shift).
    void pickDropped();
    void activated();
    // The pointer came over the window, which then shows the cursor of a paint or pick in progress.
    void pointerEntered();

protected:
    bool commitInput() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void grdChartTemplateCellValidate(int row, int column);
    void setRow(int row, const ChartTemplate &entry);

    QTableWidget *m_grid;
    int m_newRowColor;
    int m_hoursPerDay;
    QList<ChartTemplate> m_saved;
};
