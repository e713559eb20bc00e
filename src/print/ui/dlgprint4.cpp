#include "print/ui/dlgprint4.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

TdlgPrint4::TdlgPrint4(const QStringList &printers, int printerIndex, bool landscape, QWidget *parent)
    : DialogBase(QStringLiteral("dlgPrint4"), QStringLiteral("印刷指定"), parent)
{
    okButton()->setText(QStringLiteral("印刷"));
    auto *form = new QFormLayout;
    m_cmbCopies = AddCopiesRow(form, this, 1);
    // onPrinterChosen is looked up when the choice is made, so it may be set after construction.
    m_cmbPrinterName = AddPrinterRow(form, this, printers, printerIndex, [this](int index) {
        if (onPrinterChosen)
            onPrinterChosen(index);
    });
    auto *orientation = new QGroupBox(QStringLiteral("用紙サイズ"), this);
    orientation->setObjectName(QStringLiteral("rgpOrientation"));
    auto *orientationRow = new QHBoxLayout(orientation);
    m_rbPortrait = new QRadioButton(QStringLiteral("A4縦"), orientation);
    m_rbLandscape = new QRadioButton(QStringLiteral("A4横"), orientation);
    orientationRow->addWidget(m_rbPortrait);
    orientationRow->addWidget(m_rbLandscape);
    (landscape ? m_rbLandscape : m_rbPortrait)->setChecked(true);
    form->addRow(orientation);
    setBodyLayout(form);
    m_btnPreview = addRowButton(QStringLiteral("btnPreview"), QStringLiteral("プレビュー"), [this] {
        if (onPreview)
            onPreview(choice());
    });
}

ReportPrintChoice TdlgPrint4::choice() const
{
    return {m_cmbPrinterName->currentIndex(), m_cmbCopies->currentIndex() + 1, m_rbLandscape->isChecked()};
}

void TdlgPrint4::fixForPreview()
{
    m_rbPortrait->setEnabled(false);
    m_rbLandscape->setEnabled(false);
    // Copies and printer stay editable; only the orientation and a second preview are blocked.
    m_btnPreview->setEnabled(false);
}
