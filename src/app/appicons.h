#pragma once

#include <QIcon>
#include <QString>

// The program's pictures: the freedesktop icon theme for the usual commands, the program's own
// SVGs (resources under ":/icons/") where no standard picture fits, and the application icon.
namespace AppIcons {

// The theme used when the desktop names none, and whose pictures fill the gaps of a desktop
// theme that lacks some of the names the program uses (a package dependency).
inline constexpr char kFallbackTheme[] = "breeze";

// Sets the icon theme up, once: the system's icon folders are searched even on platforms that
// name none (offscreen, a bare X server), and the fallback theme is chosen when the desktop names
// no installed theme. Every function below runs it first.
void ensureTheme();

// A picture by its theme name, or by resource path when `name` starts with ":/".
QIcon picture(const QString &name);

// A two-state picture from two of the program's own SVGs: `off` for an unchecked action, `on`
// for a checked one.
QIcon toggle(const QString &off, const QString &on);

// The application icon (window, splash, about box, menu entry): the SVG and its PNG sizes.
QIcon application();

} // namespace AppIcons
