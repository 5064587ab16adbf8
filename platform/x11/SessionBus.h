#pragma once

#include <QDBusConnection>

#include <functional>

class QObject;

namespace hv::x11 {

// Whether a session bus is there to be asked: its address is set, or the runtime folder holds its
// socket. Asking Qt for the session bus without one may start a bus daemon of its own, and always starts
// Qt's bus thread.
bool sessionBusExists();

// Hands the session bus to `join` once the event loop runs, while `context` lives, when a bus exists
// and answers. Joining it takes longer than the rest of the program's start, so that start (the hotkeys
// first) never waits for it.
void joinSessionBusLater(QObject* context, std::function<void(QDBusConnection&)> join);

}  // namespace hv::x11
