// The stored bookmark list: a property list (XML or binary) read back into bookmarks.
#include <cstddef>
#include <cstdint>

#include "model/BookmarkCoding.h"
#include "platform/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const hv::Bytes bytes(data, data + size);
  if (const auto value = hv::plist::parse(bytes)) {
    hv::bookmark_coding::decode(*value);
    hv::bookmark_coding::decodeColor(*value);
  }
  hv::bookmark_coding::decodeList(bytes);
  return 0;
}
