/*
 * Declares the Qt-backed implementation of Prompts: one override per kind of dialog (message box,
 * file, folder, colour and font choosers, URL opening, printer list) and a private static
 * parentWindow helper.
 */
#pragma once

#include "prompts.h"

class QWidget;

// Prompts shown with Qt's dialogs, Japanese button captions, texts as plain text.
class QtPrompts : public Prompts
{
public:
    Answer message(Kind kind, const QString &text, Buttons buttons) override;
    QString openFileName(const FileRequest &request) override;
    QString saveFileName(const FileRequest &request) override;
    QString folderName(const QString &caption, const QString &startFolder) override;
    std::optional<int> chooseColor(int initialBgr) override;
    std::optional<QFont> chooseFont(const QFont &initial) override;
    bool openUrl(const QUrl &url) override;
    QStringList printerNames() override;

private:
    static QWidget *parentWindow();
};
