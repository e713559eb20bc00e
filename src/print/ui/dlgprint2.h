#pragma once

#include "print/reportrows.h"
#include "print/ui/dlgprint3.h"

#include "platform/ui/dialogbase.h"

#include <functional>

class ListFilterFrame;
class QComboBox;
class QRadioButton;

// "印刷指定" of the schedule list: the filter frame "印刷範囲", copies, printer and "用紙サイズ"
// ("A4縦", "A4横"). OK reads "印刷" and hands filter and choice to `onPrint`, which prints and
// returns true, or false to keep the dialog open (nothing selected). "プレビュー" and "CSV出力" hand
// them to `onPreview` and `onCsvOutput`; the dialog stays open.
class TdlgPrint2 : public DialogBase
{
    Q_OBJECT
public:
    TdlgPrint2(const ListFilter &initial, const QStringList &groups, const QStringList &printers,
               int printerIndex, bool landscape, QWidget *parent = nullptr);

    ListFilterFrame *filterFrame() const { return m_frame; }
    ReportPrintChoice choice() const;

    std::function<bool(const ListFilter &, const ReportPrintChoice &)> onPrint;
    std::function<void(const ListFilter &, const ReportPrintChoice &)> onPreview;
    std::function<void(const ListFilter &)> onCsvOutput;
    std::function<void(int printerIndex)> onPrinterChosen;

protected:
    bool commitInput() override;

private:
    ListFilterFrame *m_frame;
    QComboBox *m_cmbCopies;
    QComboBox *m_cmbPrinterName;
    QRadioButton *m_rbLandscape;
};
