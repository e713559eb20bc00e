#pragma once

#include "edit/group/groupapply.h"
#include "platform/ui/dialogbase.h"

class QTableWidget;

// "グループの設定": the group table as a grid. Pressing a row with a colour starts painting that
// group onto charts; OK checks the rows and gives them to apply. Shown without blocking the main
// window.
class TdlgGroup : public DialogBase
{
    Q_OBJECT
public:
    enum Column { ColNo, ColName, ColColorCell, ColHidden, ColColor };

    explicit TdlgGroup(const QList<GroupRow> &rows, QWidget *parent = nullptr);

    QTableWidget *grid() const { return m_grid; }
    QList<GroupRow> rows() const;

    // The grid's handlers, public so the window can be driven without a mouse.
    void grdGroupMouseDown(int row);
    void grdGroupDblClick(int row, int column);
    void btnYouAddClick();
    void btnYouDelClick();
    void btnYouDownClick();
    void btnYouUpClick();
    void btnAllCheck1Click(); // "全て非表示"
    void btnAllCheck2Click(); // "全て表示"

signals:
    void edited();
    // Group paint with a name and a colour; -1 switches it off.
    void paintChanged(const QString &name, int color);
    void activated();
    // The pointer came over the window, which then shows the cursor of a paint or pick in progress.
    void pointerEntered();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool commitInput() override;

private:
    void setHidden(int row, bool hidden);
    void setAllHidden(bool hidden);

    QTableWidget *m_grid;
};
