#include "settings.h"

#include "platform/folders.h"

Settings::Settings(const QString &programFolder)
{
    const QString folder = Folders::withTrailingSeparator(programFolder);
    KanlenPath = folder;
    XSL = folder + QStringLiteral("Kelvaro2.xsl");
    DateIniDir = folder;
}
