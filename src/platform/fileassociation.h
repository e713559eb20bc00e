#pragma once

#include <QString>

// Whether ".xml" files open with this program, for the current user only.
//
// Linux: the program's desktop entry "kelvaro2.desktop" in $XDG_DATA_HOME/applications and the
// defaults for application/xml and text/xml in $XDG_CONFIG_HOME/mimeapps.list; every other line
// of that list stays as it was. Windows: the ".xml" class under HKEY_CURRENT_USER\Software\Classes.
namespace FileAssociation {
// Makes this program the user's opener of ".xml" files (on) or removes that (off). False when it
// could not be done; nothing is left half-changed then.
bool setXmlAssociation(bool on, const QString &programPath);
// Whether the user's ".xml" files open with this program now.
bool isXmlAssociated();
} // namespace FileAssociation
