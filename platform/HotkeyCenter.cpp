/*
 * Maps named shortcuts to numeric ids for the key grabber, keeps one entry per name with its
 * handler lists, and routes the grabber's key events back to those handlers by id. An entry is
 * made on the first handler registered for its name: the stored shortcut is read, or seeded with
 * the default, and grabbed. Enable and disable grab and ungrab without removing entries. Shortcuts
 * are stored as JSON text and read back strictly as two integers.
 */
#include "platform/HotkeyCenter.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace hv {
namespace {

// Only a JSON number with no fraction that fits in int passes: 48 gives 48, while 48.5, "48" and
// 3e10 give none.
std::optional<int> integerMember(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  if (number != std::trunc(number) || number < std::numeric_limits<int>::min() ||
      number > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(number);
}

}  // namespace

HotkeyCenter::HotkeyCenter(KeyGrabber& keys, UserDefaults& defaults)
    : keys_(keys),
      defaults_(defaults),
      keyEvents_(keys.keyEvent.connect([this](int id, bool down) { dispatch(id, down); })) {}

HotkeyCenter::~HotkeyCenter() {
  // Only enabled entries still hold a grab, so only those are ungrabbed.
  for (const auto& [name, entry] : entries_) {
    if (entry.enabled) keys_.ungrab(entry.id);
  }
}

void HotkeyCenter::onKeyDown(const Name& name, std::function<void()> action) {
  entry(name).keyDown.push_back(std::move(action));
}

void HotkeyCenter::onKeyUp(const Name& name, std::function<void()> action) {
  entry(name).keyUp.push_back(std::move(action));
}

void HotkeyCenter::enable(const std::string& name) {
  auto it = entries_.find(name);
  // Unknown or already enabled names are ignored, so a repeated enable never grabs twice.
  if (it == entries_.end() || it->second.enabled) return;
  it->second.enabled = true;
  it->second.grabbed = keys_.grab(it->second.id, it->second.shortcut);
}

void HotkeyCenter::disable(const std::string& name) {
  auto it = entries_.find(name);
  if (it == entries_.end() || !it->second.enabled) return;
  // The grabbed flag keeps the answer of the last grab.
  it->second.enabled = false;
  keys_.ungrab(it->second.id);
}

bool HotkeyCenter::isEnabled(const std::string& name) const {
  auto it = entries_.find(name);
  return it != entries_.end() && it->second.enabled;
}

std::optional<Shortcut> HotkeyCenter::shortcut(const std::string& name) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return std::nullopt;
  return it->second.shortcut;
}

bool HotkeyCenter::isGrabbed(const std::string& name) const {
  auto it = entries_.find(name);
  return it != entries_.end() && it->second.grabbed;
}

HotkeyCenter::Entry& HotkeyCenter::entry(const Name& name) {
  auto it = entries_.find(name.name);
  if (it != entries_.end()) return it->second;
  Entry created;
  // Entries are never removed, so size + 1 gives each name a distinct id, starting at 1.
  created.id = static_cast<int>(entries_.size()) + 1;
  created.shortcut = storedOrDefault(name);
  created.grabbed = keys_.grab(created.id, created.shortcut);
  // Lets dispatch go from the grabber's id back to the name.
  namesById_[created.id] = name.name;
  return entries_.emplace(name.name, std::move(created)).first->second;
}

Shortcut HotkeyCenter::storedOrDefault(const Name& name) {
  const std::string key = kKeyPrefix + name.name;
  // The default is written only when nothing is stored; reading back through shortcutFor means an
  // unreadable stored text yields the default without being overwritten.
  if (!defaults_.object(key)) defaults_.set(key, encode(name.defaultShortcut));
  return shortcutFor(defaults_, name);
}

Shortcut HotkeyCenter::shortcutFor(const UserDefaults& defaults, const Name& name) {
  if (auto text = defaults.stringValue(kKeyPrefix + name.name)) {
    if (auto stored = parse(*text)) return *stored;
  }
  return name.defaultShortcut;
}

void HotkeyCenter::dispatch(int id, bool down) {
  auto name = namesById_.find(id);
  if (name == namesById_.end()) return;
  // Cannot throw: namesById_ and entries_ are filled together in entry.
  const Entry& e = entries_.at(name->second);
  // A disabled entry ignores events even if one still arrives.
  if (!e.enabled) return;
  // A copy: a handler may register further handlers while this runs.
  const auto actions = down ? e.keyDown : e.keyUp;
  for (const auto& action : actions) action();
}

std::optional<Shortcut> HotkeyCenter::parse(const std::string& json) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const auto keyCode = integerMember(document.object(), "carbonKeyCode");
  const auto modifiers = integerMember(document.object(), "carbonModifiers");
  // Both members are required; missing or invalid either gives none.
  if (!keyCode || !modifiers) return std::nullopt;
  return Shortcut{*keyCode, *modifiers};
}

std::string HotkeyCenter::encode(const Shortcut& shortcut) {
  // Writes the same two keys parse reads, so {48, 256} encodes and parses back unchanged.
  return "{\"carbonKeyCode\":" + std::to_string(shortcut.carbonKeyCode) +
         ",\"carbonModifiers\":" + std::to_string(shortcut.carbonModifiers) + "}";
}

}  // namespace hv
