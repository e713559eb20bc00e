/*
 * Builds the schedule list print dialog from a filter frame, the shared copies and printer rows,
 * and a portrait/landscape choice. Print, preview and CSV output each read the filter from the
 * frame first and stop when the frame refuses it. A printer choice is reported at once through
 * onPrinterChosen, and choice() reads printer, copies and orientation afresh on every call.
 */
#include "print/ui/dlgprint2.h"

#include "print/ui/listfilterframe.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TdlgPrint2::TdlgPrint2(const ListFilter &initial, const QStringList &groups, const QStringList &printers,
                       int printerIndex, bool landscape, QWidget *parent)
    : DialogBase(QStringLiteral("dlgPrint2"), QStringLiteral("印刷指定"), parent)
{
    okButton()->setText(QStringLiteral("印刷"));
    auto *body = new QVBoxLayout;
    m_frame = new ListFilterFrame(QStringLiteral("印刷範囲"), initial, groups, true, this);
    body->addWidget(m_frame);
    auto *form = new QFormLayout;
    m_cmbCopies = AddCopiesRow(form, this, 1);
    // The callback is looked up when a printer is chosen, so onPrinterChosen may be assigned after
    // construction.
    m_cmbPrinterName = AddPrinterRow(form, this, printers, printerIndex, [this](int index) {
        if (onPrinterChosen)
            onPrinterChosen(index);
    });
    auto *orientation = new QWidget(this);
    orientation->setObjectName(QStringLiteral("rgpOrientation"));
    auto *orientationRow = new QHBoxLayout(orientation);
    orientationRow->setContentsMargins(0, 0, 0, 0);
    auto *rbPortrait = new QRadioButton(QStringLiteral("A4縦"), orientation);
    rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
    m_rbLandscape = new QRadioButton(QStringLiteral("A4横"), orientation);
    m_rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
    (landscape ? m_rbLandscape : rbPortrait)->setChecked(true);
    orientationRow->addWidget(rbPortrait);
    orientationRow->addWidget(m_rbLandscape);
    orientationRow->addStretch();
    form->addRow(QStringLiteral("用紙サイズ"), orientation);
    body->addLayout(form);
    setBodyLayout(body);

    addRowButton(QStringLiteral("btnPreview"), QStringLiteral("プレビュー"), [this] {
        ListFilter filter;
        if (onPreview && m_frame->filter(filter))
            onPreview(filter, choice());
    });
    addRowButton(QStringLiteral("btnCsvOutput"), QStringLiteral("CSV出力"), [this] {
        ListFilter filter;
        if (onCsvOutput && m_frame->filter(filter))
            onCsvOutput(filter);
    });
}

ReportPrintChoice TdlgPrint2::choice() const
{
    // Copies are the combo index plus one, since the items run from "1" at index 0: index 2 gives
    // 3 copies.
    return {m_cmbPrinterName->currentIndex(), m_cmbCopies->currentIndex() + 1, m_rbLandscape->isChecked()};
}

bool TdlgPrint2::commitInput()
{
    ListFilter filter;
    // With no onPrint set, a filter the frame accepts is enough to close the dialog; otherwise
    // onPrint's result decides.
    return m_frame->filter(filter) && (!onPrint || onPrint(filter, choice()));
}
