#pragma once

#include <filesystem>

#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"

namespace hv {

// A defaults domain kept as an XML property list in one file. Every store rewrites the file atomically
// (temporary file, fsync, rename), except while writes are deferred: then the file is written once a
// second at most (on `queue`; without one only when the hold ends) and, whatever is left, when the last
// hold ends and when this goes. A file that cannot be read as a dictionary is moved aside and reported
// on standard error, and the domain starts empty: data that could not be read is never overwritten.
class PlistUserDefaults : public UserDefaults {
 public:
  explicit PlistUserDefaults(std::filesystem::path file, MainQueue* queue = nullptr);
  ~PlistUserDefaults() override;
  PlistUserDefaults(const PlistUserDefaults&) = delete;
  PlistUserDefaults& operator=(const PlistUserDefaults&) = delete;

  // $XDG_CONFIG_HOME/halverdine/<domain>.plist (or ~/.config/... when the variable is unset).
  static std::filesystem::path defaultPath(std::string_view domain);

  std::optional<plist::Value> object(std::string_view key) const override;
  void set(std::string_view key, plist::Value value) override;
  void remove(std::string_view key) override;
  std::shared_ptr<void> deferWrites() override;
  // Writes what deferred stores left unwritten.
  void flush();

  const std::filesystem::path& path() const { return file_; }

 private:
  void load();
  void moveAside(std::string_view reason);
  void stored();
  void writeUnwritten();
  void write() const;

  std::filesystem::path file_;
  plist::Dictionary values_;
  MainQueue* queue_;
  int deferrals_ = 0;
  bool unwritten_ = false;
  bool writeScheduled_ = false;
  WorkItemPtr pendingWrite_;
};

}  // namespace hv
