#pragma once

#include "platform/PanelWindow.h"

namespace hv::x11 {

// The backend's tests show no panel: the factory makes none.
class NoPanels : public PanelFactory {
 public:
  std::unique_ptr<PanelWindow> createPanel(const Screen&) override { return nullptr; }
};

}  // namespace hv::x11
