#pragma once

#include <QString>

class QWidget;

// The help command: opens "Kelvaro2.chm" in the program folder with the desktop's viewer when the
// file is there and a viewer takes it; otherwise the help page that comes with the program, which
// is written to a private folder first. Returns false when neither could be opened.
bool OpenHelpTopics(const QString &programFolder);

// Writes the bundled help page and returns its path; empty when it could not be written.
QString WriteBundledHelpPage();

// The bundled help page as HTML.
QString BundledHelpHtml();

// Shows the bundled help page in a window of the program's own ("frmHelp", not modal, one at a
// time), for desktops with no handler for the page. Returns the window.
QWidget *ShowHelpWindow(QWidget *owner);
