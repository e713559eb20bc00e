#include "platform/weburl.h"

#include <QRegularExpression>

QString WithoutUserInfo(const QString &address)
{
    // The authority runs from "//" to the first "/", "?" or "#"; its user part ends at its last "@".
    static const QRegularExpression userInfo(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*://)[^/?#]*@"));
    // Blanks typed or pasted around the address would hide the scheme from the pattern.
    QString stripped = address.trimmed();
    return stripped.replace(userInfo, QStringLiteral("\\1"));
}

bool IsOpenableUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("file");
}
