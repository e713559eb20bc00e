#pragma once

#include "print/reportrows.h"

#include "platform/ui/dialogbase.h"

class ListFilterFrame;

// "CSVファイル出力": the filter frame "出力範囲" of the external-link CSV; OK reads "CSV出力" and
// closes with the filter taken, which the caller then writes.
class TdlgCsvCreate : public DialogBase
{
    Q_OBJECT
public:
    TdlgCsvCreate(const ListFilter &initial, QWidget *parent = nullptr);

    ListFilterFrame *filterFrame() const { return m_frame; }
    const ListFilter &filter() const { return m_filter; }

protected:
    bool commitInput() override;

private:
    ListFilterFrame *m_frame;
    ListFilter m_filter;
};
