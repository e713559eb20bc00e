/*
 * Helpers for loading over the web. They check that an address is an http or https URL with a
 * host, keep the address history, and read a version number out of a notice text so it can be
 * compared and announced to the user.
 */
#include "file/webload.h"

#include "model/calendar.h"
#include "platform/weburl.h"

#include <QLocale>
#include <QUrl>

namespace WebLoad {

bool IsLoadableAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void AddToHistory(std::array<QString, 6> &history, const QString &address)
{
    // The address is stored trimmed and passed through WithoutUserInfo, and entries equal to it
    // are dropped so that it appears once, first. Example: history A,B,C,D,E,F with C gives
    // C,A,B,D,E,F; with a new G it gives G,A,B,C,D,E, and F falls off.
    const QString used = WithoutUserInfo(address.trimmed());
    std::array<QString, 6> updated;
    std::size_t count = 0;
    updated[count++] = used;
    for (const QString &entry : history) {
        if (count == updated.size())
            break;
        if (!entry.isEmpty() && entry != used)
            updated[count++] = entry;
    }
    history = updated;
}

QString NoticeVersionText(const QString &notice)
{
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype start = 0;
    // Digits are found by this scan alone; a notice without any digit gives an empty string.
    // Example: "Ver 2.05.1" gives "2.05".
    while (start < notice.size() && !isDigit(notice.at(start)))
        ++start;
    if (start == notice.size())
        return QString();
    qsizetype end = start;
    bool dotSeen = false;
    while (end < notice.size()) {
        const QChar c = notice.at(end);
        // A second "." ends the run like any other character.
        if (isDigit(c)) {
            ++end;
        } else if (c == u'.' && !dotSeen) {
            dotSeen = true;
            ++end;
        } else {
            break;
        }
    }
    return notice.mid(start, end - start);
}

double NoticeVersion(const QString &notice)
{
    QString text = NoticeVersionText(notice);
    // A trailing dot, as in "3.", is dropped before parsing. The C locale makes the dot the
    // decimal separator whatever the user's locale, and unreadable text gives 0.
    if (text.endsWith(u'.'))
        text.chop(1);
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? value : 0;
}

bool IsNewerVersion(double published, double current)
{
    return WorkingCalendar::CompareDateValues(published, current) == 2;
}

QString NewerVersionQuestion(const QString &publishedText, double current)
{
    // The current version is shown with two decimals, so 2.5 appears as 2.50, while the published
    // version is shown as its own text.
    return QStringLiteral("現在のバージョン") + QString::number(current, 'f', 2) +
           QStringLiteral("よりも新しい") + QStringLiteral("バージョン") + publishedText +
           QStringLiteral("が公開されています。") + u'\n' + QStringLiteral("WEBサイトを開きますか？");
}

} // namespace WebLoad
