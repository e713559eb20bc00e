#pragma once

#include <QString>
#include <QStringView>

// The schedule file's own escape of the two tag characters inside text values: "<" is written as
// the three characters `"<"` and ">" as `">"`. The reader turns every such group back into the
// single character wherever it appears in the file.

// Returns `text` with every "<" replaced by `"<"` and every ">" by `">"`, and without control
// characters (PlainText::isControl), which a schedule file never holds.
QString EscapeText(const QString &text);
// Appends EscapeText(`text`) to `out` without building the escaped copy.
void AppendEscaped(QString &out, QStringView text);

// The reverse of EscapeText: every `"<"` becomes "<" and every `">"` becomes ">".
QString UnescapeText(QStringView text);
