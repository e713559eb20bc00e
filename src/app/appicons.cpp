#include "app/appicons.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Resources of a static library are registered by hand: nothing else would pull their object in.
static void registerIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace AppIcons {

namespace {

const QString kOwnPrefix = QStringLiteral(":/");
// Folders of the fallback theme's command pictures, smallest first.
constexpr int kActionSizes[] = {16, 22, 32};

bool themeInstalled(const QString &theme)
{
    if (theme.isEmpty())
        return false;
    for (const QString &folder : QIcon::themeSearchPaths())
        if (QFileInfo::exists(folder + QLatin1Char('/') + theme + QStringLiteral("/index.theme")))
            return true;
    return false;
}

// The fallback theme's own files for `name`, for a desktop theme that lacks it.
QIcon fromFallbackTheme(const QString &name)
{
    QIcon icon;
    for (const QString &folder : QIcon::themeSearchPaths()) {
        const QString base =
            folder + QLatin1Char('/') + QLatin1String(kFallbackTheme) + QStringLiteral("/actions/");
        for (int size : kActionSizes) {
            const QString file =
                base + QString::number(size) + QLatin1Char('/') + name + QStringLiteral(".svg");
            if (QFileInfo::exists(file))
                icon.addFile(file, QSize(size, size));
        }
        if (!icon.isNull())
            break;
    }
    return icon;
}

} // namespace

void ensureTheme()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerIconResources();

    // The platform's search paths plus the XDG data folders' "icons" (the offscreen platform
    // names none).
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList system = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    for (const QString &folder : system)
        if (!paths.contains(folder))
            paths.append(folder);
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(QLatin1String(kFallbackTheme));
    // "hicolor" is the catch-all base theme, not a choice of the desktop: it holds no command pictures.
    const QString named = QIcon::themeName();
    if (named == QLatin1String("hicolor") || !themeInstalled(named))
        QIcon::setThemeName(QLatin1String(kFallbackTheme));
}

QIcon picture(const QString &name)
{
    ensureTheme();
    if (name.startsWith(kOwnPrefix))
        return QIcon(name);
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return fromFallbackTheme(name);
}

QIcon toggle(const QString &off, const QString &on)
{
    ensureTheme();
    QIcon icon;
    icon.addFile(off, QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(on, QSize(), QIcon::Normal, QIcon::On);
    return icon;
}

QIcon application()
{
    ensureTheme();
    QIcon icon(QStringLiteral(":/icons/kelvaro2.svg"));
    // The PNG sizes keep the icon where no SVG support is installed and are sharper when small.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/kelvaro2.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace AppIcons
