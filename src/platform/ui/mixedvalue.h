#pragma once

#include "platform/ui/validatingfields.h"

#include <QPalette>
#include <QWidget>

// A list or swatch whose value differs between the records a dialog edits at once is shown on the
// mixed-value grey, as a blank field is (ValidatingField::setMixed).
inline void ShadeMixed(QWidget *widget, bool mixed)
{
    QPalette shade = QPalette();
    if (mixed) {
        shade.setColor(QPalette::Base, ValidatingField::mixedColor());
        shade.setColor(QPalette::Button, ValidatingField::mixedColor());
        shade.setColor(QPalette::Window, ValidatingField::mixedColor());
    }
    widget->setPalette(shade);
}
