#pragma once

#include <QByteArray>

// The text layer of a PDF written by Qt: each embedded font carries a map from its glyphs back to
// the characters (its ToUnicode map), and Qt takes for each glyph the lowest code point the font
// gives it. The CJK fonts draw a radical and its ideograph with one glyph, so 日 comes back as the
// radical ⽇ (U+2F47), 青 as ⻘ (U+2ED8), and the middle dot ・ as ‧ (U+2027): a search or a copy of
// the text finds nothing. This puts the printed character back in every such entry. The entries keep their length, so no offset of the file
// moves. Returns the number of entries mended.
int RepairPdfTextMap(QByteArray &pdf);
