#pragma once

#include <QCursor>
#include <QGuiApplication>

// Shows the busy cursor over every window of the program for the life of the guard, around loads
// and other long operations; message boxes shown meanwhile get the normal cursor back.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
