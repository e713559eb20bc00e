/*
 * Builds the print dialog from a copy of a PrintRequest and writes the edited values back into
 * that copy, which request() exposes. Incoming pages and copies are clamped into the boxes'
 * ranges. The range radio buttons drive rangeChanged, and choosing another printer resets the
 * copy's paper settings. Printer set-up results come back through showPaper, which updates the
 * copy without triggering that reset. On OK, commitInput copies every widget into the request.
 */
#include "dlgprint1.h"
#include "platform/ui/datepicker.h"

#include "print/pagegeometry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

int PrintRequest::lastPage() const
{
    // With all pages chosen, the stored `to` plays no part.
    return allPages ? kLastPageNumber : to;
}

TdlgPrint1::TdlgPrint1(const PrintRequest &request, const QStringList &printers, int lastPage,
                       QWidget *parent)
    : DialogBase(QStringLiteral("dlgPrint1"), QStringLiteral("印刷指定"), parent), m_request(request)
{
    okButton()->setText(QStringLiteral("印刷"));
    auto *body = new QVBoxLayout;

    auto *range = new QGroupBox(QStringLiteral("印刷範囲"), this);
    auto *rangeLayout = new QVBoxLayout(range);
    m_rbAll = new QRadioButton(QStringLiteral("すべて"), range);
    m_rbAll->setObjectName(QStringLiteral("rbAll"));
    m_rbPages = new QRadioButton(QStringLiteral("ページ指定"), range);
    m_rbPages->setObjectName(QStringLiteral("rbPages"));
    // A page count of 0 or less falls back to kLastPageNumber as the boxes' top.
    const int maximum = lastPage > 0 ? lastPage : kLastPageNumber;
    m_speStart = new QSpinBox(range);
    m_speStart->setObjectName(QStringLiteral("speStart"));
    m_speStart->setRange(1, maximum);
    m_speEnd = new QSpinBox(range);
    m_speEnd->setObjectName(QStringLiteral("speEnd"));
    m_speEnd->setRange(1, maximum);
    m_speStart->setValue(std::clamp(request.from, 1, maximum));
    // A known page count presets the end box whatever `to` held: lastPage 12 with to 999 shows 12.
    // With lastPage 0, `to` is only clamped into range.
    m_speEnd->setValue(lastPage > 0 ? lastPage : std::clamp(request.to, 1, maximum));
    auto *pages = new QHBoxLayout;
    pages->addWidget(m_rbPages);
    pages->addWidget(m_speStart);
    m_lblRangeTo = new QLabel(QStringLiteral("～"), range);
    m_lblRangeTo->setObjectName(QStringLiteral("lblRangeTo"));
    pages->addWidget(m_lblRangeTo);
    pages->addWidget(m_speEnd);
    rangeLayout->addWidget(m_rbAll);
    rangeLayout->addLayout(pages);
    auto *btnItems = new QPushButton(QStringLiteral("印刷する項目の指定"), range);
    btnItems->setObjectName(QStringLiteral("btnPrintItems"));
    // The item choice belongs to the list reports and comes with them.
    btnItems->setEnabled(false);
    rangeLayout->addWidget(btnItems);
    (request.allPages ? m_rbAll : m_rbPages)->setChecked(true);
    // Connected only after the start state is checked; the explicit call below applies that state
    // once. Both radio buttons have the group box as parent, so they exclude each other and
    // watching one of them is enough.
    connect(m_rbAll, &QRadioButton::toggled, this, &TdlgPrint1::rangeChanged);
    rangeChanged();
    body->addWidget(range);

    auto *form = new QFormLayout;
    m_cmbPrinter = new QComboBox(this);
    m_cmbPrinter->setObjectName(QStringLiteral("cmbPrinter"));
    m_cmbPrinter->addItems(printers);
    // A negative result falls back to the first printer.
    m_cmbPrinter->setCurrentIndex(std::max(0, PrinterChoice(request.paper.printerIndex, printers)));
    // A new printer drops the copies, paper source and PDF file kept for the old one, and the
    // copies box follows back to 1.
    connect(m_cmbPrinter, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_request.paper.printerIndex = index;
        m_request.paper.copies = 1;
        m_request.paper.paperSource = 0;
        m_request.paper.pdfFile.clear();
        m_speCopies->setValue(1);
    });
    form->addRow(QStringLiteral("プリンタ"), m_cmbPrinter);
    m_speCopies = new QSpinBox(this);
    m_speCopies->setObjectName(QStringLiteral("speCopies"));
    m_speCopies->setRange(1, 10);
    m_speCopies->setValue(std::clamp(request.paper.copies, 1, 10));
    form->addRow(QStringLiteral("部数"), m_speCopies);
    m_dtpCreation = NewDatePicker(QStringLiteral("dtpCreation"), request.creationDate, this, false);
    form->addRow(QStringLiteral("作成日"), m_dtpCreation);
    body->addLayout(form);

    addRowButton(QStringLiteral("btnPageSetting"), QStringLiteral("ページ設定"), [this] {
        if (onPageSetting)
            onPageSetting();
    });
    addRowButton(QStringLiteral("btnPrinterSetting"), QStringLiteral("プリンタ設定"), [this] {
        if (!onPrinterSetting)
            return;
        // Works on a copy, so a cancelled set-up leaves the request alone. Printer and copies are
        // taken from the boxes, because those reach the request only on commit.
        PaperSettings paper = m_request.paper;
        paper.printerIndex = m_cmbPrinter->currentIndex();
        paper.copies = m_speCopies->value();
        if (const auto read = onPrinterSetting(paper))
            showPaper(*read);
    });
    setBodyLayout(body);
}

void TdlgPrint1::rangeChanged()
{
    const bool pages = m_rbPages->isChecked();
    m_speStart->setVisible(pages);
    m_speStart->setEnabled(pages);
    m_speEnd->setVisible(pages);
    m_speEnd->setEnabled(pages);
    m_lblRangeTo->setVisible(pages);
}

void TdlgPrint1::showPaper(const PaperSettings &paper)
{
    m_request.paper = paper;
    // Without the blocker, the index change would run the printer reset and throw away the copies
    // and paper source just read.
    const QSignalBlocker blocker(m_cmbPrinter);
    m_cmbPrinter->setCurrentIndex(std::max(0, paper.printerIndex));
    m_speCopies->setValue(std::clamp(paper.copies, 1, 10));
}

bool TdlgPrint1::commitInput()
{
    // Always accepts; from and to are stored even when all pages is chosen.
    m_request.allPages = m_rbAll->isChecked();
    m_request.from = m_speStart->value();
    m_request.to = m_speEnd->value();
    m_request.paper.printerIndex = m_cmbPrinter->currentIndex();
    m_request.paper.copies = m_speCopies->value();
    m_request.creationDate = m_dtpCreation->date();
    return true;
}
