#pragma once

#include <QString>
#include <QUrl>

#include <optional>

#include "platform/x11/DesktopEntry.h"

namespace hv::x11 {

// The desktop's own library for applications (GIO), for what it does better than a reader of our own:
// TryExec, OnlyShowIn and NotShowIn, Hidden, D-Bus activation and the splitting of Exec lines (never
// through a shell), and the user's default application of each file type.

// The installed application entry in a .desktop file: none when the file is no application entry, the
// entry is hidden, its program is not installed (TryExec, Exec) or it is not meant for this desktop.
// `id` is the desktop-file id the caller found it under.
std::optional<DesktopEntry> loadApplicationEntry(const QString& path, const QString& id);

// Starts the application of a .desktop file as the desktop would, with no files. False, with the reason
// in `error`, when it cannot be started.
bool launchApplicationEntry(const QString& path, QString* error);

// The entry of the application the user's desktop opens this file or folder with by default, by its
// content type; none when there is no such application.
std::optional<DesktopEntry> defaultApplicationForFile(const QString& path);

// Hands the URL to the application the desktop has for it (files and folders by their content type,
// links by their scheme). A file is never run, executable or not. False, with the reason in `error`,
// when no application takes it.
bool openWithDefaultApplication(const QUrl& url, QString* error);

}  // namespace hv::x11
