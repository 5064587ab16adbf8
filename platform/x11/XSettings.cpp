/*
 * Reads string settings out of an XSETTINGS value and keeps that value current by following the
 * screen's settings manager. Reader walks the bytes with bounds checks in the writer's byte order,
 * and xsettingsString steps over each setting to find a named string. XSettings copies the
 * selection owner's settings property and reads again when a manager announces itself, the
 * property changes or the owner is destroyed.
 */
#include "platform/x11/XSettings.h"

#include <cstdlib>
#include <cstring>

namespace hv::x11 {
namespace {

constexpr std::uint32_t kMaxWords = 64 * 1024;

// Reads the value in the byte order the manager wrote it.
class Reader {
 public:
  // The first byte gives the byte order: 1 means most significant byte first, anything else least
  // significant first.
  explicit Reader(std::string_view data) : data_(data), bigEndian_(!data.empty() && data[0] == 1) {}
  bool skip(std::size_t n) {
    if (n > data_.size() - at_) return false;
    at_ += n;
    return true;
  }
  std::optional<std::uint32_t> card(std::size_t bytes) {
    if (bytes > data_.size() - at_) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
      // Builds the value most significant byte first: little-endian bytes 02 01 00 00 give 0x102,
      // that is 258.
      const auto byte = static_cast<std::uint8_t>(data_[at_ + (bigEndian_ ? i : bytes - 1 - i)]);
      value = (value << 8) | byte;
    }
    at_ += bytes;
    return value;
  }
  // A string of `length` bytes padded to a multiple of 4.
  std::optional<std::string_view> text(std::size_t length) {
    if (length > data_.size() - at_) return std::nullopt;
    const std::string_view value = data_.substr(at_, length);
    // Strings are padded to a multiple of 4: a length of 5 skips 3 more bytes, a length of 8 none.
    if (!skip(length) || !skip((4 - length % 4) % 4)) return std::nullopt;
    return value;
  }

 private:
  std::string_view data_;
  std::size_t at_ = 0;
  bool bigEndian_;
};

xcb_atom_t intern(xcb_connection_t* c, const std::string& name) {
  auto r = reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.c_str()), nullptr));
  return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

std::optional<QString> xsettingsString(std::string_view data, std::string_view name) {
  Reader in(data);
  // Skips the byte-order byte and its padding, steps over the serial, then reads the setting
  // count.
  const auto count = in.skip(4) && in.card(4) ? in.card(4) : std::nullopt;
  if (!count) return std::nullopt;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const auto type = in.card(1);
    const auto nameLength = type && in.skip(1) ? in.card(2) : std::nullopt;
    const auto key = nameLength ? in.text(*nameLength) : std::nullopt;
    if (!key || !in.card(4)) return std::nullopt;  // the serial of its last change
    switch (*type) {
      case 0:  // integer
        if (!in.skip(4)) return std::nullopt;
        break;
      case 1: {  // string
        const auto length = in.card(4);
        const auto value = length ? in.text(*length) : std::nullopt;
        if (!value) return std::nullopt;
        // Returns the first string of that name; a setting of that name but another type is passed
        // over.
        if (*key == name) return QString::fromUtf8(value->data(), qsizetype(value->size()));
        break;
      }
      case 2:  // colour
        if (!in.skip(8)) return std::nullopt;
        break;
      default:
        // An unknown type has no known size, so the rest cannot be stepped over.
        return std::nullopt;
    }
  }
  return std::nullopt;
}

XSettings::XSettings(std::unique_ptr<X11Connection> connection) : x_(std::move(connection)) {
  if (!x_) return;
  xcb_connection_t* c = x_->get();
  selection_ = intern(c, "_XSETTINGS_S" + std::to_string(displayScreenNumber()));
  settings_ = intern(c, "_XSETTINGS_SETTINGS");
  manager_ = intern(c, "MANAGER");
  // A new manager announces itself to the root window's structure listeners.
  const std::uint32_t rootMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, x_->root(), XCB_CW_EVENT_MASK, &rootMask);
  x_->deliverEvents([this](const xcb_generic_event_t& event) { onEvent(event); });
  read();
}

XSettings::~XSettings() = default;

std::optional<QString> XSettings::string(std::string_view name) const {
  return xsettingsString(data_, name);
}

void XSettings::read() {
  xcb_connection_t* c = x_->get();
  auto owner = reply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr));
  owner_ = owner ? owner->owner : xcb_window_t{XCB_NONE};
  // Cleared first so that with no manager the data is empty and every lookup gives none.
  data_.clear();
  if (owner_ != XCB_NONE) {
    // Its changes and its end; a manager gone before this arrives just gives no value.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Events are selected before the property is read, so a change made after this read still
    // brings a PropertyNotify.
    xcb_change_window_attributes(c, owner_, XCB_CW_EVENT_MASK, &mask);
    data_ = x_->property(owner_, settings_, kMaxWords).bytes({settings_}).value_or(std::string());
  }
  x_->flush();
  changed.send();
}

void XSettings::onEvent(const xcb_generic_event_t& event) {
  // Masks off the flag bit that marks events sent by another client, since a manager's
  // announcement arrives as such an event.
  switch (event.response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
      const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
      // The second data word is the selection the new manager took; announcements for other
      // selections are ignored.
      if (message.type == manager_ && message.data.data32[1] == selection_) read();
      break;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      if (notify.window == owner_ && notify.atom == settings_) read();
      break;
    }
    case XCB_DESTROY_NOTIFY:
      if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == owner_) read();
      break;
  }
}

}  // namespace hv::x11
