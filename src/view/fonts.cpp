/*
 * Maps the Japanese system font names stored in files to the Noto CJK JP families, and builds
 * plain QFonts from a stored name and size. FontOf reads one function-local override.
 * ScopedTypeface saves that override, replaces it while it lives and puts the saved values back
 * when it ends. Scopes must therefore end in the reverse order they began, and the innermost one
 * sets the family and the pixel scale.
 */
#include "fonts.h"

#include "model/records.h"

#include "timeaxis.h"

#include <QStringList>

#include <algorithm>

void InstallFontSubstitutions()
{
    const QStringList sans{QStringLiteral("Noto Sans CJK JP")};
    const QStringList serif{QStringLiteral("Noto Serif CJK JP")};
    for (const char *name :
         {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "MS UI Gothic", "Small Fonts", "MS Gothic", "MS PGothic"}) {
        const QString family = QString::fromUtf8(name);
        // The contains check stops a second call from adding the same substitute again, so calling
        // this twice leaves each substitution list as it was.
        if (!QFont::substitutes(family).contains(sans.first()))
            QFont::insertSubstitutions(family, sans);
    }
    for (const char *name : {"ＭＳ 明朝", "ＭＳ Ｐ明朝", "MS Mincho"}) {
        const QString family = QString::fromUtf8(name);
        if (!QFont::substitutes(family).contains(serif.first()))
            QFont::insertSubstitutions(family, serif);
    }
}

namespace {

// What the innermost ScopedTypeface asks for.
struct TypefaceOverride
{
    QString family; // empty: the stored names
    double pixelScale = 1;
};

TypefaceOverride &typefaceOverride()
{
    static TypefaceOverride current;
    return current;
}

} // namespace

ScopedTypeface::ScopedTypeface(const QString &family, double pixelScale)
    : m_previousFamily(typefaceOverride().family), m_previousScale(typefaceOverride().pixelScale)
{
    typefaceOverride() = {family, pixelScale};
}

ScopedTypeface::~ScopedTypeface()
{
    typefaceOverride() = {m_previousFamily, m_previousScale};
}

QFont FontOf(const QString &name, int size)
{
    const TypefaceOverride &override = typefaceOverride();
    QFont font(override.family.isEmpty() ? name : override.family);
    // A negative size is a pixel height: -12 under a pixel scale of 2 passes 12 and 2 to
    // ScaledPixels, and a result under 1 is raised to 1 pixel.
    if (size > 0)
        font.setPointSize(size);
    else if (size < 0)
        font.setPixelSize(std::max(1, ScaledPixels(-size, override.pixelScale)));
    // The stored spec has no style flags, so bold, italic, underline and strike-out are all
    // switched off explicitly.
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

QFont FontOf(const FontSpec &spec)
{
    return FontOf(spec.name, spec.size);
}
