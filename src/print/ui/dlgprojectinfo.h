#pragma once

#include "platform/ui/dialogbase.h"

#include <QString>

#include <functional>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class Schedule;

// The project values a schedule keeps in its header.
struct ProjectInfoValues
{
    QString title;
    double projectStDate = 0;
    double projectEdDate = 0;
    QString projectTantousha;
    QString projectNaiyou; // CR LF between lines
    QString projectBikou;

    static ProjectInfoValues of(const Schedule &schedule);
    void applyTo(Schedule &schedule) const;
};

// "プロジェクト情報": the project title, the file name (shown only), the schedule period, the person
// in charge, the contents and remarks. "チャートから日付をセットする" takes the period from the
// visible items' charts; "印刷" hands the values to `onPrint`, which stores and prints them.
class TdlgProjectInfo : public DialogBase
{
    Q_OBJECT
public:
    TdlgProjectInfo(const Schedule &schedule, const QString &fileName, QWidget *parent = nullptr);

    ProjectInfoValues values() const;
    std::function<void(const ProjectInfoValues &)> onPrint;

    // "チャートから日付をセットする".
    void btnSetDateClick();

private:
    const Schedule &m_schedule;
    QLineEdit *m_edtTitle;
    QDateEdit *m_edtStDate;
    QDateEdit *m_edtEdDate;
    QLineEdit *m_edtTantousha;
    QPlainTextEdit *m_memNaiyou;
    QPlainTextEdit *m_memBikou;
};

inline const QString kNoChartsMessage = QStringLiteral("チャートがありません。");
