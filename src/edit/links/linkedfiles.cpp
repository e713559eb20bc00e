#include "edit/links/linkedfiles.h"

#include "platform/ui/prompts.h"
#include "platform/weburl.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QUrl>

namespace LinkedFiles {

void open(const QString &entry, const QString &documentFileName)
{
    const QString target = entry.trimmed();
    // An address with a scheme ("https:", "file:") goes to the desktop as it is; anything else is
    // a file, resolved against the schedule's folder when relative.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    QUrl url;
    if (scheme.match(target).hasMatch()) {
        url = QUrl(target);
    } else {
        const QFileInfo document(documentFileName);
        const QFileInfo file(QDir(document.absolutePath()).absoluteFilePath(target));
        if (!file.dir().exists()) {
            prompts().error(QStringLiteral("ファイルのパスが見つかりません"));
            return;
        }
        if (!file.exists()) {
            prompts().error(QStringLiteral("ファイルが見つかりません"));
            return;
        }
        url = QUrl::fromLocalFile(file.absoluteFilePath());
    }
    // Only web pages and files go to the desktop's opener; other schemes could run anything.
    if (!IsOpenableUrl(url) || !prompts().openUrl(url))
        prompts().error(QStringLiteral("関連付けられているアプリケーションがありません"));
}

void fillMenu(QMenu &menu, const QStringList &entries, const std::function<QString(const QString &)> &caption,
              const std::function<void(int)> &clicked)
{
    menu.clear();
    for (int entry = 0; entry < entries.size(); ++entry) {
        QString shown = caption(entries[entry]);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = menu.addAction(shown);
        QObject::connect(action, &QAction::triggered, &menu, [clicked, entry] { clicked(entry); });
    }
}

} // namespace LinkedFiles
