// Colours written as hex text, through both readers, and back to text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/ColorUtilities.h"
#include "uikit/HexColor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  hv::kit::hexColor(text);
  if (const auto color = hv::colorFromHexString(text)) hv::hexString(*color);
  return 0;
}
