/*
 * Holds the program-wide Prompts in a unique_ptr that prompts() fills with QtPrompts on first use
 * and installPrompts() swaps. ScriptedPrompts answers from queues a test fills and records each
 * request, using a default answer when a queue is empty; ScopedScriptedPrompts installs one for
 * its lifetime.
 */
#include "prompts.h"
#include "qtprompts.h"
#include "scriptedprompts.h"

namespace {
std::unique_ptr<Prompts> g_prompts;
}

Prompts &prompts()
{
    if (!g_prompts)
        g_prompts = std::make_unique<QtPrompts>();
    return *g_prompts;
}

std::unique_ptr<Prompts> installPrompts(std::unique_ptr<Prompts> implementation)
{
    // The previous implementation is null if prompts() was never called; putting that back makes
    // the next prompts() create a new QtPrompts.
    std::swap(g_prompts, implementation);
    return implementation;
}

Prompts::Answer ScriptedPrompts::message(Kind kind, const QString &text, Buttons buttons)
{
    messages.append({kind, text, buttons});
    if (!answers.isEmpty())
        return answers.dequeue();
    // An empty queue answers OK for OK boxes and Yes for the rest, Yes/No/Cancel included.
    return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
}

QString ScriptedPrompts::openFileName(const FileRequest &request)
{
    fileRequests.append(request);
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedPrompts::saveFileName(const FileRequest &request)
{
    fileRequests.append(request);
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedPrompts::folderName(const QString &caption, const QString &startFolder)
{
    // Folder requests share the file-name queue and are recorded with only caption and start
    // folder.
    fileRequests.append({caption, startFolder, {}, {}, {}});
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

std::optional<int> ScriptedPrompts::chooseColor(int)
{
    return colors.isEmpty() ? std::nullopt : colors.dequeue();
}

std::optional<QFont> ScriptedPrompts::chooseFont(const QFont &)
{
    return fonts.isEmpty() ? std::nullopt : fonts.dequeue();
}

bool ScriptedPrompts::openUrl(const QUrl &url)
{
    openedUrls.append(url);
    return openUrlResult;
}

QStringList ScriptedPrompts::messageTexts() const
{
    QStringList texts;
    for (const Shown &shown : messages)
        texts.append(shown.text);
    return texts;
}

ScopedScriptedPrompts::ScopedScriptedPrompts()
{
    auto scripted = std::make_unique<ScriptedPrompts>();
    // The raw pointer is taken before ownership moves into the global, which keeps the object
    // alive until the destructor reinstalls the previous one.
    m_prompts = scripted.get();
    m_previous = installPrompts(std::move(scripted));
}

ScopedScriptedPrompts::~ScopedScriptedPrompts()
{
    installPrompts(std::move(m_previous));
}

namespace {
QString &messageBoxTitle()
{
    static QString title = QStringLiteral("けるばろ２");
    return title;
}
} // namespace

QString MessageBoxTitle()
{
    return messageBoxTitle();
}

void SetMessageBoxTitle(const QString &title)
{
    messageBoxTitle() = title;
}
