/*
 * Turns SIGTERM and SIGINT into a GUI-thread call through a Unix socket pair. The handler writes
 * one byte to one end, and a QSocketNotifier on the other end wakes the event loop, which reads
 * that byte and runs the callback. It returns false when the pair cannot be made or either handler
 * fails to install.
 */
#include "app/SignalStop.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <csignal>

namespace {
int g_fdSignal[2] = {-1, -1};

void OnSignal(int) {
  const char c = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_fdSignal[0], &c, 1);
}
}  // namespace

bool InstallSignalStop(QObject* pOwner, std::function<void()> onSignal) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_fdSignal) != 0) return false;
  auto* pNotifier = new QSocketNotifier(g_fdSignal[1], QSocketNotifier::Read, pOwner);
  QObject::connect(pNotifier, &QSocketNotifier::activated, pOwner,
                   [onSignal = std::move(onSignal)] {
                     char c = 0;
                     [[maybe_unused]] const ssize_t n = ::read(g_fdSignal[1], &c, 1);
                     onSignal();
                   });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // Makes system calls that the signal interrupts resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}
