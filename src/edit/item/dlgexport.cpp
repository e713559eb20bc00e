/*
 * A dialog for choosing items of the schedule to move or copy into another XML file. It shows one
 * row per item, in itemlist order, with the item's text flattened to one line and a check box, so
 * chosen() returns item indexes. The user picks the target file and a move or copy mode. On OK,
 * commitInput requires a chosen item, a target name that CheckTargetName accepts and a Yes to the
 * confirmation, and only then keeps the target in m_target.
 */
#include "edit/item/dlgexport.h"

#include "model/records.h"
#include "platform/ui/prompts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ItemTransfer;

namespace {
// Column 0 shows the one-based item number.
constexpr int kContentColumn = 1;
constexpr int kChosenColumn = 2;
} // namespace

TdlgExport::TdlgExport(const Schedule &schedule, const QString &programFolder, QWidget *parent)
    : DialogBase(QStringLiteral("dlgExport"), QStringLiteral("他ファイルへ項目を移動"), parent),
      m_programFolder(programFolder)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout;

    auto *fileRow = new QHBoxLayout;
    m_edtFileName = new QLineEdit(this);
    m_edtFileName->setObjectName(QStringLiteral("edtFileName"));
    auto *btnOpen = new QPushButton(QStringLiteral("開く(&O)"), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    connect(btnOpen, &QPushButton::clicked, this, &TdlgExport::chooseFile);
    fileRow->addWidget(m_edtFileName, 1);
    fileRow->addWidget(btnOpen);
    layout->addLayout(fileRow);

    layout->addWidget(new QLabel(QStringLiteral("他ファイルに移動したい項目を選択して下さい。"), this));
    // The row count is fixed at construction to the number of items.
    m_grdExport = new QTableWidget(int(schedule.itemlist.size()), 3, this);
    m_grdExport->setObjectName(QStringLiteral("grdExport"));
    m_grdExport->setHorizontalHeaderLabels({QString(), QStringLiteral("項目内容"), QStringLiteral("選択")});
    m_grdExport->verticalHeader()->hide();
    m_grdExport->horizontalHeader()->setSectionResizeMode(kContentColumn, QHeaderView::Stretch);
    // Cells cannot be edited, but the check boxes still toggle because their items carry
    // ItemIsUserCheckable.
    m_grdExport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < int(schedule.itemlist.size()); ++row) {
        m_grdExport->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
        m_grdExport->setItem(row, kContentColumn,
                             new QTableWidgetItem(ItemContent(schedule.itemlist[row]->text)));
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(Qt::Unchecked);
        m_grdExport->setItem(row, kChosenColumn, tick);
    }
    layout->addWidget(m_grdExport, 1);

    auto *bottom = new QHBoxLayout;
    auto *rgbMove = new QGroupBox(this);
    rgbMove->setObjectName(QStringLiteral("rgbMove"));
    auto *radios = new QHBoxLayout(rgbMove);
    m_rbMove = new QRadioButton(QStringLiteral("移動"), rgbMove);
    m_rbCopy = new QRadioButton(QStringLiteral("コピー"), rgbMove);
    // Move is the default mode.
    m_rbMove->setChecked(true);
    radios->addWidget(m_rbMove);
    radios->addWidget(m_rbCopy);
    bottom->addWidget(rgbMove);
    auto *all = new QPushButton(QStringLiteral("全項目選択"), this);
    auto *none = new QPushButton(QStringLiteral("全項目解除"), this);
    connect(all, &QPushButton::clicked, this, [this] { selectAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { selectAll(false); });
    bottom->addWidget(all);
    bottom->addWidget(none);
    layout->addLayout(bottom);
    setBodyLayout(layout);
}

QString TdlgExport::ItemContent(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("未入力");
    QString content;
    // Lines are split on "\r\n" and each is followed by a space, so "a\r\nb" becomes "a b " with a
    // trailing space. A lone "\n" stays in the text.
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        content += line + QLatin1Char(' ');
    return content;
}

QList<int> TdlgExport::chosen() const
{
    QList<int> rows;
    for (int row = 0; row < m_grdExport->rowCount(); ++row) {
        // The constructor gave every row a check item, so item() here is never null for rows
        // within the count.
        if (m_grdExport->item(row, kChosenColumn)->checkState() == Qt::Checked)
            rows.append(row);
    }
    return rows;
}

Mode TdlgExport::mode() const
{
    return m_rbCopy->isChecked() ? Mode::Copy : Mode::Move;
}

void TdlgExport::selectAll(bool ticked)
{
    for (int row = 0; row < m_grdExport->rowCount(); ++row)
        m_grdExport->item(row, kChosenColumn)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TdlgExport::chooseFile()
{
    Prompts::FileRequest request;
    request.folder = m_programFolder;
    request.filter = QStringLiteral("XMLファイル (*.xml)");
    const QString path = prompts().openFileName(request);
    // An empty path means the picker was cancelled, and the field keeps its text.
    if (path.isEmpty())
        return;
    // The filter only narrows the file list, so the extension is checked again here, ignoring
    // case; "X.XML" passes.
    if (!path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) {
        prompts().error(kWrongFileType);
        return;
    }
    m_edtFileName->setText(path);
}

bool TdlgExport::commitInput()
{
    if (chosen().isEmpty()) {
        prompts().warning(kNothingChosen);
        return false;
    }
    // The field can also be typed in directly, so the name is checked here even when it came from
    // the picker. A non-empty result is the warning text to show.
    QString target = m_edtFileName->text();
    const QString problem = CheckTargetName(target);
    if (!problem.isEmpty()) {
        prompts().warning(problem);
        return false;
    }
    // Any answer other than Yes keeps the dialog open.
    if (prompts().confirm(mode() == Mode::Move ? kMoveQuestion : kCopyQuestion) != Prompts::Answer::Yes)
        return false;
    // The target is stored only after every check has passed. It is the variable that was given to
    // CheckTargetName, not a fresh read of the field.
    m_target = target;
    return true;
}
