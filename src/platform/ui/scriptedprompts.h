#pragma once

#include "prompts.h"

#include <QList>
#include <QQueue>
#include <QVariant>

// Prompts for tests: each call takes the next scripted answer of its kind and records what was
// shown. With nothing scripted, a message box answers Ok (or Yes) and every dialog is cancelled.
class ScriptedPrompts : public Prompts
{
public:
    struct Shown
    {
        Kind kind;
        QString text;
        Buttons buttons;
    };

    // Scripting.
    QQueue<Answer> answers;             // for message(); empty queue answers Ok / Yes
    QQueue<QString> fileNames;          // for open/save/folder; empty queue answers "" (cancel)
    QQueue<std::optional<int>> colors;  // empty queue answers no value
    QQueue<std::optional<QFont>> fonts; // empty queue answers no value
    bool openUrlResult = true;
    QStringList printers;

    // Record.
    QList<Shown> messages;
    QList<FileRequest> fileRequests;
    QList<QUrl> openedUrls;

    Answer message(Kind kind, const QString &text, Buttons buttons) override;
    QString openFileName(const FileRequest &request) override;
    QString saveFileName(const FileRequest &request) override;
    QString folderName(const QString &caption, const QString &startFolder) override;
    std::optional<int> chooseColor(int initialBgr) override;
    std::optional<QFont> chooseFont(const QFont &initial) override;
    bool openUrl(const QUrl &url) override;
    QStringList printerNames() override { return printers; }

    QStringList messageTexts() const;
};

// Installs a ScriptedPrompts for the life of a test and restores what was there before.
class ScopedScriptedPrompts
{
public:
    ScopedScriptedPrompts();
    ~ScopedScriptedPrompts();
    ScriptedPrompts *operator->() { return m_prompts; }
    ScriptedPrompts &operator*() { return *m_prompts; }

private:
    ScriptedPrompts *m_prompts;
    std::unique_ptr<Prompts> m_previous;
};
