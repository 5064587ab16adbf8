#pragma once

#include <filesystem>

#include "platform/UserDefaults.h"

namespace hv {

// A defaults domain kept as an XML property list in one file. Every store rewrites the file atomically
// (temporary file, fsync, rename). A file that cannot be read as a dictionary is moved aside and
// reported on standard error, and the domain starts empty: data that could not be read is never
// overwritten.
class PlistUserDefaults : public UserDefaults {
 public:
  explicit PlistUserDefaults(std::filesystem::path file);

  // $XDG_CONFIG_HOME/halverdine/<domain>.plist (or ~/.config/... when the variable is unset).
  static std::filesystem::path defaultPath(std::string_view domain);

  std::optional<plist::Value> object(std::string_view key) const override;
  void set(std::string_view key, plist::Value value) override;
  void remove(std::string_view key) override;

  const std::filesystem::path& path() const { return file_; }

 private:
  void load();
  void moveAside(std::string_view reason);
  void write() const;

  std::filesystem::path file_;
  plist::Dictionary values_;
};

}  // namespace hv
