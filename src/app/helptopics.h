#pragma once

#include <QString>

// The help command: opens "Kelvaro2.chm" in the program folder with the desktop's viewer when the
// file is there and a viewer takes it; otherwise the help page that comes with the program, which
// is written to a private folder first. Returns false when neither could be opened.
bool OpenHelpTopics(const QString &programFolder);

// Writes the bundled help page and returns its path; empty when it could not be written.
QString WriteBundledHelpPage();

// The bundled help page as HTML.
QString BundledHelpHtml();
