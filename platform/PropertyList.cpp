/*
 * Converts between the program's `Value` tree and libplist node trees, recursively in both
 * directions. `parse` hands bytes to libplist and walks the resulting nodes with `fromNode`; one
 * failing nested item fails the whole parse. `toBinary` and `toXml` build nodes with `toNode` and
 * serialize them. `NodePtr` frees each root tree on scope exit, and strings and buffers returned
 * by libplist are freed right after they are copied.
 */
#include "platform/PropertyList.h"

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace hv::plist {
namespace {

// Lets a `unique_ptr` release a libplist node tree through `plist_free`.
struct NodeDeleter {
  void operator()(plist_t node) const { plist_free(node); }
};
using NodePtr = std::unique_ptr<void, NodeDeleter>;

// Nested deeper than any file of ours; guards the recursion against hostile input.
constexpr int kMaxDepth = 64;

// Depth is 0 at the root. A null node, or an item more than `kMaxDepth` levels down, yields none,
// and that none propagates up through every enclosing array and dictionary.
std::optional<Value> fromNode(plist_t node, int depth) {
  if (!node || depth > kMaxDepth) return std::nullopt;
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return Value(b != 0);
    }
    case PLIST_UINT: {
      uint64_t u = 0;
      plist_get_uint_val(node, &u);
      // Signed 64-bit values are stored in the unsigned node's bits.
      return Value(static_cast<std::int64_t>(u));
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return Value(d);
    }
    case PLIST_STRING: {
      char* s = nullptr;
      plist_get_string_val(node, &s);
      // A null string from libplist becomes an empty string.
      std::string text = s ? s : "";
      std::free(s);
      return Value(std::move(text));
    }
    case PLIST_DATA: {
      char* d = nullptr;
      uint64_t length = 0;
      plist_get_data_val(node, &d, &length);
      Bytes bytes(d, d + length);
      std::free(d);
      return Value(std::move(bytes));
    }
    case PLIST_ARRAY: {
      Array array;
      const uint32_t size = plist_array_get_size(node);
      array.reserve(size);
      for (uint32_t i = 0; i < size; ++i) {
        auto item = fromNode(plist_array_get_item(node, i), depth + 1);
        if (!item) return std::nullopt;
        array.push_back(std::move(*item));
      }
      return Value(std::move(array));
    }
    case PLIST_DICT: {
      Dictionary dict;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, it, &key, &item);
        // A null item marks the end of the dictionary. The key is freed here too, in case one was
        // still returned.
        if (!item) {
          std::free(key);
          break;
        }
        auto value = fromNode(item, depth + 1);
        // A null key becomes an empty key rather than a failure.
        std::string keyText = key ? key : "";
        std::free(key);
        if (!value) {
          // The iterator is freed on this early return as well as after the loop.
          std::free(it);
          return std::nullopt;
        }
        dict.emplace_back(std::move(keyText), std::move(*value));
      }
      std::free(it);
      return Value(std::move(dict));
    }
    // Other node kinds, such as dates or uids, become `Unsupported` instead of failing, so the
    // rest of the file still loads.
    default:
      return Value();
  }
}

plist_t toNode(const Value& value) {
  struct Visitor {
    // An `Unsupported` value is written back as an empty string, so a date read from a file is
    // saved as "".
    plist_t operator()(const Value::Unsupported&) const { return plist_new_string(""); }
    plist_t operator()(bool b) const { return plist_new_bool(b); }
    // Negative values are stored in the unsigned node's bits; `fromNode` casts them back.
    plist_t operator()(std::int64_t i) const { return plist_new_uint(static_cast<uint64_t>(i)); }
    plist_t operator()(double d) const { return plist_new_real(d); }
    plist_t operator()(const std::string& s) const { return plist_new_string(s.c_str()); }
    plist_t operator()(const Bytes& b) const {
      return plist_new_data(reinterpret_cast<const char*>(b.data()), b.size());
    }
    plist_t operator()(const Array& a) const {
      plist_t node = plist_new_array();
      for (const auto& item : a) plist_array_append_item(node, toNode(item));
      return node;
    }
    plist_t operator()(const Dictionary& d) const {
      plist_t node = plist_new_dict();
      for (const auto& [key, item] : d) plist_dict_set_item(node, key.c_str(), toNode(item));
      return node;
    }
  };
  return std::visit(Visitor{}, value.storage);
}

}  // namespace

// Linear scan; when keys repeat, the first entry wins.
const Value* Value::find(std::string_view key) const {
  const auto* dict = as<Dictionary>();
  if (!dict) return nullptr;
  for (const auto& [k, v] : *dict) {
    if (k == key) return &v;
  }
  return nullptr;
}

std::optional<Value> parse(const Bytes& data) {
  // Rejects empty input and sizes over the 32-bit limit, because `plist_from_memory` takes a
  // `uint32_t` length. If libplist cannot parse the bytes, `raw` stays null and `fromNode` returns
  // none.
  if (data.empty() || data.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  plist_t raw = nullptr;
  plist_from_memory(reinterpret_cast<const char*>(data.data()), static_cast<uint32_t>(data.size()), &raw);
  NodePtr node(raw);
  return fromNode(node.get(), 0);
}

Bytes toBinary(const Value& value) {
  NodePtr node(toNode(value));
  char* out = nullptr;
  uint32_t length = 0;
  plist_to_bin(node.get(), &out, &length);
  // The library's buffer is copied, then released with its matching free function.
  Bytes bytes(out, out + length);
  plist_to_bin_free(out);
  return bytes;
}

std::string toXml(const Value& value) {
  NodePtr node(toNode(value));
  char* out = nullptr;
  uint32_t length = 0;
  plist_to_xml(node.get(), &out, &length);
  // The text is built from the returned length, then the library's buffer is released with its
  // matching free function.
  std::string text(out, length);
  plist_to_xml_free(out);
  return text;
}

}  // namespace hv::plist
