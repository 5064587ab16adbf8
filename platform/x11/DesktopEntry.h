#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace hv::x11 {

// The [Desktop Entry] group of a .desktop file, with the keys this program uses. String values are
// unescaped (\s \n \t \r \\); Exec is kept as written, for parseExec.
struct DesktopEntry {
  // The desktop-file id: the path below the applications folder, '/' turned into '-', without ".desktop".
  QString id;
  QString path;
  QString name;
  QString icon;
  QString exec;
  QString workingDirectory;  // the "Path" key
  QString startupWMClass;
  // The program that Exec runs, as the canonical path of the installed file; empty when it is not found
  // (entries read without the desktop's library leave it empty).
  QString program;
  bool terminal = false;
  bool hidden = false;

  QUrl url() const { return QUrl::fromLocalFile(path); }
};

// Reads a desktop entry of type Application; none when the file is not one or cannot be read.
// `localeName` (e.g. "de_DE") picks the translated Name when there is one.
std::optional<DesktopEntry> readDesktopEntry(const QString& path, const QString& id,
                                             const QString& localeName);

// Whether a process that runs the program file `executable` with `commandLine` is the entry's program,
// told by the file alone: the entry's program is that file, it runs in no terminal, and the process's
// arguments hold every argument of Exec in its order (each the same text, or the same file): a script,
// module or game file that Exec names is what an interpreter's process must run, whether or not the
// program is known as one.
bool runsProgramOf(const DesktopEntry& entry, const QString& executable, const QStringList& commandLine);

// What the field codes of an Exec line expand to.
struct ExecContext {
  QList<QUrl> files;  // %f %F as local paths, %u %U as URLs
  QString icon;       // %i: "--icon <icon>"
  QString name;       // %c
  QString entryPath;  // %k
};

// Splits an Exec value into the program and its arguments by the Desktop Entry rules: string escapes
// first, then double quotes (inside them \" \` \$ \\ are escapes), then field codes. A code standing
// alone expands to zero or more whole arguments; none when the line is malformed (an open quote, no
// program). Nothing here is ever given to a shell.
std::optional<QStringList> parseExec(const QString& exec, const ExecContext& context);

// The Exec value that runs `arguments` as they are: each argument quoted where the rules require it,
// '%' doubled, then string-escaped for the file.
QString execLine(const QStringList& arguments);

}  // namespace hv::x11
