#pragma once

#include <QStringList>

#include <functional>

class QMenu;

// The files and web addresses linked to a chart or an item ("関連付けファイルの実行").
namespace LinkedFiles {

// Opens `entry` with the desktop's program for it: an address with a scheme as it is, anything
// else as a file, relative ones from the folder of `documentFileName`. A missing folder or file and
// a target the desktop cannot open are reported with the system's messages. Nothing goes through a
// shell, and only web pages and files are handed on.
void open(const QString &entry, const QString &documentFileName);

// Fills `menu` with one entry per link, captioned by `caption`, each calling `clicked` with its
// position. An "&" in a caption is shown, not taken as a shortcut mark.
void fillMenu(QMenu &menu, const QStringList &entries, const std::function<QString(const QString &)> &caption,
              const std::function<void(int)> &clicked);

} // namespace LinkedFiles
