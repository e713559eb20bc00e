#pragma once

#include "platform/ui/commandbinding.h"

#include <QObject>

#include <functional>
#include <span>

class Schedule;
class WorkingCalendar;
struct Settings;

// What the share commands read from the window.
struct ShareDocument
{
    Schedule *schedule = nullptr;
    const Settings *settings = nullptr;
    const WorkingCalendar *calendar = nullptr;
    std::function<QString()> fileName;
    std::function<double()> firstShownDay; // the first day the chart view shows
    // The page lays the rows out on its own time axis: the view lays them out again after it.
    std::function<void()> layoutChanged;
};

// "HTMLファイルに出力" and "iCalendar形式で出力" of the File menu: ask for the file, write it, tell
// the user. The HTML page starts at the first day the view shows; the iCalendar file holds the
// items marked for printing.
class ShareController : public QObject
{
    Q_OBJECT
public:
    ShareController(const ShareDocument &document, const CommandLookup &commands, QObject *parent = nullptr);

    static std::span<const CommandBinding<ShareController>> bindings();

    void actHtmlExportExecute();
    void actIcsExportExecute();

    // A schedule was opened or created: the commands become available.
    void documentReset();

private:
    QString askFileName(const QString &filter, const QString &suffix) const;
    bool write(const QString &path, const QByteArray &bytes, const QString &doneMessage) const;

    ShareDocument m_document;
    const CommandLookup &m_commands;
};

inline const QString kHtmlDoneMessage = QStringLiteral("HTML出力終了");
inline const QString kIcsDoneMessage = QStringLiteral("iCalendar出力終了");
