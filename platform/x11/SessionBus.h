#pragma once

namespace hv::x11 {

// Whether a session bus is there to be asked: its address is set, or the runtime folder holds its
// socket. Asking Qt for the session bus without one may start a bus daemon of its own, and always starts
// Qt's bus thread.
bool sessionBusExists();

}  // namespace hv::x11
