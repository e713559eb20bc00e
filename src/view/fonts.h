#pragma once

#include <QFont>

struct FontSpec;

// The font names kept in schedules and settings are those of the original Japanese system fonts;
// they are drawn with the Noto CJK JP families. Call once after the application object exists;
// calling again changes nothing.
void InstallFontSubstitutions();

// The font of a stored FontSpec, plain style: a positive size is in points, a negative one is the
// character height in pixels, 0 keeps the default size. The colour is not part of a QFont.
QFont FontOf(const FontSpec &spec);
QFont FontOf(const QString &name, int size);

// The one typeface of everything printed: the Japanese Gothic face the desktop gets from the
// fonts-noto-cjk package, with its own Latin letters and digits.
inline const QString kPrintFamily = QStringLiteral("Noto Sans CJK JP");

// While one lives, every font FontOf gives takes the family `family` whatever name was stored: a
// printed page is set in one typeface. A size stored in pixels is a screen's pixels: on a page
// `pixelScale` times finer it becomes that many times more pixels. Painting runs on the one window
// thread; scopes nest.
class ScopedTypeface
{
public:
    explicit ScopedTypeface(const QString &family, double pixelScale = 1);
    ~ScopedTypeface();
    ScopedTypeface(const ScopedTypeface &) = delete;
    ScopedTypeface &operator=(const ScopedTypeface &) = delete;

private:
    QString m_previousFamily;
    double m_previousScale = 1;
};
