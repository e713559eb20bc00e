#pragma once

#include "platform/ui/dialogbase.h"

#include <QStringList>

class QListWidget;
struct EditorState;

// "ファイルの関連付け": the files and web addresses associated with the current chart. "追加(&A)"
// picks a file (starting in the folder last used, which it remembers), "URL(&U)" asks for an
// address, "削除(&D)" removes the selected entry.
class TdlgChartKanlen : public DialogBase
{
    Q_OBJECT
public:
    // `folder`: the folder the file dialog starts in (the setting `KanlenPath`).
    TdlgChartKanlen(const QStringList &files, const QString &folder, QWidget *parent = nullptr);

    QStringList files() const;
    // The folder of the last file added, or the one given.
    QString folder() const { return m_folder; }
    QListWidget *list() const { return m_lbxFileName; }

    void btnFileAddClick();
    void btnUrlAddClick();
    void btnDelClick();

private:
    QString m_folder;
    QListWidget *m_lbxFileName = nullptr;
};

// Shows the dialog on `links` (a chart's or an item's) and, on OK, gives `links` the list's entries
// in order. The folder of an added file becomes `kanlenPath` whether or not the dialog ends with OK.
// True on OK.
bool RunKanlenDialog(QWidget *parent, QStringList &links, QString &kanlenPath);

// Shows the dialog on the current chart and, on OK, gives the chart the list's entries in order.
// The folder of an added file becomes `KanlenPath` whether or not the dialog ends with OK. True
// when the chart changed (one step of the edit history).
bool RunChartKanlen(QWidget *parent, EditorState &state);
