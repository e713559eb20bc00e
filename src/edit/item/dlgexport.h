#pragma once

#include "edit/item/itemtransfer.h"
#include "platform/ui/dialogbase.h"

#include <QList>

class QLineEdit;
class QRadioButton;
class QTableWidget;
class Schedule;

// "他ファイルへ項目を移動": a check grid `grdExport` of the visible items, the target file
// `edtFileName` with its open button, and 移動/コピー in `rgbMove`. OK checks the choice and the
// name and asks before going on; the caller then writes the items.
class TdlgExport : public DialogBase
{
    Q_OBJECT
public:
    TdlgExport(const Schedule &schedule, const QString &programFolder, QWidget *parent = nullptr);

    // The positions of the ticked items, in list order.
    QList<int> chosen() const;
    ItemTransfer::Mode mode() const;
    // The target as checked by OK (a bare name completed with the current folder).
    QString fileName() const { return m_target; }

    QTableWidget *grid() const { return m_grdExport; }
    QLineEdit *fileNameEdit() const { return m_edtFileName; }
    QRadioButton *copyButton() const { return m_rbCopy; }
    void selectAll(bool ticked);
    // The open button: an open-file dialog in the program folder; a file that is not ".xml" is refused.
    void chooseFile();

    // The grid's "項目内容": the item's text lines each followed by one blank, or "未入力".
    static QString ItemContent(const QString &text);

protected:
    bool commitInput() override;

private:
    QString m_programFolder;
    QTableWidget *m_grdExport = nullptr;
    QLineEdit *m_edtFileName = nullptr;
    QRadioButton *m_rbMove = nullptr;
    QRadioButton *m_rbCopy = nullptr;
    QString m_target;
};
