/*
 * Builds the options dialog from the page table that OptionPages returns. The constructor turns
 * each table page into a tree leaf and a stacked page of widgets, and registers every control by
 * its table name in m_controls and every radio group in m_radioGroups. It fills the controls from
 * the settings copy before any handler is connected, so filling fires no handler. Handlers look
 * controls up by those names, and several read their limits back from the table through
 * FindOptionControl. On OK, commitInput flushes pending field edits and refuses a calendar folder
 * that is missing or not writable; only then does it copy every usable control value into
 * m_settings through the table's setters.
 */
#include "settings/ui/dlgoptionsetting.h"

#include "platform/folders.h"
#include "platform/fontsizes.h"
#include "platform/ui/colorswatch.h"
#include "platform/ui/prompts.h"
#include "platform/ui/validatingfields.h"
#include "settings/ui/optionmaps.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Page brought forward when commitInput refuses the calendar folder; it must equal a page name in
// the table.
const QString kCalendarPage = QStringLiteral("tbsZenpanCalendar");
// Leaf nodes carry their page's object name under this role; group nodes carry nothing here.
constexpr int kPageRole = Qt::UserRole;
// Runs of up to this many check boxes stay in one column.
constexpr int kOneColumnChecks = 4;

// Appends the platform's separator to a folder typed without one.
QString folderWithSeparator(const QString &folder)
{
    // Trimmed first, so spaces typed around the folder are dropped before the separator is added.
    return Folders::withTrailingSeparator(folder.trimmed());
}

} // namespace

TdlgOptionSetting::TdlgOptionSetting(const Settings &settings, QWidget *parent)
    : DialogBase(QStringLiteral("TdlgOptionSetting"), QStringLiteral("オプション設定"), parent),
      m_settings(settings)
{
    m_trv1 = new QTreeWidget(this);
    m_trv1->setObjectName(QStringLiteral("trv1"));
    m_trv1->setHeaderHidden(true);
    m_trv1->setToolTip(QStringLiteral("設定する内容を選択してください。"));
    m_trv1->setItemsExpandable(false);
    m_trv1->setRootIsDecorated(false);
    m_trv1->setFixedWidth(150);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pgcOption"));

    QTreeWidgetItem *groupNode = nullptr;
    for (const OptionPage &page : OptionPages()) {
        // A new group node is made only when a page's group differs from the previous page's, so
        // pages of one group must be adjacent in the table to share a node.
        if (!groupNode || groupNode->text(0) != page.group)
            groupNode = new QTreeWidgetItem(m_trv1, {page.group});
        auto *leaf = new QTreeWidgetItem(groupNode, {page.leaf});
        // showPage matches this name against the stacked widgets' object names, which are set from
        // the same table field just below.
        leaf->setData(0, kPageRole, QLatin1String(page.name));
        QWidget *widget = buildPage(page.controls);
        widget->setObjectName(QLatin1String(page.name));
        m_pages->addWidget(widget);
    }
    // Nodes cannot be collapsed, so everything is expanded once here and stays that way.
    m_trv1->expandAll();

    // The pages scroll when the screen is too low for the tallest one (a small screen, a large
    // scale), so that OK and Cancel always stay in sight.
    m_pageScroller = new QScrollArea(this);
    m_pageScroller->setObjectName(QStringLiteral("scbOptionPages"));
    m_pageScroller->setWidgetResizable(true);
    m_pageScroller->setFrameShape(QFrame::NoFrame);
    m_pageScroller->setWidget(m_pages);
    auto *body = new QHBoxLayout;
    body->addWidget(m_trv1);
    body->addWidget(m_pageScroller, 1);
    setBodyLayout(body);

    // fill runs before connectHandlers, so loading values fires no handler; otherwise
    // cmbLinkLineWidthChange could switch the link-line radio while the stored values are still
    // being set.
    fill();
    connectHandlers();
    // Connected after filling; showPage blocks the tree's signals while it selects a leaf, so this
    // lambda is not re-entered from there.
    connect(m_trv1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { trv1Change(node); });
    // Opening page; an unknown name would leave the stack on its first page with no leaf selected.
    showPage(QStringLiteral("tbsZenpanKihon"));
}

void TdlgOptionSetting::showEvent(QShowEvent *event)
{
    // The whole page when the screen has room for it, else as much as the screen holds.
    const QSize page = m_pages->sizeHint();
    const QSize scroller = m_pageScroller->sizeHint();
    const int scrollBar = m_pageScroller->verticalScrollBar()->sizeHint().width();
    // Adds what the page lacks inside the scroller. For example, page 500×700, scroller hint
    // 300×200 and a scroll bar 17 wide give 217 more width and 500 more height. std::max keeps the
    // size from shrinking when the scroller already asks for more.
    QSize wanted = sizeHint() + QSize(std::max(0, page.width() + scrollBar - scroller.width()),
                                      std::max(0, page.height() - scroller.height()));
    if (const QScreen *shown = screen()) {
        // Room for the window's title bar and frame, which the dialog's own size leaves out.
        wanted = wanted.boundedTo(shown->availableGeometry().size() - QSize(16, 48));
    }
    resize(wanted);
    DialogBase::showEvent(event);
}

template <class T> T *TdlgOptionSetting::control(const char *name) const
{
    // Null when no control has that name or when it is not a T; callers use the result directly.
    return qobject_cast<T *>(m_controls.value(QLatin1String(name)));
}

// Building ----------------------------------------------------------------------------------------

QWidget *TdlgOptionSetting::buildPage(const std::vector<OptionControl> &controls)
{
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    QGridLayout *grid = nullptr;
    QString currentGroup;
    bool first = true;
    // A long run of check boxes flows into two columns, so no page outgrows the screen.
    int checkRun = 0;
    int checkColumn = 0;
    for (std::size_t index = 0; index < controls.size(); ++index) {
        const OptionControl &control = controls[index];
        if (control.kind != OptionKind::Check) {
            checkRun = 0;
        } else if (checkRun == 0) {
            // A check box that starts a run counts the following check boxes of the same group.
            // The count is kept until a non-check control resets it, so check boxes of a following
            // group keep the earlier count and column. Example: the 16 ungrouped chart check boxes
            // give a run of 16, above kOneColumnChecks, and fill two columns of 8 rows; the 10
            // "Hint表示" boxes after them continue with that run.
            while (index + checkRun < controls.size() &&
                   controls[index + checkRun].kind == OptionKind::Check &&
                   controls[index + checkRun].group == control.group)
                ++checkRun;
            checkColumn = 0;
        }
        // Each change of group starts a new holder with its own grid: a titled group box for a
        // named group, a plain widget for the empty group.
        if (first || control.group != currentGroup) {
            first = false;
            currentGroup = control.group;
            QWidget *holder = page;
            if (!control.group.isEmpty()) {
                auto *box = new QGroupBox(control.group, page);
                pageLayout->addWidget(box);
                holder = box;
            } else {
                holder = new QWidget(page);
                pageLayout->addWidget(holder);
            }
            grid = new QGridLayout(holder);
            // Column 0 holds captions, column 1 the value and takes the spare width, column 2 a
            // unit or a browse button.
            grid->setColumnStretch(1, 1);
        }
        QWidget *parent = grid->parentWidget();
        QWidget *extra = nullptr;
        // buildControl sets extra only for a spin box with a suffix and for a text or folder field
        // with a button; otherwise it stays null.
        QWidget *widget = buildControl(control, parent, &extra);
        widget->setObjectName(QLatin1String(control.name));
        // fill, store and control<T> all find widgets through this map by the table name.
        m_controls.insert(QLatin1String(control.name), widget);
        int row = grid->rowCount();
        if (control.kind == OptionKind::Check && checkRun > kOneColumnChecks) {
            // Left column on a new row, right column beside it.
            if (checkColumn == 1)
                row -= 1;
            // The left box spans column 0 only; the right box spans columns 1 and 2, where the
            // values of other rows sit.
            grid->addWidget(widget, row, checkColumn, 1, checkColumn == 0 ? 1 : 2);
            checkColumn = 1 - checkColumn;
            if (control.hidden)
                widget->hide();
            continue;
        }
        const bool captionInside = control.kind == OptionKind::Check || control.kind == OptionKind::Radio ||
                                   control.kind == OptionKind::Label;
        if (captionInside) {
            // Check boxes, radio groups and labels carry their own caption, so they span all three
            // columns.
            grid->addWidget(widget, row, 0, 1, 3);
        } else {
            auto *caption = new QLabel(control.caption, parent);
            // The buddy lets the caption's mnemonic move focus to the value widget.
            caption->setBuddy(widget);
            grid->addWidget(caption, row, 0);
            // Short values keep their own width; names, texts and folders take the line.
            const bool stretches = control.kind == OptionKind::FontName || control.kind == OptionKind::Text ||
                                   control.kind == OptionKind::Folder;
            if (extra && !stretches) {
                // A unit stays right beside its number ("8 時　～"), not at the far end of the line.
                auto *valueAndUnit = new QHBoxLayout;
                valueAndUnit->addWidget(widget);
                valueAndUnit->addWidget(extra);
                valueAndUnit->addStretch();
                grid->addLayout(valueAndUnit, row, 1);
            } else {
                // Stretching kinds fill column 1; the others align left and keep their natural
                // width.
                grid->addWidget(widget, row, 1, stretches ? Qt::Alignment() : Qt::AlignLeft);
                if (extra)
                    grid->addWidget(extra, row, 2);
            }
            // A hidden control hides its caption too, so no caption is left standing alone.
            if (control.hidden)
                caption->hide();
        }
        if (control.hidden)
            widget->hide();
    }
    // The trailing stretch keeps the groups packed at the top when the scroll area is taller than
    // the page.
    pageLayout->addStretch();
    return page;
}

QWidget *TdlgOptionSetting::buildControl(const OptionControl &control, QWidget *parent, QWidget **extra)
{
    // extra is left untouched for every kind that has no unit or button, so the caller must pass
    // it as null.
    switch (control.kind) {
    case OptionKind::Check:
        return new QCheckBox(control.caption, parent);
    case OptionKind::Spin: {
        auto *box = new QSpinBox(parent);
        box->setRange(control.minimum, control.maximum);
        if (!control.suffix.isEmpty()) {
            *extra = new QLabel(control.suffix, parent);
            (*extra)->setObjectName(QLatin1String(control.name) + QStringLiteral("Unit"));
        }
        return box;
    }
    case OptionKind::Number:
        return new IntegerField(4, false, parent);
    case OptionKind::Color: {
        // The swatch is named after the control; its starting colour is replaced by fill.
        auto *swatch = new ColorSwatch(QLatin1String(control.name), ColorValue::kNone, parent);
        swatch->setFixedWidth(80);
        return swatch;
    }
    case OptionKind::FontName: {
        auto *box = new QComboBox(parent);
        box->setEditable(true);
        // Editable, so a family that is not installed can still be typed; controlValue trims it
        // and ignores empty text.
        box->addItems(QFontDatabase::families());
        return box;
    }
    case OptionKind::FontSize: {
        auto *box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems(FontSizeChoices());
        return box;
    }
    case OptionKind::Radio: {
        auto *box = new QGroupBox(control.caption, parent);
        auto *layout = new QGridLayout(box);
        auto *group = new QButtonGroup(box);
        // Six choices (the input-method modes) take two columns of three; fewer stand in one row.
        const int rows = control.choices.size() >= 6 ? (control.choices.size() + 1) / 2 : 1;
        // With six choices rows is 3, and entry i goes to row i%3, column i/3: entries 0–2 fill
        // the first column and 3–5 the second. With three choices rows is 1, so each entry takes
        // its own column in row 0.
        for (int i = 0; i < control.choices.size(); ++i) {
            auto *button = new QRadioButton(control.choices[i], box);
            // These object names let connectHandlers find single buttons, such as
            // "rbnLinkLineDot".
            if (i < control.buttonNames.size())
                button->setObjectName(control.buttonNames[i]);
            // The button id equals the entry index; setControlValue and controlValue rely on this
            // through button() and checkedId().
            group->addButton(button, i);
            layout->addWidget(button, i % rows, i / rows);
        }
        m_radioGroups.insert(QLatin1String(control.name), group);
        return box;
    }
    case OptionKind::Combo: {
        auto *box = new QComboBox(parent);
        box->addItems(control.choices);
        return box;
    }
    case OptionKind::Text:
    case OptionKind::Folder: {
        QLineEdit *edit =
            control.kind == OptionKind::Folder ? new ValidatingField(parent) : new QLineEdit(parent);
        if (control.buttonName) {
            auto *button = new QPushButton(control.buttonCaption, parent);
            button->setObjectName(QLatin1String(control.buttonName));
            // Not auto-default, so Enter in the dialog does not press the browse button.
            button->setAutoDefault(false);
            *extra = button;
        }
        return edit;
    }
    case OptionKind::Label:
        return new QLabel(parent);
    }
    // Reached only for a kind outside the switch; an empty widget still gives buildPage something
    // to name and place.
    return new QWidget(parent);
}

void TdlgOptionSetting::connectHandlers()
{
    // Every name here must exist in the table, and every button name must come from a browse
    // buttonName or a radio's buttonNames; the lookups return null otherwise.
    auto *itemHeight = control<IntegerField>("edtItemHeight");
    connect(itemHeight, &ValidatingField::validate, this, &TdlgOptionSetting::edtItemHeightExit);
    auto *chartHeight = control<IntegerField>("edtChartHeight");
    connect(chartHeight, &ValidatingField::validate, this, &TdlgOptionSetting::edtChartHeightValidate);
    for (const char *name : {"speStHour", "speEdHour"})
        connect(control<QSpinBox>(name), &QSpinBox::valueChanged, this, &TdlgOptionSetting::speHourChange);
    connect(control<ValidatingField>("edtDateIniDir"), &ValidatingField::validate, this,
            &TdlgOptionSetting::edtDateIniDirValidate);
    connect(findChild<QPushButton *>(QStringLiteral("btnOpen1")), &QPushButton::clicked, this,
            &TdlgOptionSetting::btnOpen1Click);
    connect(findChild<QPushButton *>(QStringLiteral("btnOpen2")), &QPushButton::clicked, this,
            &TdlgOptionSetting::btnOpen2Click);
    connect(control<QCheckBox>("ckbAutoBackup"), &QCheckBox::toggled, this,
            &TdlgOptionSetting::ckbAutoBackupClick);
    connect(control<ValidatingField>("edtBackupDir"), &ValidatingField::validate, this,
            &TdlgOptionSetting::edtBackupDirValidate);
    connect(findChild<QPushButton *>(QStringLiteral("Button1")), &QPushButton::clicked, this,
            &TdlgOptionSetting::Button1Click);
    connect(findChild<QRadioButton *>(QStringLiteral("rbnLinkLineDot")), &QRadioButton::clicked, this,
            &TdlgOptionSetting::rbnLinkLineDotClick);
    connect(control<QComboBox>("cmbLinkLineWidth"), &QComboBox::currentIndexChanged, this,
            &TdlgOptionSetting::cmbLinkLineWidthChange);
}

// Filling and storing -----------------------------------------------------------------------------

void TdlgOptionSetting::fill()
{
    // Controls without a getter, such as the lblJikan label, are skipped.
    for (const OptionPage &page : OptionPages())
        for (const OptionControl &control : page.controls)
            if (control.setting.get)
                setControlValue(control, control.setting.get(m_settings));
    // The working hours per day in use, before any spin box moved.
    control<QLabel>("lblJikan")
        ->setText(QString::number(m_settings.workingHoursPerDay()) + QStringLiteral(" 時間"));
    // Called directly because fill set the check box before its toggled handler was connected;
    // this matches the enabled state of the backup count, the folder and the browse button to it.
    ckbAutoBackupClick();
}

void TdlgOptionSetting::store()
{
    // Read before the loop, which overwrites ChartDefHeight from edtChartHeight. The
    // ChartHeightRatio tested after the loop is the new value from its check box.
    const int chartDefHeight = m_settings.ChartDefHeight;
    for (const OptionPage &page : OptionPages())
        for (const OptionControl &control : page.controls) {
            if (!control.setting.set)
                continue;
            const QVariant value = controlValue(control);
            // An invalid value (empty number field, empty font name, font size that is not
            // positive, no radio checked) leaves that setting as it was.
            if (value.isValid())
                control.setting.set(m_settings, value);
        }
    // The default chart height counts only while heights are not derived from the lines.
    if (m_settings.ChartHeightRatio)
        m_settings.ChartDefHeight = chartDefHeight;
}

void TdlgOptionSetting::setControlValue(const OptionControl &control, const QVariant &value)
{
    QWidget *widget = m_controls.value(QLatin1String(control.name));
    switch (control.kind) {
    case OptionKind::Check:
        static_cast<QCheckBox *>(widget)->setChecked(
            control.values.isEmpty() ? value.toBool() : control.values.indexOf(value) == 1);
        break;
    case OptionKind::Spin:
        static_cast<QSpinBox *>(widget)->setValue(value.toInt());
        break;
    case OptionKind::Number:
        static_cast<IntegerField *>(widget)->setValue(value.toInt());
        break;
    case OptionKind::Color:
        static_cast<ColorSwatch *>(widget)->setColor(value.toInt());
        break;
    case OptionKind::FontName:
    case OptionKind::FontSize:
        static_cast<QComboBox *>(widget)->setCurrentText(value.toString());
        break;
    case OptionKind::Radio:
        // OptionEntryOf maps a value outside the list to the control's fallback entry; button()
        // returns null for an id with no button, and then nothing is checked.
        if (QAbstractButton *button =
                m_radioGroups.value(QLatin1String(control.name))->button(OptionEntryOf(control, value)))
            button->setChecked(true);
        break;
    case OptionKind::Combo:
        static_cast<QComboBox *>(widget)->setCurrentIndex(OptionEntryOf(control, value));
        break;
    case OptionKind::Text:
        static_cast<QLineEdit *>(widget)->setText(value.toString());
        break;
    case OptionKind::Folder: {
        auto *field = static_cast<ValidatingField *>(widget);
        field->setText(value.toString());
        // acceptText after setText, as in the handlers, makes the loaded folder the field's
        // accepted text.
        field->acceptText();
        break;
    }
    case OptionKind::Label:
        break;
    }
}

QVariant TdlgOptionSetting::controlValue(const OptionControl &control) const
{
    QWidget *widget = m_controls.value(QLatin1String(control.name));
    switch (control.kind) {
    case OptionKind::Check: {
        const bool on = static_cast<QCheckBox *>(widget)->isChecked();
        // Unchecked stores values[0] and checked stores values[1]; a list shorter than two gives
        // an invalid QVariant, which store skips.
        return control.values.isEmpty() ? QVariant(on) : control.values.value(on ? 1 : 0);
    }
    case OptionKind::Spin:
        return static_cast<QSpinBox *>(widget)->value();
    case OptionKind::Number: {
        const std::optional<int> value = static_cast<IntegerField *>(widget)->value();
        // An empty or unparsable field gives an invalid value, so the setting is kept.
        return value ? QVariant(*value) : QVariant();
    }
    case OptionKind::Color:
        return static_cast<ColorSwatch *>(widget)->color();
    case OptionKind::FontName: {
        const QString name = static_cast<QComboBox *>(widget)->currentText().trimmed();
        return name.isEmpty() ? QVariant() : QVariant(name);
    }
    case OptionKind::FontSize: {
        bool ok = false;
        const int size = static_cast<QComboBox *>(widget)->currentText().trimmed().toInt(&ok);
        // "12" gives 12, while "0", "-3" or "abc" give an invalid value.
        return ok && size > 0 ? QVariant(size) : QVariant();
    }
    case OptionKind::Radio: {
        const int entry = m_radioGroups.value(QLatin1String(control.name))->checkedId();
        // checkedId is -1 when no button of the group is checked.
        return entry >= 0 ? OptionValueOf(control, entry) : QVariant();
    }
    case OptionKind::Combo: {
        const int entry = static_cast<QComboBox *>(widget)->currentIndex();
        return entry >= 0 ? OptionValueOf(control, entry) : QVariant();
    }
    case OptionKind::Text:
        return static_cast<QLineEdit *>(widget)->text();
    case OptionKind::Folder:
        // Folders always come back with the trailing separator, whatever the field shows.
        return folderWithSeparator(static_cast<QLineEdit *>(widget)->text());
    case OptionKind::Label:
        break;
    }
    return {};
}

// Pages -------------------------------------------------------------------------------------------

void TdlgOptionSetting::showPage(const QString &pageName)
{
    // Only direct children are searched, by the object name buildPage set; an unknown name leaves
    // the current page in place.
    if (auto *page = m_pages->findChild<QWidget *>(pageName, Qt::FindDirectChildrenOnly))
        m_pages->setCurrentWidget(page);
    for (QTreeWidgetItemIterator it(m_trv1); *it; ++it)
        if ((*it)->data(0, kPageRole).toString() == pageName) {
            // Blocking the tree's signals keeps setting the current item from calling trv1Change
            // and so showPage again.
            const QSignalBlocker block(m_trv1);
            m_trv1->setCurrentItem(*it);
        }
}

QString TdlgOptionSetting::currentPage() const
{
    // This is the table page name, such as "tbsZenpanKihon".
    return m_pages->currentWidget() ? m_pages->currentWidget()->objectName() : QString();
}

void TdlgOptionSetting::trv1Change(QTreeWidgetItem *node)
{
    // A group node shows nothing of its own.
    if (!node || node->childCount() > 0)
        return;
    showPage(node->data(0, kPageRole).toString());
}

// Field handlers ----------------------------------------------------------------------------------

void TdlgOptionSetting::edtItemHeightExit()
{
    // The limits come from the table (20 to 300). An empty field counts as 0, so it is reported as
    // too small and restoreText runs instead of acceptText.
    auto *field = control<IntegerField>("edtItemHeight");
    const OptionControl *limits = FindOptionControl(QStringLiteral("edtItemHeight"));
    const int value = field->value().value_or(0);
    if (value > limits->maximum || value < limits->minimum) {
        prompts().warning(value > limits->maximum ? QStringLiteral("値が大きすぎます。")
                                                  : QStringLiteral("値が小さすぎます。"));
        field->restoreText();
        return;
    }
    field->acceptText();
}

void TdlgOptionSetting::edtChartHeightValidate()
{
    auto *field = control<IntegerField>("edtChartHeight");
    // Only the table's minimum (8) is checked here; a lower or empty value is replaced by it, so 3
    // becomes 8.
    const int minimum = FindOptionControl(QStringLiteral("edtChartHeight"))->minimum;
    if (field->value().value_or(0) < minimum) {
        prompts().warning(QStringLiteral("チャートの縦幅の値が範囲を超えています."));
        field->setValue(minimum);
    }
    field->acceptText();
}

void TdlgOptionSetting::speHourChange()
{
    const int start = control<QSpinBox>("speStHour")->value();
    const int end = control<QSpinBox>("speEdHour")->value();
    control<QLabel>("lblJikan")
        ->setText(QString::number(start < end ? end - start : 0) + QStringLiteral(" 時間"));
}

void TdlgOptionSetting::edtDateIniDirValidate()
{
    auto *field = control<ValidatingField>("edtDateIniDir");
    // Only the separator is added here; whether the folder exists and can be written is checked in
    // commitInput.
    field->setText(folderWithSeparator(field->text()));
    field->acceptText();
}

void TdlgOptionSetting::btnOpen1Click()
{
    auto *field = control<ValidatingField>("edtDateIniDir");
    const QString chosen =
        prompts().folderName(QStringLiteral("カレンダーファイル（Date.ini）のフォルダ"), field->text());
    // A cancelled choice comes back empty and leaves the field as it was.
    if (chosen.isEmpty())
        return;
    field->setText(folderWithSeparator(chosen));
    field->acceptText();
}

void TdlgOptionSetting::btnOpen2Click()
{
    Prompts::FileRequest request;
    // The chooser opens in the program folder, not at the field's current text.
    request.folder = Folders::programFolder();
    request.filter = QStringLiteral("XSLファイル (*.xsl)");
    request.defaultSuffix = QStringLiteral("xsl");
    const QString chosen = prompts().openFileName(request);
    if (chosen.isEmpty())
        return;
    // Compared in upper case: "style.xsl" and "STYLE.XSL" pass, while "style.xslt" is refused.
    if (QFileInfo(chosen).suffix().toUpper() != QLatin1String("XSL")) {
        prompts().error(QStringLiteral("ファイルの種類が違います"));
        return;
    }
    // Stored with its full path as chosen; edtXsl is a plain line edit, so no validation runs on
    // it.
    control<QLineEdit>("edtXsl")->setText(chosen);
}

void TdlgOptionSetting::ckbAutoBackupClick()
{
    // Disabled controls keep their values, and store still writes them on OK.
    const bool on = control<QCheckBox>("ckbAutoBackup")->isChecked();
    control<QSpinBox>("speBackupCount")->setEnabled(on);
    control<ValidatingField>("edtBackupDir")->setEnabled(on);
    findChild<QPushButton *>(QStringLiteral("Button1"))->setEnabled(on);
}

bool TdlgOptionSetting::checkBackupFolder(const QString &folder)
{
    // The dialog only checks the folder; it never creates, empties or prunes anything in it.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        prompts().error(QStringLiteral("フォルダが存在しません。"));
        return false;
    }
    // The write test is given the folder with its trailing separator.
    if (!Folders::CanWriteFolder(folderWithSeparator(folder))) {
        prompts().error(QStringLiteral("指定したフォルダへの書き込み権限がありません。"));
        return false;
    }
    return true;
}

void TdlgOptionSetting::edtBackupDirValidate()
{
    auto *field = control<ValidatingField>("edtBackupDir");
    if (!checkBackupFolder(field->text().trimmed()))
        field->setText(m_settings.BackupDir);
    field->acceptText();
}

void TdlgOptionSetting::Button1Click()
{
    auto *field = control<ValidatingField>("edtBackupDir");
    const QString chosen = prompts().folderName(QStringLiteral("バックアップのフォルダ"), field->text());
    if (chosen.isEmpty())
        return;
    // A chosen folder that fails the check is not kept; the field returns to the opening backup
    // folder.
    field->setText(checkBackupFolder(chosen) ? folderWithSeparator(chosen) : m_settings.BackupDir);
    field->acceptText();
}

void TdlgOptionSetting::rbnLinkLineDotClick()
{
    // A dotted line is drawn thin only.
    control<QComboBox>("cmbLinkLineWidth")->setCurrentIndex(0);
}

void TdlgOptionSetting::cmbLinkLineWidthChange(int index)
{
    // Index 0 is "細"; any thicker width selects the solid line, so together with
    // rbnLinkLineDotClick a dotted line stays thin. Setting index 0 from that handler arrives here
    // with 0 and changes nothing.
    if (index > 0)
        findChild<QRadioButton *>(QStringLiteral("rbnLinkLineSolid"))->setChecked(true);
}

// OK ----------------------------------------------------------------------------------------------

bool TdlgOptionSetting::commitInput()
{
    // Edits still open are checked first, as leaving their box would.
    for (ValidatingField *field : findChildren<ValidatingField *>())
        field->validatePending();
    // The calendar folder is given its separator even without a pending edit, so the checks below
    // see the same text that store will write.
    auto *dateIniDir = control<ValidatingField>("edtDateIniDir");
    dateIniDir->setText(folderWithSeparator(dateIniDir->text()));
    dateIniDir->acceptText();

    const QString folder = dateIniDir->text();
    QString refusal;
    // An empty path or one that is not a directory is refused before the write test runs.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        refusal = QStringLiteral("カレンダーファイルの格納場所に指定したフォルダは存在しません。");
    else if (!Folders::CanWriteFolder(folder))
        refusal = QStringLiteral("カレンダーファイルの格納フォルダに書き込みできません。\n"
                                 "格納フォルダのアクセス権を変更するか、格納場所を変更して下さい。");
    if (!refusal.isEmpty()) {
        prompts().error(refusal);
        // The refusal brings the calendar page forward and focuses the field; store is not
        // reached, so m_settings keeps its earlier values.
        showPage(kCalendarPage);
        dateIniDir->setFocus();
        return false;
    }
    // Runs only after every check above has passed.
    store();
    return true;
}
