#include "platform/x11/X11Text.h"

#include <iconv.h>

#include <cstdint>
#include <map>

namespace hv::x11 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void append(std::string& out, char32_t c) {
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) c = (c == '\t') ? '\t' : U' ';
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at `i`, advancing it; overlong forms, surrogates and values past U+10FFFF
// are invalid and consume a single byte.
char32_t decode(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int length = 0;
  char32_t c = 0;
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, c = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, c = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, c = b0 & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  if (i + length > s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return c;
}

// Conversions of the character sets that compound text may switch to, opened as they are first needed.
class Converters {
 public:
  ~Converters() {
    for (auto& [name, cd] : open_) {
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
  }
  // One character of `charset` as UTF-8; U+FFFD when it cannot be converted.
  void append(std::string& out, const char* charset, std::string_view bytes) {
    auto [it, isNew] = open_.try_emplace(charset);
    if (isNew) it->second = iconv_open("UTF-8", charset);
    char buffer[16];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    if (it->second == reinterpret_cast<iconv_t>(-1) ||
        iconv(it->second, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
      if (it->second != reinterpret_cast<iconv_t>(-1)) iconv(it->second, nullptr, nullptr, nullptr, nullptr);
      out += "\xEF\xBF\xBD";
      return;
    }
    out.append(buffer, std::size_t(to - buffer));
  }

 private:
  std::map<std::string, iconv_t> open_;
};

// The ISO 8859 part of each final byte of a 96-character set designation (ESC - F).
const char* latinCharset(char final) {
  switch (final) {
    case 'A':
      return "ISO-8859-1";
    case 'B':
      return "ISO-8859-2";
    case 'C':
      return "ISO-8859-3";
    case 'D':
      return "ISO-8859-4";
    case 'L':
      return "ISO-8859-5";
    case 'G':
      return "ISO-8859-6";
    case 'F':
      return "ISO-8859-7";
    case 'H':
      return "ISO-8859-8";
    case 'M':
      return "ISO-8859-9";
    case 'b':
      return "ISO-8859-15";
    default:
      return nullptr;
  }
}

// The two-byte sets of ESC $ ( F and ESC $ ) F, read through their EUC forms.
const char* wideCharset(char final) {
  switch (final) {
    case 'A':
      return "EUC-CN";
    case 'B':
      return "EUC-JP";
    case 'C':
      return "EUC-KR";
    default:
      return nullptr;
  }
}

// What one half (GL: bytes 0x21-0x7E, GR: 0xA0-0xFF) of the code space stands for now.
struct Half {
  const char* charset = nullptr;  // null: ASCII (GL) or unknown
  bool wide = false;
  bool known = true;
};

}  // namespace

std::string compoundTextToUtf8(std::string_view s) {
  constexpr char kEscape = 0x1B;
  constexpr unsigned char kCsi = 0x9B;
  Converters converters;
  Half gl, gr{"ISO-8859-1", false, true};
  bool utf8 = false;
  std::string out;
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
  while (i < s.size()) {
    const unsigned char b = at(i);
    if (b == kEscape) {
      if (at(i + 1) == '%' && at(i + 2) == 'G') {
        utf8 = true, i += 3;
      } else if (at(i + 1) == '%' && at(i + 2) == '@') {
        utf8 = false, i += 3;
      } else if (at(i + 1) == '%' && at(i + 2) == '/') {
        // An extended segment of a set named inside it: skipped, with its length.
        const std::size_t length = (at(i + 4) & 0x7F) * 128u + (at(i + 5) & 0x7F);
        out += "\xEF\xBF\xBD";
        i += 6 + length;
      } else if (at(i + 1) == '(') {
        gl = {nullptr, false, at(i + 2) == 'B' || at(i + 2) == 'J'}, i += 3;
      } else if (at(i + 1) == '-' || at(i + 1) == ')') {
        const char* charset = latinCharset(static_cast<char>(at(i + 2)));
        gr = {charset, false, charset != nullptr}, i += 3;
      } else if (at(i + 1) == '$' && (at(i + 2) == '(' || at(i + 2) == ')')) {
        const char* charset = wideCharset(static_cast<char>(at(i + 3)));
        (at(i + 2) == '(' ? gl : gr) = {charset, true, charset != nullptr};
        i += 4;
      } else {
        // Another sequence: its intermediate bytes, then its final one.
        ++i;
        while (i < s.size() && at(i) >= 0x20 && at(i) <= 0x2F) ++i;
        ++i;
      }
      continue;
    }
    if (b == kCsi && !utf8) {
      // Text direction: only the order of display changes, the text stays.
      ++i;
      while (i < s.size() && !(at(i) >= 0x40 && at(i) <= 0x7E)) ++i;
      ++i;
      continue;
    }
    if (utf8 || b < 0x21 || b == 0x7F || (b >= 0x80 && b < 0xA0)) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    const Half& half = b < 0x80 ? gl : gr;
    const std::size_t width = half.wide ? 2 : 1;
    if (!half.known) {
      out += "\xEF\xBF\xBD";
    } else if (!half.charset) {
      out += static_cast<char>(b);
    } else {
      std::string bytes;
      for (std::size_t k = 0; k < width; ++k) bytes += static_cast<char>(at(i + k) | 0x80);
      converters.append(out, half.charset, bytes);
    }
    i += width;
  }
  return out;
}

std::string sanitizedText(std::string_view bytes, bool latin1, std::size_t maxCharacters) {
  std::string out;
  out.reserve(std::min(bytes.size(), maxCharacters * 4));
  std::size_t count = 0;
  for (std::size_t i = 0; i < bytes.size() && count < maxCharacters; ++count) {
    if (bytes[i] == '\0') break;  // X text properties may carry a terminator or several strings
    append(out, latin1 ? static_cast<std::uint8_t>(bytes[i++]) : decode(bytes, i));
  }
  return out;
}

}  // namespace hv::x11
