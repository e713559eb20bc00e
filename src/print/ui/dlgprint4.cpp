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
    m_btnPreview = new QPushButton(QStringLiteral("プレビュー"), this);
    m_btnPreview->setObjectName(QStringLiteral("btnPreview"));
    m_btnPreview->setAutoDefault(false);
    connect(m_btnPreview, &QPushButton::clicked, this, [this] {
        if (onPreview)
            onPreview(choice());
    });
    buttonRow()->insertWidget(0, m_btnPreview);
}

ReportPrintChoice TdlgPrint4::choice() const
{
    return {m_cmbPrinterName->currentIndex(), m_cmbCopies->currentIndex() + 1, m_rbLandscape->isChecked()};
}

void TdlgPrint4::fixForPreview()
{
    m_rbPortrait->setEnabled(false);
    m_rbLandscape->setEnabled(false);
    m_btnPreview->setEnabled(false);
}
