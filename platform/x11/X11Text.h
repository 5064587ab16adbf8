#pragma once

#include <string>
#include <string_view>

namespace hv::x11 {

// Text read from another client's window properties: capped to `maxCharacters` code points, invalid UTF-8
// replaced by U+FFFD, control characters (other than tab) replaced by a space. `latin1` is for the ICCCM
// STRING type, whose bytes are ISO 8859-1.
std::string sanitizedText(std::string_view bytes, bool latin1, std::size_t maxCharacters = 1024);

// The ICCCM COMPOUND_TEXT type (ISO 2022: Latin-1 at first, then the character sets its escape sequences
// choose) as UTF-8. Sets it names that cannot be converted give U+FFFD, one per character.
std::string compoundTextToUtf8(std::string_view bytes);

}  // namespace hv::x11
