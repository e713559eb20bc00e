/*
 * A grid editor for one item's events. `m_rows` is the dialog's own copy: row i of the list always
 * matches table row i. Cell edits reach `m_rows` through `itemChanged` and `cellEdited`. `showRow`
 * and `renumber` write back into cells with the table's signals blocked, so their writes never
 * loop into `cellEdited`. Inserts and deletes change the list and the table together. On OK,
 * `commitInput` checks the dates, and `RunEventList` turns the rows into events inside one edit of
 * the item.
 */
#include "edit/event/dlgeventlist.h"

#include "edit/editorstate.h"
#include "platform/ui/colors.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/prompts.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kBadDate = QStringLiteral("日付の形式が不正です.");

// The list editors of the grid's list columns; the name list also takes typed names.
class EventCellDelegate : public QStyledItemDelegate
{
public:
    // Takes a copy of the offered names and the item's line count. Both are used whenever an
    // editor is opened.
    EventCellDelegate(const QStringList &names, int lineCount, QObject *parent)
        : QStyledItemDelegate(parent), m_names(names), m_lineCount(lineCount)
    {}

    // Every list column gets a combo box, and only the name column's combo box takes typed text.
    // Other columns get the default editor. Number, colour and the two check columns are not
    // editable and never reach here.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QStringList entries;
        bool editable = false;
        switch (index.column()) {
        case TdlgEventList::ColMarker:
            entries = EventMarkers();
            break;
        case TdlgEventList::ColName:
            entries = m_names;
            editable = true;
            break;
        case TdlgEventList::ColFontName:
            entries = QFontDatabase::families();
            break;
        case TdlgEventList::ColSize:
            entries = EventFontSizes();
            break;
        case TdlgEventList::ColLine:
            // The entries are "1" up to the item's line count, the same numbering the single-event
            // dialog uses.
            for (int line = 1; line <= m_lineCount; ++line)
                entries << QString::number(line);
            break;
        case TdlgEventList::ColPosition:
            entries = EventPositions();
            break;
        default:
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
        auto *list = new QComboBox(parent);
        list->setEditable(editable);
        list->addItems(entries);
        return list;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *list = qobject_cast<QComboBox *>(editor)) {
            const QString text = index.data().toString();
            // Matching is by exact text. A text not in the list is put into an editable list as
            // typed text; a fixed list stays at whatever entry it selected when filled.
            const int found = list->findText(text);
            if (found >= 0)
                list->setCurrentIndex(found);
            else if (list->isEditable())
                list->setEditText(text);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *list = qobject_cast<QComboBox *>(editor)) {
            // Whatever the combo box shows is stored as text; reading it into numbers or indices
            // is left to the row conversion.
            const QString text = list->currentText();
            // A newly typed name joins the list.
            if (index.column() == TdlgEventList::ColName && !text.isEmpty() && !m_names.contains(text))
                m_names << text;
            model->setData(index, text);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    // Mutable so that `setModelData`, a const override, can add names typed in this session, which
    // later name editors then offer.
    mutable QStringList m_names;
    int m_lineCount;
};

QString checkText(const QTableWidgetItem *cell)
{
    // Gives "1" or "0", the same texts that `showRow` compares against "1" when it sets the check
    // state.
    return cell->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TdlgEventList::TdlgEventList(const TItem &item, const Schedule &schedule, const Settings &settings,
                             QWidget *parent)
    : DialogBase(QStringLiteral("TdlgEventList"), QStringLiteral("イベント設定"), parent),
      m_settings(settings)
{
    // Line breaks in the item text become spaces, so a multi-line item fits the single-line,
    // read-only field.
    auto *itemText =
        new QLineEdit(QString(item.text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")), this);
    itemText->setObjectName(QStringLiteral("edtItem"));
    itemText->setReadOnly(true);

    m_grdEvent = new QTableWidget(0, ColumnCount, this);
    m_grdEvent->setObjectName(QStringLiteral("grdEvent"));
    m_grdEvent->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("日付"), QStringLiteral("ﾏｰｶｰ"), QStringLiteral("イベント名称"),
         QStringLiteral("フォント名"), QStringLiteral("ｻｲｽﾞ"), QStringLiteral("ｶﾗｰ"), QStringLiteral("ﾗｲﾝ"),
         QStringLiteral("位置"), QStringLiteral("取消"), QStringLiteral("完了")});
    m_grdEvent->verticalHeader()->hide();
    // One width per `Column` value, in enum order.
    const int widths[ColumnCount] = {30, 97, 42, 175, 106, 37, 33, 38, 40, 34, 34};
    for (int column = 0; column < ColumnCount; ++column)
        m_grdEvent->setColumnWidth(column, widths[column]);
    m_grdEvent->setItemDelegate(
        new EventCellDelegate(DistinctEventNames(schedule), int(item.lines.size()), m_grdEvent));
    // The filter catches Alt+Insert and Alt+Delete before the table gets them.
    m_grdEvent->installEventFilter(this);

    // Rows are appended in the item's event order. This runs before the `itemChanged` connection,
    // so filling the grid never reaches `cellEdited`.
    for (const auto &event : item.eventlist)
        insertRow(int(m_rows.size()), EventListRowOf(*event));
    if (m_rows.isEmpty())
        insertRow(0, EmptyEventListRow(settings));
    connect(m_grdEvent, &QTableWidget::itemChanged, this, &TdlgEventList::cellEdited);
    connect(m_grdEvent, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        // The colour cell is not editable, so a double click here is the only way to change a
        // row's colour.
        if (column == ColColor)
            chooseRowColor(row);
    });

    auto *add = new QPushButton(QStringLiteral("行追加(&A)"), this);
    add->setObjectName(QStringLiteral("btnRowAdd"));
    auto *remove = new QPushButton(QStringLiteral("行削除(&D)"), this);
    remove->setObjectName(QStringLiteral("btnRowDelete"));
    connect(add, &QPushButton::clicked, this, &TdlgEventList::btnRowAddClick);
    connect(remove, &QPushButton::clicked, this, &TdlgEventList::btnRowDeleteClick);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("項目"), this));
    top->addWidget(itemText, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    auto *body = new QVBoxLayout;
    body->addLayout(top);
    body->addWidget(m_grdEvent, 1);
    body->addLayout(buttons);
    setBodyLayout(body);
    resize(720, 360);
}

void TdlgEventList::insertRow(int row, const EventListRow &values)
{
    // The row goes into `m_rows` first, so that `showRow` below reads the new values at the same
    // index.
    m_rows.insert(row, values);
    // Blocking keeps the blank new cells from firing `itemChanged`, which would write empty text
    // into the row just inserted.
    const QSignalBlocker quiet(m_grdEvent);
    m_grdEvent->insertRow(row);
    for (int column = 0; column < ColumnCount; ++column) {
        auto *cell = new QTableWidgetItem;
        if (column == ColNumber || column == ColColor)
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        if (column == ColStrikeOut || column == ColCompleted)
            cell->setFlags((cell->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        m_grdEvent->setItem(row, column, cell);
    }
    showRow(row);
    // Every row below the insert point moves down by one, so all numbers are rewritten.
    renumber();
}

void TdlgEventList::showRow(int row)
{
    const QSignalBlocker quiet(m_grdEvent);
    const EventListRow &values = m_rows[row];
    // The array is indexed by `Column`, so the number and colour slots are empty placeholders that
    // the loop skips or never reaches.
    const QString texts[] = {QString(),   values.date, values.marker, values.name,    values.fontName,
                             values.size, QString(),   values.line,   values.position};
    for (int column = ColDate; column <= ColPosition; ++column)
        if (column != ColColor)
            m_grdEvent->item(row, column)->setText(texts[column]);
    // The colour is shown only as the cell's background; the cell holds no text.
    m_grdEvent->item(row, ColColor)->setBackground(Colors::toQColor(values.color, Qt::white));
    m_grdEvent->item(row, ColStrikeOut)
        ->setCheckState(values.strikeout == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
    m_grdEvent->item(row, ColCompleted)
        ->setCheckState(values.completed == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
}

void TdlgEventList::renumber()
{
    const QSignalBlocker quiet(m_grdEvent);
    for (int row = 0; row < m_grdEvent->rowCount(); ++row)
        m_grdEvent->item(row, ColNumber)->setText(QString::number(row + 1));
}

void TdlgEventList::cellEdited(QTableWidgetItem *cell)
{
    const int row = cell->row();
    // A guard for a cell reported outside `m_rows`, so a changed cell never writes past the list.
    if (row < 0 || row >= m_rows.size())
        return;
    EventListRow &values = m_rows[row];
    const QString text = cell->text();
    switch (cell->column()) {
    case ColDate:
        values.date = text;
        // A date makes the row an event: what is still empty takes its default.
        if (!text.trimmed().isEmpty()) {
            // The defaults are filled only for a non-blank date. They are shown again with signals
            // blocked, so the cells they fill do not call back in here.
            FillEventRowDefaults(values, m_settings);
            showRow(row);
        }
        break;
    case ColMarker:
        values.marker = text;
        break;
    case ColName:
        values.name = text;
        break;
    case ColFontName:
        values.fontName = text;
        break;
    case ColSize:
        values.size = text;
        break;
    case ColLine:
        values.line = text;
        break;
    case ColPosition:
        values.position = text;
        break;
    case ColStrikeOut:
        values.strikeout = checkText(cell);
        break;
    case ColCompleted:
        values.completed = checkText(cell);
        break;
    // The number and colour columns are never typed into, so nothing needs storing for them.
    default:
        break;
    }
}

void TdlgEventList::chooseRowColor(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // A cancelled colour dialog gives no value, and the row keeps its colour.
    if (const std::optional<int> chosen = prompts().chooseColor(m_rows[row].color)) {
        m_rows[row].color = *chosen;
        showRow(row);
    }
}

void TdlgEventList::btnRowAddClick()
{
    // With no current row (-1) the new row goes to the top. Otherwise it goes above the current
    // row: with row 2 current, the new row becomes 2 and the old row 2 becomes 3.
    const int row = std::max(m_grdEvent->currentRow(), 0);
    insertRow(row, EmptyEventListRow(m_settings));
    m_grdEvent->setCurrentCell(row, ColDate);
}

void TdlgEventList::btnRowDeleteClick()
{
    // Nothing happens with no current row. Deleting the last row can leave the grid empty, and
    // then the item gets no events.
    const int row = m_grdEvent->currentRow();
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows.removeAt(row);
    m_grdEvent->removeRow(row);
    renumber();
}

bool TdlgEventList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grdEvent && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & Qt::AltModifier) {
            if (key->key() == Qt::Key_Insert) {
                btnRowAddClick();
                // Returning true consumes the key, so the table does not also act on Alt+Insert or
                // Alt+Delete.
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                btnRowDeleteClick();
                return true;
            }
        }
    }
    return DialogBase::eventFilter(watched, event);
}

bool TdlgEventList::commitInput()
{
    // `FirstInvalidEventRow` gives the index of the first row whose date is bad, or a negative
    // number when all dates are fine.
    const int bad = FirstInvalidEventRow(m_rows);
    if (bad >= 0) {
        prompts().error(kBadDate);
        m_grdEvent->setCurrentCell(bad, ColDate);
        m_grdEvent->setFocus();
        // Returning false keeps the dialog open, with the cursor on the date cell that failed.
        return false;
    }
    return true;
}

bool RunEventList(QWidget *parent, EditorState &state, TItem &item)
{
    TdlgEventList dialog(item, state.schedule, state.settings, parent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    // The whole list is replaced inside one edit of the item, so the history keeps the old events
    // and one undo brings them back. The apply step always reports a change, even when the rows
    // equal the old events.
    return state.edits.edit(EditKind::EventEdit, EditScope::item(item.index), [&] {
        item.eventlist = EventsOfRows(dialog.rows(), item);
        return true;
    });
}
