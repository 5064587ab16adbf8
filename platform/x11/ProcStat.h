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

}  // namespace hv::x11
