/*
 * Edits the list of files and URLs linked to a chart. The dialog holds the entries in a list
 * widget, adds files through a file chooser and URLs through TdlgUrlInput, and removes the
 * selected entry. RunKanlenDialog copies the list in, and copies it back out only on OK, while the
 * last folder browsed is handed back even on Cancel. RunChartKanlen runs this inside an edit
 * scoped to the current chart, with the dialog's accepted flag as the lambda's result.
 */
#include "edit/chart/dlgchartkanlen.h"

#include "edit/editorstate.h"
#include "platform/ui/dlgurlinput.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/prompts.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TdlgChartKanlen::TdlgChartKanlen(const QStringList &files, const QString &folder, QWidget *parent)
    : DialogBase(QStringLiteral("TdlgChartKanlen"), QStringLiteral("ファイルの関連付け"), parent),
      m_folder(folder)
{
    m_lbxFileName = new QListWidget(this);
    m_lbxFileName->setObjectName(QStringLiteral("lbxFileName"));
    m_lbxFileName->addItems(files);
    const auto button = [this](const char *name, const QString &caption) {
        auto *created = new QPushButton(caption, this);
        created->setObjectName(QLatin1String(name));
        // No add or delete button becomes the default, so Enter is not taken by them from the
        // dialog's own buttons.
        created->setAutoDefault(false);
        return created;
    };
    QPushButton *btnFileAdd = button("btnFileAdd", QStringLiteral("追加(&A)"));
    QPushButton *btnUrlAdd = button("btnUrlAdd", QStringLiteral("URL(&U)"));
    QPushButton *btnDel = button("btnDel", QStringLiteral("削除(&D)"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnFileAdd);
    buttons->addWidget(btnUrlAdd);
    buttons->addWidget(btnDel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout;
    layout->addWidget(m_lbxFileName, 1);
    layout->addLayout(buttons);
    setBodyLayout(layout);

    connect(btnFileAdd, &QPushButton::clicked, this, &TdlgChartKanlen::btnFileAddClick);
    connect(btnUrlAdd, &QPushButton::clicked, this, &TdlgChartKanlen::btnUrlAddClick);
    connect(btnDel, &QPushButton::clicked, this, &TdlgChartKanlen::btnDelClick);
}

void TdlgChartKanlen::btnFileAddClick()
{
    Prompts::FileRequest request;
    request.folder = m_folder;
    // "*" rather than "*.*": names without a dot are files too.
    request.filter = QStringLiteral("全てのファイル (*)");
    const QString chosen = prompts().openFileName(request);
    if (chosen.isEmpty())
        return;
    const QFileInfo file(chosen);
    // The absolute path is stored, and the next chooser opens in this file's folder, kept with a
    // trailing slash.
    m_lbxFileName->addItem(file.absoluteFilePath());
    m_folder = file.absolutePath() + QLatin1Char('/');
}

void TdlgChartKanlen::btnUrlAddClick()
{
    TdlgUrlInput input(this);
    if (RunModal(input) != QDialog::Accepted)
        return;
    m_lbxFileName->addItem(input.url());
}

void TdlgChartKanlen::btnDelClick()
{
    const int row = m_lbxFileName->currentRow();
    // The row must be both current and selected, so a row that is only current after a deselection
    // is not removed; takeItem gives up ownership, hence the delete.
    if (row >= 0 && m_lbxFileName->currentItem() && m_lbxFileName->currentItem()->isSelected())
        delete m_lbxFileName->takeItem(row);
}

QStringList TdlgChartKanlen::files() const
{
    QStringList entries;
    for (int row = 0; row < m_lbxFileName->count(); ++row)
        entries.append(m_lbxFileName->item(row)->text());
    return entries;
}

bool RunKanlenDialog(QWidget *parent, QStringList &links, QString &kanlenPath)
{
    TdlgChartKanlen dialog(links, kanlenPath, parent);
    const bool accepted = RunModal(dialog) == QDialog::Accepted;
    // The folder is written back before the accept check, so it persists after Cancel as well.
    kanlenPath = dialog.folder();
    if (!accepted)
        return false;
    links = dialog.files();
    return true;
}

bool RunChartKanlen(QWidget *parent, EditorState &state)
{
    TChart *current = state.chartEdit.current;
    return current && state.edits.edit(EditKind::ChartEdit, ChartsScope({current}), [&] {
        return RunKanlenDialog(parent, current->filename.edit(), state.settings.KanlenPath);
    });
}
