/*
 * Holds the copies and printer rows shared by the report print dialogs, and the project
 * information sheet's print dialog built from them. choice() reads the boxes each time it is
 * called, so preview and print both see the current selection.
 */
#include "print/ui/dlgprint3.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

QComboBox *AddCopiesRow(QFormLayout *form, QWidget *parent, int copies)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cmbCopies"));
    for (int k = 1; k <= 10; ++k)
        box->addItem(QString::number(k));
    // Out-of-range counts are clamped before indexing: 0 selects "1", 25 selects "10".
    box->setCurrentIndex(std::clamp(copies, 1, 10) - 1);
    form->addRow(QStringLiteral("部数"), box);
    return box;
}

QComboBox *AddPrinterRow(QFormLayout *form, QWidget *parent, const QStringList &printers, int printerIndex,
                         const std::function<void(int)> &printerChosen)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cmbPrinterName"));
    box->addItems(printers);
    // An index outside the list selects the first printer.
    box->setCurrentIndex(printerIndex >= 0 && printerIndex < printers.size() ? printerIndex : 0);
    // activated fires only on a user's choice, not on the setCurrentIndex above, and the
    // connection ends when `parent` is destroyed.
    QObject::connect(box, &QComboBox::activated, parent, [printerChosen](int index) {
        if (printerChosen)
            printerChosen(index);
    });
    form->addRow(QStringLiteral("プリンタ"), box);
    return box;
}

TdlgPrint3::TdlgPrint3(const QStringList &printers, int printerIndex, QWidget *parent)
    : DialogBase(QStringLiteral("dlgPrint3"), QStringLiteral("印刷指定"), parent)
{
    okButton()->setText(QStringLiteral("印刷"));
    auto *form = new QFormLayout;
    m_cmbCopies = AddCopiesRow(form, this, 1);
    m_cmbPrinterName = AddPrinterRow(form, this, printers, printerIndex, [this](int index) {
        if (onPrinterChosen)
            onPrinterChosen(index);
    });
    form->addRow(new QLabel(QStringLiteral("用紙サイズ　A4横"), this));
    setBodyLayout(form);
    m_btnPreview = addRowButton(QStringLiteral("btnPreview"), QStringLiteral("プレビュー"), [this] {
        if (onPreview)
            onPreview(choice());
    });
}

ReportPrintChoice TdlgPrint3::choice() const
{
    // Landscape is always true, matching the fixed A4 landscape note.
    return {m_cmbPrinterName->currentIndex(), m_cmbCopies->currentIndex() + 1, true};
}

void TdlgPrint3::hidePreview()
{
    m_btnPreview->hide();
}
