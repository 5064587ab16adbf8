#pragma once

#include "model/AddBookmarkStateModel.h"
#include "model/ApplicationStateModel.h"
#include "model/SwitcherModel.h"
#include "platform/Platform.h"

namespace hv {

// The one container of the program's observable state. Creating it loads everything stored: the
// bookmarks, the column counts and the settings.
class Models {
 public:
  explicit Models(Platform& platform);
  Models(const Models&) = delete;
  Models& operator=(const Models&) = delete;

  // Created on first use from the installed platform, once even when first used from two threads.
  static Models& shared();
  // Drops the shared container so that the next use loads the stored state again (tests only start
  // each case from what the defaults hold).
  static void resetShared();

  SwitcherModel switcherModel;
  AddBookmarkStateModel addBookmarkStateModel;
  ApplicationStateModel applicationStateModel;
};

}  // namespace hv
