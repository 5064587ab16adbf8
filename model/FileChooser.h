#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace hv {

// Asks the user for one application, file or folder. The answer comes later, on the main thread: the
// chosen path, or none when the user cancelled. The editor installs the real dialog; tests a script.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  virtual void chooseAppFileOrFolder(std::function<void(std::optional<QString>)> done) = 0;
};

}  // namespace hv
