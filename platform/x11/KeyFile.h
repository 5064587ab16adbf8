#pragma once

#include <QString>
#include <QStringList>

#include <map>

namespace hv::x11 {

// The groups of a freedesktop key file (index.theme, mimeapps.list): group -> key -> raw value. Comments,
// blank lines and lines outside a group are skipped; a repeated key keeps its first value. Empty when the
// file cannot be read.
using KeyFile = std::map<QString, std::map<QString, QString>>;
KeyFile readKeyFile(const QString& path);

// A list value ("a;b;c;" or "a,b,c"), without empty items.
QStringList listValue(const QString& value, QChar separator = u';');

}  // namespace hv::x11
