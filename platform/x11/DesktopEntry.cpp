/*
 * Reads the first [Desktop Entry] group of a .desktop file, splits and expands Exec lines, writes
 * them back, and tells whether a process runs an entry's program. readDesktopEntry keeps Exec raw.
 * parseExec takes it through unescapeString, then tokenize, which splits it into tokens made of
 * quoted and unquoted pieces. Each token then goes to expandStandalone or, piece by piece, to
 * expandInline. execLine does these steps in reverse. runsProgramOf parses Exec with no files and
 * looks for its arguments, in order, in the process's command line.
 */
#include "platform/x11/DesktopEntry.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace hv::x11 {
namespace {

// Files over 1 MiB (1048576 bytes) are refused without being read.
constexpr qint64 kMaxEntrySize = 1 << 20;

// The general string escapes of desktop-entry values; other backslashes stay for the Exec quoting rules.
QString unescapeString(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    // A backslash at the very end is kept: "a\" stays "a\".
    if (c != '\\' || i + 1 == value.size()) {
      out += c;
      continue;
    }
    const QChar next = value[i + 1];
    const QChar replacement = next == 's'    ? QChar(' ')
                              : next == 'n'  ? QChar('\n')
                              : next == 't'  ? QChar('\t')
                              : next == 'r'  ? QChar('\r')
                              : next == '\\' ? QChar('\\')
                                             : QChar();
    // Other escapes keep their backslash, and the next character is handled on the next pass. So
    // "\$" reaches tokenize whole, for its quoting rules.
    if (replacement.isNull()) {
      out += c;
    } else {
      out += replacement;
      ++i;
    }
  }
  return out;
}

// Only the exact text "true" after trimming counts: "True" or "1" are false.
bool isTrue(const QString& value) {
  return value.trimmed() == QLatin1String("true");
}

// A piece of an Exec argument; field codes are expanded only outside quotes.
struct Piece {
  QString text;
  bool quoted = false;
};
using Token = std::vector<Piece>;

std::optional<std::vector<Token>> tokenize(const QString& line) {
  std::vector<Token> tokens;
  Token current;
  bool inToken = false;
  bool quoted = false;
  const auto add = [&](QChar c) {
    // A new piece starts whenever quoting changes. So a"b c"d is one token of three pieces: a,
    // then quoted b c, then d.
    if (current.empty() || current.back().quoted != quoted) current.push_back({{}, quoted});
    current.back().text += c;
    inToken = true;
  };
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < line.size() && QStringLiteral("\"`$\\").contains(line[i + 1])) {
        add(line[++i]);
      } else {
        add(c);
      }
    } else if (c == '"') {
      quoted = true;
      // An empty pair of quotes still makes a token with an empty quoted piece, so "" gives one
      // empty argument.
      if (current.empty() || !current.back().quoted) current.push_back({{}, true});
      inToken = true;
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (inToken) tokens.push_back(std::move(current));
      current = {};
      inToken = false;
    } else if (c == '\\' && i + 1 < line.size()) {
      add(line[++i]);
    } else {
      add(c);
    }
  }
  // A quote left open makes the whole line malformed.
  if (quoted) return std::nullopt;
  if (inToken) tokens.push_back(std::move(current));
  return tokens;
}

QString fileArgument(const QUrl& url, bool asUrl) {
  return asUrl ? url.toString() : url.toLocalFile();
}

bool isFieldCode(const Token& token) {
  // Exactly two unquoted characters such as %f. "%%" is excluded, so it reaches expandInline and
  // becomes a literal percent.
  return token.size() == 1 && !token[0].quoted && token[0].text.size() == 2 && token[0].text[0] == '%' &&
         token[0].text[1] != '%';
}

// A token that is one unquoted field code on its own expands to whole arguments (maybe none).
std::optional<QStringList> expandStandalone(const Token& token, const ExecContext& context) {
  if (!isFieldCode(token)) return std::nullopt;
  const QChar code = token[0].text[1];
  QStringList out;
  switch (code.toLatin1()) {
    case 'f':
    case 'u':
      // %f and %u take the first file only. With no files the token vanishes instead of becoming
      // an empty argument.
      if (!context.files.isEmpty()) out << fileArgument(context.files.front(), code == 'u');
      return out;
    case 'F':
    case 'U':
      for (const QUrl& url : context.files) out << fileArgument(url, code == 'U');
      return out;
    case 'i':
      if (!context.icon.isEmpty()) out << QStringLiteral("--icon") << context.icon;
      return out;
    case 'c':
      return QStringList{context.name};
    case 'k':
      if (!context.entryPath.isEmpty()) out << context.entryPath;
      return out;
    default:  // deprecated and unknown codes are dropped
      return out;
  }
}

// Field codes inside a longer argument: single values are put in place, lists and unknown codes dropped.
QString expandInline(const Piece& piece, const ExecContext& context) {
  QString out;
  const QString& text = piece.text;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '%' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    // A '%' at the end of the text was kept by the check above. Within quotes, codes stay literal,
    // so a quoted "%f" stays %f, though %% still becomes %.
    const QChar code = text[++i];
    if (code == '%') {
      out += '%';
    } else if (piece.quoted) {
      out += '%';
      out += code;
    } else if ((code == 'f' || code == 'u') && !context.files.isEmpty()) {
      out += fileArgument(context.files.front(), code == 'u');
    } else if (code == 'c') {
      out += context.name;
    } else if (code == 'k') {
      out += context.entryPath;
    }
  }
  return out;
}

bool needsQuotes(const QString& argument) {
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  // An empty argument must be quoted, or it would vanish when the line is split again.
  if (argument.isEmpty()) return true;
  for (const QChar c : argument) {
    if (reserved.contains(c)) return true;
  }
  return false;
}

QString escapeString(const QString& value) {
  QString out;
  for (const QChar c : value) {
    if (c == '\\') {
      out += QStringLiteral("\\\\");
    } else if (c == '\n') {
      out += QStringLiteral("\\n");
    } else if (c == '\t') {
      out += QStringLiteral("\\t");
    } else if (c == '\r') {
      out += QStringLiteral("\\r");
    } else {
      out += c;
    }
  }
  return out;
}

bool sameFile(const QString& a, const QString& b) {
  if (a == b) return true;
  // Relative paths match only by identical text. For files that do not exist, canonicalFilePath is
  // empty, so two missing files never match.
  const QFileInfo first(a), second(b);
  if (!first.isAbsolute() || !second.isAbsolute()) return false;
  const QString canonical = first.canonicalFilePath();
  return !canonical.isEmpty() && canonical == second.canonicalFilePath();
}

}  // namespace

bool runsProgramOf(const DesktopEntry& entry, const QString& executable, const QStringList& commandLine) {
  if (entry.terminal || entry.program.isEmpty() || entry.program != executable) return false;
  // With an empty context the field codes expand to nothing, so only the fixed arguments of Exec
  // must appear in the process.
  const auto arguments = parseExec(entry.exec, {});
  if (!arguments) return false;
  // Whatever the program is (an interpreter, a game engine, a launcher or none of them), what Exec gives it
  // to run tells its processes apart: every argument of Exec, in its order, among the process's (which
  // may have more: options, files).
  qsizetype at = 1;
  for (qsizetype i = 1; i < arguments->size(); ++i) {
    while (at < commandLine.size() && !sameFile((*arguments)[i], commandLine[at])) ++at;
    if (at++ >= commandLine.size()) return false;
  }
  return true;
}

std::optional<DesktopEntry> readDesktopEntry(const QString& path, const QString& id,
                                             const QString& localeName) {
  QFile file(path);
  // A file that cannot be opened, or that is too large, gives no entry.
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxEntrySize) return std::nullopt;
  const QString text = QString::fromUtf8(file.readAll());

  DesktopEntry entry;
  entry.id = id;
  entry.path = path;
  // "de_DE" gives "de", for the Name[ll] fallback.
  const QString language = localeName.section('_', 0, 0);
  QString type;
  QString localizedName;
  int localizedRank = 0;  // 2: Name[ll_CC], 1: Name[ll]
  bool inGroup = false;
  // Each line is trimmed, so the '\r' of CRLF files is dropped too.
  for (const QString& rawLine : text.split('\n')) {
    const QString line = rawLine.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    if (line.startsWith('[')) {
      // Groups before [Desktop Entry] are skipped. Reading stops at the first header after it.
      if (inGroup) break;  // only the first group matters
      inGroup = line == QLatin1String("[Desktop Entry]");
      continue;
    }
    if (!inGroup) continue;
    const qsizetype equals = line.indexOf('=');
    // Lines with no '=', or with an empty key, are ignored.
    if (equals <= 0) continue;
    const QString key = line.left(equals).trimmed();
    const QString value = line.mid(equals + 1).trimmed();
    if (key == QLatin1String("Type")) {
      type = value;
    } else if (key == QLatin1String("Name")) {
      entry.name = unescapeString(value);
    } else if (key == QStringLiteral("Name[%1]").arg(localeName) && !localeName.isEmpty()) {
      localizedName = unescapeString(value), localizedRank = 2;
    } else if (key == QStringLiteral("Name[%1]").arg(language) && !language.isEmpty() && localizedRank < 2) {
      localizedName = unescapeString(value), localizedRank = 1;
    } else if (key == QLatin1String("Icon")) {
      entry.icon = unescapeString(value);
    } else if (key == QLatin1String("Exec")) {
      // Kept raw because parseExec unescapes first and then applies its quoting rules, which need
      // the backslashes that remain.
      entry.exec = value;
    } else if (key == QLatin1String("Path")) {
      entry.workingDirectory = unescapeString(value);
    } else if (key == QLatin1String("StartupWMClass")) {
      entry.startupWMClass = unescapeString(value);
    } else if (key == QLatin1String("Terminal")) {
      entry.terminal = isTrue(value);
    } else if (key == QLatin1String("Hidden")) {
      entry.hidden = isTrue(value);
    }
  }
  // A missing or different Type gives no entry, even when the other keys were read.
  if (type != QLatin1String("Application")) return std::nullopt;
  if (!localizedName.isEmpty()) entry.name = localizedName;
  return entry;
}

std::optional<QStringList> parseExec(const QString& exec, const ExecContext& context) {
  const auto tokens = tokenize(unescapeString(exec));
  // An empty line, or one that starts with a field code, has no program.
  if (!tokens || tokens->empty() || isFieldCode(tokens->front())) return std::nullopt;
  QStringList arguments;
  for (const Token& token : *tokens) {
    if (const auto expanded = expandStandalone(token, context)) {
      arguments << *expanded;
      continue;
    }
    QString argument;
    for (const Piece& piece : token) argument += expandInline(piece, context);
    arguments << argument;
  }
  // For example, Exec `"" foo` leaves an empty program and is refused.
  if (arguments.isEmpty() || arguments.front().isEmpty()) return std::nullopt;
  return arguments;
}

QString execLine(const QStringList& arguments) {
  QStringList quoted;
  for (QString argument : arguments) {
    // Done before quoting, so that expandInline turns %% back into % whether or not the argument
    // is quoted.
    argument.replace('%', QStringLiteral("%%"));
    if (needsQuotes(argument)) {
      QString escaped;
      for (const QChar c : argument) {
        // These are exactly the four characters that tokenize unescapes inside quotes.
        if (c == '"' || c == '`' || c == '$' || c == '\\') escaped += '\\';
        escaped += c;
      }
      argument = '"' + escaped + '"';
    }
    quoted << argument;
  }
  // This file-level escaping is undone first by parseExec's unescapeString, which restores the
  // quoted line.
  return escapeString(quoted.join(' '));
}

}  // namespace hv::x11
