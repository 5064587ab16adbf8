// A link as the user types it into the bookmark editor.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/AddBookmarkStateModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hv::AddBookmarkStateModel::isValidLink(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
