#pragma once

#include <QString>
#include <QStringList>

// The sizes, in points, that every font-size list of the program offers.
inline constexpr int kFontSizes[] = {6,  8,  9,  10, 11, 12, 14, 16, 18, 20, 22,
                                     24, 26, 28, 30, 32, 34, 36, 38, 40, 42};

// The same sizes as the texts of a font-size list.
inline QStringList FontSizeChoices()
{
    QStringList sizes;
    for (int size : kFontSizes)
        sizes << QString::number(size);
    return sizes;
}
