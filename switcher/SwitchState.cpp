#include "switcher/SwitchState.h"

#include <array>

namespace hv {
namespace {

struct Move {
  SwitchState from;
  SwitchEvent event;
  SwitchState to;
};

using S = SwitchState;
using E = SwitchEvent;

// Every move a switch can make. Hiding is allowed from every state but Activating, also at rest (the
// status menu and the bookmark buttons hide first, whatever shows), and so is acting on a selection made
// without a showing; the show passes run twice.
constexpr std::array kMoves{
    Move{S::Idle, E::FirstPress, S::Pressed},
    Move{S::Idle, E::Hidden, S::Idle},
    Move{S::Idle, E::Released, S::Activating},
    Move{S::Pressed, E::PanelsShown, S::Shown},
    Move{S::Pressed, E::EditColumns, S::EditingColumns},
    Move{S::Pressed, E::Released, S::Activating},
    Move{S::Pressed, E::Hidden, S::Idle},
    Move{S::Shown, E::PanelsShown, S::Shown},
    Move{S::Shown, E::EditColumns, S::EditingColumns},
    Move{S::Shown, E::Released, S::Activating},
    Move{S::Shown, E::Hidden, S::Idle},
    Move{S::EditingColumns, E::PanelsShown, S::EditingColumns},
    Move{S::EditingColumns, E::ColumnsClosed, S::Shown},
    Move{S::EditingColumns, E::Hidden, S::Idle},
    Move{S::Activating, E::Activated, S::Idle},
};

}  // namespace

std::optional<SwitchState> nextSwitchState(SwitchState from, SwitchEvent event) {
  for (const Move& move : kMoves) {
    if (move.from == from && move.event == event) return move.to;
  }
  return std::nullopt;
}

const char* nameOf(SwitchState state) {
  switch (state) {
    case S::Idle:
      return "idle";
    case S::Pressed:
      return "pressed";
    case S::Shown:
      return "shown";
    case S::Activating:
      return "activating";
    case S::EditingColumns:
      return "editing columns";
  }
  return "?";
}

const char* nameOf(SwitchEvent event) {
  switch (event) {
    case E::FirstPress:
      return "first press";
    case E::PanelsShown:
      return "panels shown";
    case E::EditColumns:
      return "edit columns";
    case E::ColumnsClosed:
      return "columns closed";
    case E::Released:
      return "released";
    case E::Hidden:
      return "hidden";
    case E::Activated:
      return "activated";
  }
  return "?";
}

}  // namespace hv
