#include "fonts.h"

#include "model/records.h"

#include <QStringList>

void InstallFontSubstitutions()
{
    const QStringList sans{QStringLiteral("Noto Sans CJK JP")};
    const QStringList serif{QStringLiteral("Noto Serif CJK JP")};
    for (const char *name :
         {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "MS UI Gothic", "Small Fonts", "MS Gothic", "MS PGothic"}) {
        const QString family = QString::fromUtf8(name);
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

QString &typefaceOverride()
{
    static QString family;
    return family;
}

} // namespace

ScopedTypeface::ScopedTypeface(const QString &family) : m_previous(typefaceOverride())
{
    typefaceOverride() = family;
}

ScopedTypeface::~ScopedTypeface()
{
    typefaceOverride() = m_previous;
}

QFont FontOf(const QString &name, int size)
{
    const QString &override = typefaceOverride();
    QFont font(override.isEmpty() ? name : override);
    if (size > 0)
        font.setPointSize(size);
    else if (size < 0)
        font.setPixelSize(-size);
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
