#include "settings.h"

#include "platform/folders.h"

Settings::Settings(const QString &defaultsFolder)
{
    const QString folder = Folders::withTrailingSeparator(defaultsFolder);
    KanlenPath = folder;
    XSL = folder + QStringLiteral("Kelvaro2.xsl");
    DateIniDir = folder;
}
