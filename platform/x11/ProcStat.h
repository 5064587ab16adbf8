#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"

namespace hv::x11 {

// The start time of a process, in clock ticks after boot, from the text of /proc/<pid>/stat. The command
// name in parentheses may hold spaces and parentheses itself, so the fields are read after the last ')'.
std::optional<std::uint64_t> processStartTicks(std::string_view statText);

// The boot time, in seconds since the epoch, from the "btime" line of /proc/stat.
std::optional<std::int64_t> bootTimeSeconds(std::string_view procStatText);

// When the process started, read from /proc; none when it cannot be told.
std::optional<Date> processLaunchDate(Pid pid);

// The program file the process runs, as the kernel resolved it (a file replaced since it started still
// gives its path); none when it cannot be read (another user's process, one that ended).
std::optional<std::string> processExecutable(Pid pid);

// The arguments the process was started with (its program first), as it may have rewritten them; empty
// when they cannot be read (another user's process, one that ended, a kernel thread).
std::vector<std::string> processCommandLine(Pid pid);

// What a program runs, told from its command line alone: the first of a module run by name ("-m name",
// given as "-m name") and an argument after the program that is no option ("-x") and no variable setting
// ("NAME=value") and names an existing file, relative ones in `workingDirectory` (skipped when it is
// empty), given as its canonical path; none when nothing does (the values of options name no file, so
// "-fg red" counts for nothing) or the program is code given on the command line ("-c code": the files
// after it are its documents). A few arguments are looked at, not a long list of documents.
std::optional<std::string> scriptOf(const std::vector<std::string>& commandLine,
                                    const std::string& workingDirectory);

// The script of a running process (scriptOf, in its working directory); none when it runs none or it
// cannot be read.
std::optional<std::string> processScript(Pid pid, const std::vector<std::string>& commandLine);

}  // namespace hv::x11
