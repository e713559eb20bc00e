#include "settings.h"

#include "platform/folders.h"

Settings::Settings(const QString &defaultsFolder)
{
    const QString folder = Folders::withTrailingSeparator(defaultsFolder);
    KanlenPath = folder;
#ifdef Q_OS_WIN
    XSL = folder + QStringLiteral("Kelvaro2.xsl");
#else
    // Every saved schedule names its style sheet: off Windows the defaults folder is the user's
    // own, so a file sent to someone would carry the sender's login name. The bare name is enough.
    XSL = kDefaultXsl;
#endif
    DateIniDir = folder;
}
