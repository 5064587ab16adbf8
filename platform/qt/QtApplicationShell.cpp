/*
 * Implements the application shell on Qt and POSIX. A self-pipe turns SIGTERM and SIGINT into a
 * callback on the main loop. onTerminationSignal creates the pipe and notifier once, and the
 * destructor restores the default handlers before it closes the pipe.
 */
#include "platform/qt/QtApplicationShell.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace hv {
namespace {

// Written by the signal handler, read on the main loop.
int signalPipe[2] = {-1, -1};

extern "C" void onSignal(int) {
  // write may change errno, so it is restored and the interrupted code sees its own value.
  const int savedErrno = errno;
  const char byte = 1;
  // The pipe is non-blocking, so a full pipe drops the byte instead of blocking; a wakeup is
  // already pending in that case.
  [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

QtApplicationShell::QtApplicationShell() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

QtApplicationShell::~QtApplicationShell() {
  // Nothing was installed unless onTerminationSignal set up the pipe.
  if (!signalNotifier_) return;
  // The default handlers go back before the pipe closes, so a late signal never writes to a closed
  // descriptor.
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  signalNotifier_.reset();
  for (int& fd : signalPipe) {
    ::close(fd);
    fd = -1;
  }
}

Pid QtApplicationShell::processIdentifier() const {
  return static_cast<Pid>(::getpid());
}

void QtApplicationShell::activate(bool) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && !(window->windowFlags() & Qt::WindowDoesNotAcceptFocus)) {
      window->raise();
      window->activateWindow();
    }
  }
}

void QtApplicationShell::terminate() {
  willTerminate.send();
  QCoreApplication::quit();
}

void QtApplicationShell::onTerminationSignal(std::function<void()> handler) {
  signalHandler_ = std::move(handler);
  if (signalNotifier_) return;
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("halverdine: the termination signal cannot be handled");
    return;
  }
  signalNotifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(signalNotifier_.get(), &QSocketNotifier::activated, [this] {
    char buffer[16];
    // Drains every byte, so several signals arriving together run the handler once for this
    // wakeup.
    while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
    }
    if (signalHandler_) signalHandler_();
  });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

void QtApplicationShell::exit(int status) {
  QCoreApplication::exit(status);
}

}  // namespace hv
