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
