#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

// The one seam through which the program asks the user something or hands work to the desktop:
// message boxes, file, folder, colour and font dialogs, opening files and web pages, and the
// printer list. The application installs the Qt implementation; tests install ScriptedPrompts,
// which answers from a script and records what was shown, so no test blocks on a modal window.
class Prompts
{
public:
    enum class Kind { Warning, Error, Confirmation, Information };
    enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    struct FileRequest
    {
        QString caption;
        QString folder;          // folder to start in
        QString fileName;        // proposed name (save) or preselected file (open)
        QString filter;          // Qt filter text, e.g. "スケジュールファイル (*.xml)"
        QString defaultSuffix;   // added to a typed name without one (save)
    };

    virtual ~Prompts() = default;

    // A modal message box with the exact text given, shown as plain text.
    virtual Answer message(Kind kind, const QString &text, Buttons buttons = Buttons::Ok) = 0;

    // Empty result: cancelled.
    virtual QString openFileName(const FileRequest &request) = 0;
    virtual QString saveFileName(const FileRequest &request) = 0;
    virtual QString folderName(const QString &caption, const QString &startFolder) = 0;

    // Colours are 0x00BBGGRR values; no value when cancelled.
    virtual std::optional<int> chooseColor(int initialBgr) = 0;
    virtual std::optional<QFont> chooseFont(const QFont &initial) = 0;

    // Opens a local file or a web page with the desktop's handler; false when that failed.
    virtual bool openUrl(const QUrl &url) = 0;

    virtual QStringList printerNames() = 0;

    // Convenience wrappers for the four kinds.
    void warning(const QString &text) { message(Kind::Warning, text); }
    void error(const QString &text) { message(Kind::Error, text); }
    void information(const QString &text) { message(Kind::Information, text); }
    Answer confirm(const QString &text, Buttons buttons = Buttons::YesNo)
    {
        return message(Kind::Confirmation, text, buttons);
    }
};

// The title of the message boxes: the program's task-bar title ("けるばろ２ " and the file name),
// "けるばろ２" until a document sets it.
QString MessageBoxTitle();
void SetMessageBoxTitle(const QString &title);

// The prompts the program uses now. Installs QtPrompts on first use when nothing was installed.
Prompts &prompts();
// Installs `implementation` and returns the previous one (tests restore it when done).
std::unique_ptr<Prompts> installPrompts(std::unique_ptr<Prompts> implementation);
