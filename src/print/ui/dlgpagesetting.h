#pragma once

#include "print/pagegeometry.h"
#include "print/ui/printdesk.h"

#include "platform/ui/dialogbase.h"

#include <QPageSize>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
struct Settings;

// Everything the page setting edits: the schedule's print settings, the stamp captions of the
// settings file and the run-time printer choice.
struct PageSettingValues
{
    PaperSettings paper;
    PageMargins margins;
    int daylinecolor = 0;
    int daylinewidth = 1;
    QString printmidashi;
    bool printtitle = true;
    bool printdate = true;
    QString printkaishamei;
    QString printcomment;
    std::array<bool, 4> printhanko{};
    std::array<QString, 4> hankoNames;
    int itemPanelWidth = 180; // the item column the margins must leave room for

    static PageSettingValues of(const Schedule &schedule, const Settings &settings,
                                const PaperSettings &paper);
    void applyTo(Schedule &schedule, Settings &settings, PaperSettings &paper) const;
};

// One paper of the page setting's list: its driver code, which the schedule keeps, and its name.
struct PaperChoice
{
    int code = 9;
    QString name;
    bool operator==(const PaperChoice &) const = default;
};
// The papers offered for a printer: the office sizes A3, A4, A5, B4 and B5 (the JIS sizes, codes 12
// and 13), letter and legal, then the printer's own sizes that have a code the schedule file keeps.
QList<PaperChoice> PaperChoicesFor(const QString &printerName);

// "ページ設定": printer, paper size and orientation; the margins; the day-line colour and width; the
// header, footer and stamp boxes. A margin box left with a value above 200 mm warns and takes its
// value back; OK refuses margins that leave the page no body.
class TdlgPageSetting : public DialogBase
{
    Q_OBJECT
public:
    TdlgPageSetting(const PageSettingValues &values, const QStringList &printers, bool showWeekNo,
                    QWidget *parent = nullptr);

    const PageSettingValues &values() const { return m_values; }

protected:
    bool commitInput() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadPaperSizes();
    void marginLeft(int box);
    bool readMargins(PageMargins &margins) const;

    PageSettingValues m_values;
    bool m_showWeekNo = false;
    QComboBox *m_cmbPrinter;
    QComboBox *m_cmbPaperSize;
    QRadioButton *m_rbPortrait;
    QRadioButton *m_rbLandscape;
    std::array<QLineEdit *, 4> m_edtMargins{}; // top, bottom, left, right
    std::array<QString, 4> m_marginEntry;
    QLabel *m_lblDayLineColor;
    QSpinBox *m_speDayLineWidth;
    QLineEdit *m_edtMidashi;
    QCheckBox *m_ckbTitle;
    QCheckBox *m_ckbDate;
    QPlainTextEdit *m_memKaishamei;
    QPlainTextEdit *m_memComment;
    std::array<QLineEdit *, 4> m_edtHankoNames{};
    std::array<QCheckBox *, 4> m_ckbHanko{};
};

// The warning for a margin the page cannot take.
inline const QString kMarginTooLargeMessage = QStringLiteral("値が大きすぎます。");
