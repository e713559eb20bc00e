/*
 * Implements the page setting dialog. PageSettingValues copies the schedule's print fields, the
 * stamp captions and the run-time paper settings. The dialog edits a private copy of these and
 * writes it back to its own copy only in commitInput, after the margins are checked against the
 * chosen paper. The caller then applies the result with applyTo. The paper list depends on the
 * selected printer and is rebuilt each time the printer changes. Margin boxes remember their last
 * accepted text, so an oversized entry can be taken back. The day-line colour is the one value
 * changed outside commitInput, as soon as a colour is chosen.
 */
#include "dlgpagesetting.h"

#include "print/ui/chartprint.h"

#include "platform/ui/colors.h"
#include "platform/ui/prompts.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// This is the longest stamp caption an edit box accepts.
constexpr int kMaxHankoName = 16;

// The C locale always writes '.' as the decimal point with two decimals, so 10 becomes "10.00".
// The validator and readMargins parse with the same locale.
QString marginText(long double value)
{
    return QLocale::c().toString(double(value), 'f', 2);
}

void setSwatch(QLabel *label, int bgr)
{
    label->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                             .arg(Colors::toQColor(bgr, Qt::black).name()));
}

} // namespace

// The run-time paper settings are copied whole, then paper size and orientation are taken from the
// schedule, so the schedule's values win over the last run.
PageSettingValues PageSettingValues::of(const Schedule &schedule, const Settings &settings,
                                        const PaperSettings &paper)
{
    PageSettingValues values;
    values.paper = paper;
    values.paper.papersize = schedule.papersize;
    values.paper.orientation = schedule.orientation;
    values.margins = MarginsOf(schedule);
    values.itemPanelWidth = schedule.itempanel;
    values.daylinecolor = schedule.daylinecolor;
    values.daylinewidth = schedule.daylinewidth;
    values.printmidashi = schedule.printmidashi;
    values.printtitle = schedule.printtitle != 0;
    values.printdate = schedule.printdate != 0;
    values.printkaishamei = schedule.printkaishamei;
    values.printcomment = schedule.printcomment;
    // All four stamps are copied: whether each is shown from the schedule, and its caption from
    // the settings.
    for (size_t k = 0; k < 4; ++k) {
        values.printhanko[k] = schedule.printhanko[k] != 0;
        values.hankoNames[k] = settings.HankoName[k];
    }
    return values;
}

// This is the reverse of of. The schedule gets the stored 0/1 fields, the settings get the printer
// index and captions, and run receives the whole paper block.
void PageSettingValues::applyTo(Schedule &schedule, Settings &settings, PaperSettings &run) const
{
    run = paper;
    settings.PrinterIndex = paper.printerIndex;
    schedule.papersize = paper.papersize;
    schedule.orientation = paper.orientation;
    schedule.topmargin = margins.top;
    schedule.bottommargin = margins.bottom;
    schedule.leftmargin = margins.left;
    schedule.rightmargin = margins.right;
    schedule.daylinecolor = daylinecolor;
    schedule.daylinewidth = daylinewidth;
    schedule.printmidashi = printmidashi;
    schedule.printtitle = printtitle ? 1 : 0;
    schedule.printdate = printdate ? 1 : 0;
    schedule.printkaishamei = printkaishamei;
    schedule.printcomment = printcomment;
    for (size_t k = 0; k < 4; ++k) {
        schedule.printhanko[k] = printhanko[k] ? 1 : 0;
        settings.HankoName[k] = hankoNames[k];
    }
}

QList<PaperChoice> PaperChoicesFor(const QString &printerName)
{
    // The fixed list holds driver paper codes; A4 is code 9, which matches PaperChoice's default.
    QList<PaperChoice> choices{{8, QStringLiteral("A3")},        {9, QStringLiteral("A4")},
                               {11, QStringLiteral("A5")},       {12, QStringLiteral("B4 (JIS)")},
                               {13, QStringLiteral("B5 (JIS)")}, {1, QStringLiteral("Letter")},
                               {5, QStringLiteral("Legal")}};
    // The PDF printer offers only the fixed list, because no printer info is asked for it.
    if (printerName == kPdfPrinterName)
        return choices;
    for (const QPageSize &size : QPrinterInfo::printerInfo(printerName).supportedPageSizes()) {
        // A size with no driver code gives 0 here, which the range check below skips.
        const int code = size.windowsId();
        const bool listed = std::any_of(choices.begin(), choices.end(),
                                        [code](const PaperChoice &choice) { return choice.code == code; });
        // A code the file does not keep would come back as A4.
        if (!listed && code >= 1 && code <= kLastStoredPaperCode)
            choices.append({code, size.name()});
    }
    return choices;
}

TdlgPageSetting::TdlgPageSetting(const PageSettingValues &values, const QStringList &printers,
                                 bool showWeekNo, QWidget *parent)
    : DialogBase(QStringLiteral("dlgPageSetting"), QStringLiteral("ページ設定"), parent), m_values(values),
      m_showWeekNo(showWeekNo)
{
    auto *body = new QVBoxLayout;

    auto *paperBox = new QGroupBox(QStringLiteral("用紙設定"), this);
    auto *paperForm = new QFormLayout(paperBox);
    m_cmbPrinter = new QComboBox(paperBox);
    m_cmbPrinter->setObjectName(QStringLiteral("cmbPrinter"));
    m_cmbPrinter->addItems(printers);
    // PrinterChoice can return a negative index; clamping it shows the first printer instead of an
    // empty combo.
    m_cmbPrinter->setCurrentIndex(std::max(0, PrinterChoice(values.paper.printerIndex, printers)));
    paperForm->addRow(QStringLiteral("プリンタ"), m_cmbPrinter);
    m_cmbPaperSize = new QComboBox(paperBox);
    m_cmbPaperSize->setObjectName(QStringLiteral("cmbPaperSize"));
    paperForm->addRow(QStringLiteral("用紙ｻｲｽﾞ"), m_cmbPaperSize);
    auto *orientation = new QHBoxLayout;
    m_rbPortrait = new QRadioButton(QStringLiteral("縦"), paperBox);
    m_rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
    m_rbLandscape = new QRadioButton(QStringLiteral("横"), paperBox);
    m_rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
    (values.paper.orientation == 1 ? m_rbLandscape : m_rbPortrait)->setChecked(true);
    orientation->addWidget(m_rbPortrait);
    orientation->addWidget(m_rbLandscape);
    paperForm->addRow(QStringLiteral("印刷方向"), orientation);
    body->addWidget(paperBox);
    // The paper list is loaded before the printer combo is connected. Filling and selecting the
    // printer therefore does not reset copies and paper source on opening.
    loadPaperSizes();
    connect(m_cmbPrinter, &QComboBox::currentIndexChanged, this, [this] {
        // Another printer: its own paper list, the same paper where it has it, one copy from the
        // first source.
        m_values.paper.papersize = m_cmbPaperSize->currentData().toInt();
        m_values.paper.copies = 1;
        m_values.paper.paperSource = 0;
        loadPaperSizes();
    });

    auto *marginBox = new QGroupBox(QStringLiteral("余白"), this);
    auto *marginForm = new QFormLayout(marginBox);
    // The order is top, bottom, left, right, matching names, captions, m_edtMargins and
    // readMargins.
    const std::array<long double, 4> margins{values.margins.top, values.margins.bottom, values.margins.left,
                                             values.margins.right};
    const std::array<const char *, 4> names{"edtTopMargin", "edtBottomMargin", "edtLeftMargin",
                                            "edtRightMargin"};
    const std::array<const char *, 4> captions{"上", "下", "左", "右"};
    for (int k = 0; k < 4; ++k) {
        auto *edit = new QLineEdit(marginText(margins[size_t(k)]), marginBox);
        edit->setObjectName(QLatin1String(names[size_t(k)]));
        // The validator allows up to 99999 with two decimals, so a value above kMaxMarginMm can be
        // typed and is caught by marginLeft instead.
        auto *validator = new QDoubleValidator(0, 99999, 2, edit);
        validator->setLocale(QLocale::c());
        validator->setNotation(QDoubleValidator::StandardNotation);
        edit->setValidator(validator);
        // This is the box's last accepted text, which marginLeft restores when an entry is too
        // large.
        m_marginEntry[size_t(k)] = edit->text();
        // k is captured by value, so each lambda reports its own box.
        connect(edit, &QLineEdit::editingFinished, this, [this, k] { marginLeft(k); });
        marginForm->addRow(QString::fromUtf8(captions[size_t(k)]), edit);
        m_edtMargins[size_t(k)] = edit;
    }
    body->addWidget(marginBox);

    auto *lineBox = new QGroupBox(QStringLiteral("日付線"), this);
    auto *lineForm = new QFormLayout(lineBox);
    m_lblDayLineColor = new QLabel(lineBox);
    m_lblDayLineColor->setObjectName(QStringLiteral("pnlDayLineColor"));
    m_lblDayLineColor->setMinimumSize(40, 16);
    m_lblDayLineColor->installEventFilter(this);
    setSwatch(m_lblDayLineColor, values.daylinecolor);
    lineForm->addRow(QStringLiteral("色"), m_lblDayLineColor);
    m_speDayLineWidth = new QSpinBox(lineBox);
    m_speDayLineWidth->setObjectName(QStringLiteral("speDayLineWidth"));
    m_speDayLineWidth->setRange(1, 10);
    // A stored width outside 1..10 is shown clamped; 0 shows as 1 and is saved as 1 on OK.
    m_speDayLineWidth->setValue(std::clamp(values.daylinewidth, 1, 10));
    lineForm->addRow(QStringLiteral("線の太さ"), m_speDayLineWidth);
    body->addWidget(lineBox);

    auto *layoutBox = new QGroupBox(QStringLiteral("レイアウト"), this);
    auto *layoutGrid = new QVBoxLayout(layoutBox);
    auto *header = new QGroupBox(QStringLiteral("ヘッダー"), layoutBox);
    auto *headerForm = new QFormLayout(header);
    m_edtMidashi = new QLineEdit(values.printmidashi, header);
    m_edtMidashi->setObjectName(QStringLiteral("edtMidashi"));
    headerForm->addRow(QStringLiteral("見出し"), m_edtMidashi);
    m_ckbTitle = new QCheckBox(QStringLiteral("タイトル"), header);
    m_ckbTitle->setObjectName(QStringLiteral("ckbTitle"));
    m_ckbTitle->setChecked(values.printtitle);
    m_ckbDate = new QCheckBox(QStringLiteral("作成日"), header);
    m_ckbDate->setObjectName(QStringLiteral("ckbDate"));
    m_ckbDate->setChecked(values.printdate);
    headerForm->addRow(m_ckbTitle);
    headerForm->addRow(m_ckbDate);
    layoutGrid->addWidget(header);
    auto *footer = new QGroupBox(QStringLiteral("フッター"), layoutBox);
    auto *footerForm = new QFormLayout(footer);
    // The stored text is split into lines and joined with '\n' for the editor. commitInput turns
    // '\n' back into "\r\n" when saving.
    m_memKaishamei = new QPlainTextEdit(TextLines(values.printkaishamei).join(QLatin1Char('\n')), footer);
    m_memKaishamei->setObjectName(QStringLiteral("memKaishamei"));
    m_memComment = new QPlainTextEdit(TextLines(values.printcomment).join(QLatin1Char('\n')), footer);
    m_memComment->setObjectName(QStringLiteral("memComment"));
    footerForm->addRow(QStringLiteral("会社名"), m_memKaishamei);
    footerForm->addRow(QStringLiteral("コメント"), m_memComment);
    layoutGrid->addWidget(footer);
    auto *stamps = new QGridLayout;
    stamps->addWidget(new QLabel(QStringLiteral("判子欄名称"), layoutBox), 0, 0);
    stamps->addWidget(new QLabel(QStringLiteral("表示"), layoutBox), 0, 1);
    for (int k = 0; k < 4; ++k) {
        auto *name = new QLineEdit(values.hankoNames[size_t(k)], layoutBox);
        name->setObjectName(QStringLiteral("edtHankoName%1").arg(k + 1));
        name->setMaxLength(kMaxHankoName);
        auto *shown = new QCheckBox(layoutBox);
        shown->setObjectName(QStringLiteral("ckbHanko%1").arg(k + 1));
        shown->setChecked(values.printhanko[size_t(k)]);
        stamps->addWidget(name, k + 1, 0);
        stamps->addWidget(shown, k + 1, 1);
        m_edtHankoNames[size_t(k)] = name;
        m_ckbHanko[size_t(k)] = shown;
    }
    layoutGrid->addLayout(stamps);
    body->addWidget(layoutBox);
    setBodyLayout(body);
}

void TdlgPageSetting::loadPaperSizes()
{
    // The wanted code comes from m_values, not from the combo, because clear() empties the combo's
    // current data.
    const int wanted = m_values.paper.papersize;
    m_cmbPaperSize->clear();
    for (const PaperChoice &choice : PaperChoicesFor(m_cmbPrinter->currentText()))
        m_cmbPaperSize->addItem(choice.name, choice.code);
    // A stored paper the list lacks stays the schedule's paper until another one is chosen.
    if (m_cmbPaperSize->findData(wanted) < 0)
        m_cmbPaperSize->addItem(QStringLiteral("用紙コード %1").arg(wanted), wanted);
    m_cmbPaperSize->setCurrentIndex(m_cmbPaperSize->findData(wanted));
}

// Only a value that parses and exceeds kMaxMarginMm is refused here. An unparsable text stays in
// the box and readMargins refuses it on OK.
void TdlgPageSetting::marginLeft(int box)
{
    QLineEdit *edit = m_edtMargins[size_t(box)];
    bool ok = false;
    const double value = QLocale::c().toDouble(edit->text(), &ok);
    // If 250 is typed above the limit, the warning shows and the box returns to its last accepted
    // text, for example "10.00".
    if (ok && value > double(kMaxMarginMm)) {
        prompts().warning(kMarginTooLargeMessage);
        edit->setText(m_marginEntry[size_t(box)]);
        return;
    }
    m_marginEntry[size_t(box)] = edit->text();
}

// Returns false on the first box that is unparsable, negative or above kMaxMarginMm. On failure,
// margins is left unchanged.
bool TdlgPageSetting::readMargins(PageMargins &margins) const
{
    std::array<long double, 4> values{};
    for (size_t k = 0; k < 4; ++k) {
        bool ok = false;
        values[k] = QLocale::c().toDouble(m_edtMargins[k]->text(), &ok);
        if (!ok || values[k] < 0 || values[k] > kMaxMarginMm)
            return false;
    }
    margins = {values[0], values[1], values[2], values[3]};
    return true;
}

bool TdlgPageSetting::commitInput()
{
    PageMargins margins;
    const bool landscape = m_rbLandscape->isChecked();
    // The paper size in millimetres comes from the combo's code, so an unknown code is measured as
    // A4, the same as PaperSizeOf when printing.
    const QSizeF paper = PaperSizeOf(m_cmbPaperSize->currentData().toInt()).size(QPageSize::Millimeter);
    // The result is true if any stamp box is ticked; it goes into the header height that the
    // margins must leave room for.
    bool anyStamp = false;
    for (const QCheckBox *box : m_ckbHanko)
        anyStamp = anyStamp || box->isChecked();
    // The page must keep a chart part beside and a body below the margins, or every layout on it is
    // nonsense.
    if (!readMargins(margins) ||
        !MarginsFit(margins, landscape ? paper.height() : paper.width(),
                    landscape ? paper.width() : paper.height(), m_values.itemPanelWidth,
                    HeaderHeight(1, m_showWeekNo, anyStamp))) {
        prompts().warning(kMarginTooLargeMessage);
        return false;
    }
    // m_values changes only after the check passes, so a refused OK leaves the earlier values
    // intact.
    m_values.paper.printerIndex = m_cmbPrinter->currentIndex();
    m_values.paper.papersize = m_cmbPaperSize->currentData().toInt();
    m_values.paper.orientation = landscape ? 1 : 0;
    m_values.margins = margins;
    m_values.daylinewidth = m_speDayLineWidth->value();
    m_values.printmidashi = m_edtMidashi->text();
    m_values.printtitle = m_ckbTitle->isChecked();
    m_values.printdate = m_ckbDate->isChecked();
    // Footer texts are stored with "\r\n" line ends, the form TextLines was given when the dialog
    // opened.
    m_values.printkaishamei =
        m_memKaishamei->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    m_values.printcomment = m_memComment->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    for (size_t k = 0; k < 4; ++k) {
        m_values.hankoNames[k] = m_edtHankoNames[k]->text();
        m_values.printhanko[k] = m_ckbHanko[k]->isChecked();
    }
    return true;
}

bool TdlgPageSetting::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on the swatch opens the colour chooser. The event is consumed even when the
    // chooser is cancelled, and a cancel leaves the colour unchanged.
    if (watched == m_lblDayLineColor && event->type() == QEvent::MouseButtonDblClick) {
        if (const auto color = prompts().chooseColor(m_values.daylinecolor)) {
            m_values.daylinecolor = *color;
            setSwatch(m_lblDayLineColor, *color);
        }
        return true;
    }
    // All other events, including those of other watched objects, go to the base class.
    return DialogBase::eventFilter(watched, event);
}
