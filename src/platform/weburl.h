#pragma once

#include <QString>
#include <QUrl>

// Addresses typed by the user and addresses handed to the desktop.

// `address` without blanks around it and without the "user:password@" part of its authority, when
// it has one; anything else unchanged.
QString WithoutUserInfo(const QString &address);

// Whether the desktop may be asked to open `url`: web pages (http, https) and local files only.
bool IsOpenableUrl(const QUrl &url);
