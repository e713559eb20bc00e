/*
 * Edits a schedule's project header fields in a form and hands them out as ProjectInfoValues,
 * leaving the schedule itself untouched; applyTo is how a caller writes them back. Multi-line
 * texts are converted between the stored CR LF and the editor's line feeds on the way in and out.
 * Dates are converted between the schedule's day numbers and the pickers' dates. The dialog keeps
 * a reference to the schedule to fill the period from its charts, so the schedule must outlive it.
 */
#include "print/ui/dlgprojectinfo.h"
#include "platform/ui/datepicker.h"

#include "model/datetime.h"
#include "model/records.h"
#include "platform/ui/prompts.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace {

// Multi-line texts keep CR LF between lines in the schedule; the edit box has plain line feeds.
QString toEditText(const QString &text)
{
    // A round trip gives the stored text back: "a\r\nb" shows as "a\nb" and is saved as "a\r\nb"
    // again. A lone line feed in the stored text comes back as CR LF.
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString fromEditText(const QString &text)
{
    return QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QPlainTextEdit *multiLine(const QString &name, const QString &text, const QString &hint, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(toEditText(text), parent);
    edit->setObjectName(name);
    edit->setToolTip(hint);
    // Lines are not wrapped, so long lines scroll sideways with always-visible scroll bars.
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    return edit;
}

QDateEdit *datePicker(const QString &name, double day, const QString &hint, QWidget *parent)
{
    QDateEdit *picker = NewDatePicker(name, DateTime::toDate(day), parent);
    picker->setToolTip(hint);
    return picker;
}

} // namespace

ProjectInfoValues ProjectInfoValues::of(const Schedule &schedule)
{
    // The brace list follows the struct's field order, so reordering the fields of
    // ProjectInfoValues would swap values without any error.
    return {schedule.title,         schedule.projectStDate, schedule.projectEdDate, schedule.projectTantousha,
            schedule.projectNaiyou, schedule.projectBikou};
}

void ProjectInfoValues::applyTo(Schedule &schedule) const
{
    schedule.title = title;
    schedule.projectStDate = projectStDate;
    schedule.projectEdDate = projectEdDate;
    schedule.projectTantousha = projectTantousha;
    schedule.projectNaiyou = projectNaiyou;
    schedule.projectBikou = projectBikou;
}

TdlgProjectInfo::TdlgProjectInfo(const Schedule &schedule, const QString &fileName, QWidget *parent)
    : DialogBase(QStringLiteral("dlgProjectInfo"), QStringLiteral("プロジェクト情報"), parent),
      m_schedule(schedule)
{
    auto *form = new QFormLayout;
    m_edtTitle = new QLineEdit(schedule.title, this);
    m_edtTitle->setObjectName(QStringLiteral("edtTitle"));
    m_edtTitle->setToolTip(QStringLiteral("プロジェクトタイトルを入力して下さい。"));
    form->addRow(QStringLiteral("プロジェクトタイトル"), m_edtTitle);

    auto *edtFileName = new QLineEdit(fileName, this);
    edtFileName->setObjectName(QStringLiteral("edtFileName"));
    // Shown for reference only: it is read-only, skipped by focus, and drawn in the window colour
    // so it does not look editable.
    edtFileName->setReadOnly(true);
    edtFileName->setFocusPolicy(Qt::NoFocus);
    edtFileName->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
    form->addRow(QStringLiteral("ファイル名"), edtFileName);

    m_edtStDate = datePicker(QStringLiteral("edtStDate"), schedule.projectStDate,
                             QStringLiteral("スケジュール期間（開始日）を指定して下さい。"), this);
    m_edtEdDate = datePicker(QStringLiteral("edtEdDate"), schedule.projectEdDate,
                             QStringLiteral("スケジュール期間（終了日）を指定して下さい。"), this);
    auto *period = new QHBoxLayout;
    period->addWidget(m_edtStDate);
    period->addWidget(new QLabel(QStringLiteral("～"), this));
    period->addWidget(m_edtEdDate);
    period->addStretch();
    form->addRow(QStringLiteral("スケジュール期間"), period);

    m_edtTantousha = new QLineEdit(schedule.projectTantousha, this);
    m_edtTantousha->setObjectName(QStringLiteral("edtTantousha"));
    m_edtTantousha->setToolTip(QStringLiteral("担当者を入力して下さい。"));
    form->addRow(QStringLiteral("プロジェクト担当者"), m_edtTantousha);
    m_memNaiyou = multiLine(QStringLiteral("memNaiyou"), schedule.projectNaiyou,
                            QStringLiteral("プロジェクトの内容を入力して下さい。"), this);
    form->addRow(QStringLiteral("プロジェクトの内容"), m_memNaiyou);
    m_memBikou = multiLine(QStringLiteral("memBikou"), schedule.projectBikou,
                           QStringLiteral("備考を入力して下さい。"), this);
    form->addRow(QStringLiteral("備考"), m_memBikou);
    setBodyLayout(form);

    addRowButton(QStringLiteral("btnSetDate"), QStringLiteral("チャートから日付をセットする"),
                 [this] { btnSetDateClick(); });
    addRowButton(QStringLiteral("btnPrint"), QStringLiteral("印刷"), [this] {
        if (onPrint)
            onPrint(values());
    });
    resize(560, 480);
}

ProjectInfoValues TdlgProjectInfo::values() const
{
    // Reads the widgets afresh on every call, in the struct's field order. Dates go back to the
    // schedule's day numbers and texts back to CR LF.
    return {m_edtTitle->text(),
            DateTime::fromDate(m_edtStDate->date()),
            DateTime::fromDate(m_edtEdDate->date()),
            m_edtTantousha->text(),
            fromEditText(m_memNaiyou->toPlainText()),
            fromEditText(m_memBikou->toPlainText())};
}

void TdlgProjectInfo::btnSetDateClick()
{
    // Starts from the extremes so the first chart sets both ends. Every item in itemlist is
    // scanned, with no check on whether it is shown.
    double first = std::numeric_limits<double>::max();
    double last = std::numeric_limits<double>::lowest();
    for (const auto &item : m_schedule.itemlist) {
        for (const auto &chart : item->chartlist) {
            first = std::min(first, chart->startdate);
            last = std::max(last, chart->enddate);
        }
    }
    // Only when there are no charts at all do the seeds survive with first above last. Then the
    // dates stay as they are and a warning is shown. Charts from 10 to 15 and from 12 to 20 set
    // the period to 10 and 20.
    if (first > last) {
        prompts().warning(kNoChartsMessage);
        return;
    }
    m_edtStDate->setDate(DateTime::toDate(first));
    m_edtEdDate->setDate(DateTime::toDate(last));
}
