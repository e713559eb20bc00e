/*
 * Shows the list filter frame for CSV output. m_filter keeps the caller's initial filter until OK.
 */
#include "print/ui/dlgcsvcreate.h"

#include "print/ui/listfilterframe.h"

#include <QPushButton>
#include <QVBoxLayout>

TdlgCsvCreate::TdlgCsvCreate(const ListFilter &initial, QWidget *parent)
    : DialogBase(QStringLiteral("dlgCsvCreate"), QStringLiteral("CSVファイル出力"), parent), m_filter(initial)
{
    okButton()->setText(QStringLiteral("CSV出力"));
    m_frame = new ListFilterFrame(QStringLiteral("出力範囲"), initial, {}, false, this);
    auto *body = new QVBoxLayout;
    body->addWidget(m_frame);
    setBodyLayout(body);
}

bool TdlgCsvCreate::commitInput()
{
    // On OK, the frame writes its filter into m_filter and returns whether the fields gave a valid
    // filter.
    return m_frame->filter(m_filter);
}
