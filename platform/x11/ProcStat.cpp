/*
 * Reads facts about a process from /proc: when it started, the program file it runs, its arguments
 * and the script it runs. processStartTicks and bootTimeSeconds parse text alone, and
 * processLaunchDate joins them with the clock tick rate. processScript reads the working-directory
 * link and passes it to scriptOf, which scans the arguments using the option, variable-setting,
 * "-m" and "-c" helpers. Each reader gives none or an empty result when its file or link cannot be
 * read.
 */
#include "platform/x11/ProcStat.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace hv::x11 {
namespace {

// The whole text must be the number: "12" parses, while "12x", "" or a value out of range give
// none. from_chars takes no leading '+' or space.
template <class Number>
std::optional<Number> parseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool isOption(const std::string& argument) {
  return argument.starts_with('-');
}

// Needs at least one name character before '=', made of letters, digits and '_' and not starting
// with a digit: "FOO_1=x" counts, but "=x", "1A=x" and "a-b=x" do not.
bool isVariableSetting(const std::string& argument) {
  const auto equals = argument.find('=');
  if (equals == 0 || equals == std::string::npos) return false;
  const auto nameCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  return !std::isdigit(static_cast<unsigned char>(argument[0])) &&
         std::all_of(argument.begin(), argument.begin() + std::ptrdiff_t(equals), nameCharacter);
}

// The module that the option at `at` runs by name, as an interpreter's "-m name" does; none when it is no
// such option or names nothing.
std::optional<std::string> moduleNamed(const std::vector<std::string>& commandLine, std::size_t at) {
  // A "-m" that is the last argument names nothing.
  if (commandLine[at] != "-m" || at + 1 == commandLine.size()) return std::nullopt;
  const std::string& name = commandLine[at + 1];
  if (name.empty() || isOption(name)) return std::nullopt;
  return name;
}

// Whether `argument` gives the program as code on the command line, as an interpreter's "-c code"
// does: what follows it are that program's own arguments, and a file among them is no script of its.
bool runsCodeGiven(const std::string& argument) {
  return argument == "-c";
}

std::optional<std::string> readLink(const std::string& path) {
  std::error_code error;
  auto target = std::filesystem::read_symlink(path, error);
  if (error) return std::nullopt;
  return target.string();
}

}  // namespace

std::optional<std::uint64_t> processStartTicks(std::string_view statText) {
  // The last ')' is used, so "7 (a) b) S 1 ..." still starts the fields at "S".
  const auto close = statText.rfind(')');
  if (close == std::string_view::npos) return std::nullopt;
  // After ")" come the fields from the third (state) on; the start time is the 22nd field.
  constexpr int kStartTimeIndex = 22 - 3;
  std::string_view rest = statText.substr(close + 1);
  // index counts the fields after ')' from 0 (the state), so the start time is field 19.
  int index = -1;
  while (!rest.empty()) {
    const auto begin = rest.find_first_not_of(" \n");
    if (begin == std::string_view::npos) break;
    rest.remove_prefix(begin);
    // The last field may end with the text and no separator.
    const auto end = std::min(rest.find_first_of(" \n"), rest.size());
    if (++index == kStartTimeIndex) return parseNumber<std::uint64_t>(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  return std::nullopt;
}

std::optional<std::int64_t> bootTimeSeconds(std::string_view procStatText) {
  constexpr std::string_view kKey = "btime ";
  std::size_t at = 0;
  while (at < procStatText.size()) {
    const auto end = std::min(procStatText.find('\n', at), procStatText.size());
    const std::string_view line = procStatText.substr(at, end - at);
    if (line.starts_with(kKey)) return parseNumber<std::int64_t>(line.substr(kKey.size()));
    at = end + 1;
  }
  return std::nullopt;
}

std::optional<Date> processLaunchDate(Pid pid) {
  if (pid <= 0) return std::nullopt;
  const auto stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const auto system = readFile("/proc/stat");
  if (!stat || !system) return std::nullopt;
  const auto ticks = processStartTicks(*stat);
  const auto boot = bootTimeSeconds(*system);
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  if (!ticks || !boot || ticksPerSecond <= 0) return std::nullopt;
  // 250000 ticks at 100 a second give 2500000 ms, 2500 s after boot; the integer division drops
  // any part below a millisecond.
  const auto sinceBoot =
      std::chrono::milliseconds(*ticks * 1000 / static_cast<std::uint64_t>(ticksPerSecond));
  return Date(std::chrono::seconds(*boot)) + sinceBoot;
}

std::optional<std::string> processExecutable(Pid pid) {
  if (pid <= 0) return std::nullopt;
  auto link = readLink("/proc/" + std::to_string(pid) + "/exe");
  if (!link || link->empty()) return std::nullopt;
  std::string& path = *link;
  // The kernel marks a program file that was replaced (an upgrade) after the process started it.
  constexpr std::string_view kReplaced = " (deleted)";
  // "/usr/bin/foo (deleted)" becomes "/usr/bin/foo".
  if (path.ends_with(kReplaced)) path.resize(path.size() - kReplaced.size());
  return link;
}

std::vector<std::string> processCommandLine(Pid pid) {
  std::vector<std::string> arguments;
  if (pid <= 0) return arguments;
  const auto text = readFile("/proc/" + std::to_string(pid) + "/cmdline");
  if (!text) return arguments;
  // Each argument ends with a NUL.
  std::size_t at = 0;
  // A final NUL ends the loop without adding an empty argument: "a\0b\0" gives "a" and "b", while
  // an empty argument in the middle ("a\0\0b") is kept as "".
  while (at < text->size()) {
    const auto end = std::min(text->find('\0', at), text->size());
    arguments.push_back(text->substr(at, end - at));
    at = end + 1;
  }
  return arguments;
}

std::optional<std::string> scriptOf(const std::vector<std::string>& commandLine,
                                    const std::string& workingDirectory) {
  constexpr int kMaxLookedAt = 8;
  int lookedAt = 0;
  // The search starts at 1, after the program. Only arguments that get past the skips count toward
  // kMaxLookedAt, so options and variable settings do not use up the limit.
  for (std::size_t i = 1; i < commandLine.size() && lookedAt < kMaxLookedAt; ++i) {
    const std::string& argument = commandLine[i];
    // This test comes before the option test because "-m" is itself an option: "python3 -m
    // http.server" gives "-m http.server".
    if (const auto module = moduleNamed(commandLine, i)) return "-m " + *module;
    // "-c" ends the search even when a file follows it.
    if (runsCodeGiven(argument)) return std::nullopt;
    if (argument.empty() || isOption(argument) || isVariableSetting(argument)) continue;
    ++lookedAt;
    std::filesystem::path file(argument);
    if (file.is_relative()) {
      // A relative argument without a working directory has already been counted toward the limit.
      if (workingDirectory.empty()) continue;
      file = std::filesystem::path(workingDirectory) / file;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) continue;
    // A regular file whose canonical path cannot be made is passed over and the search goes on.
    auto canonical = std::filesystem::canonical(file, error);
    if (!error) return canonical.string();
  }
  return std::nullopt;
}

std::optional<std::string> processScript(Pid pid, const std::vector<std::string>& commandLine) {
  if (pid <= 0) return std::nullopt;
  const auto workingDirectory = readLink("/proc/" + std::to_string(pid) + "/cwd");
  // An unreadable working directory is passed as empty, so relative arguments are skipped while
  // absolute ones still count.
  return scriptOf(commandLine, workingDirectory.value_or(std::string()));
}

}  // namespace hv::x11
