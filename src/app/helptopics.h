#pragma once

#include <QString>

class HelpWindow;
class QWidget;

// The user guide that comes with the program: Japanese HTML with its pictures in the folder
// "help" of the program folder ("data/help" in the sources).
QString GuidePath(const QString &programFolder);

// The help command: opens "Kelvaro2.chm" in the program folder with the desktop's viewer when the
// file is there and a viewer takes it; otherwise shows the user guide in the help window.
void OpenHelpTopics(QWidget *owner, const QString &programFolder);

// The short overview shown when the guide is missing.
QString BundledHelpHtml();

// Shows the guide in the help window of `owner` (one per owner, made when needed) at `topic`, an
// anchor of the guide such as a dialog's control name; an empty or unknown topic leaves the page
// where it is. Returns the window.
HelpWindow *ShowHelpWindow(QWidget *owner, const QString &programFolder, const QString &topic = QString());
