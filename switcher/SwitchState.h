#pragma once

#include <optional>

namespace hv {

// The life of one switch, from the first hotkey press back to rest. The engine keeps one of these and
// moves it only along the table in SwitchState.cpp; a move the table does not hold is an engine fault,
// caught by an assertion in debug builds (release builds take the move and carry on).
enum class SwitchState {
  Idle,            // nothing shown; the hotkeys wait
  Pressed,         // a hotkey opened a switch; the panels are not on screen yet
  Shown,           // the panels are on screen
  Activating,      // the switch's modifier went up; the choice comes to the front
  EditingColumns,  // the column-count editor is open; releasing the modifier keeps the panels
};

enum class SwitchEvent {
  FirstPress,     // a hotkey while hidden
  PanelsShown,    // a show pass put the panels on screen
  EditColumns,    // the panel's settings button opened the column editor
  ColumnsClosed,  // the column editor was saved or cancelled
  Released,       // the switch's modifier went up (its release, or the key-state poll)
  Hidden,         // closed without acting (Escape, a click outside, a space change...)
  Activated,      // the chosen window, application or bookmark was acted on
};

// Where `event` leads from `from`; none when the table has no such move.
std::optional<SwitchState> nextSwitchState(SwitchState from, SwitchEvent event);

const char* nameOf(SwitchState state);
const char* nameOf(SwitchEvent event);

}  // namespace hv
