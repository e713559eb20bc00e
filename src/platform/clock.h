#pragma once

#include <QDateTime>

// Today's date and the current time, as every part of the program sees them. Tests fix the clock
// so that "today" is repeatable.
namespace Clock {

QDateTime now();
inline QDate today() { return now().date(); }

// Fixes the clock at `moment`; an invalid moment returns to the system clock.
void setFixed(const QDateTime &moment);

} // namespace Clock
