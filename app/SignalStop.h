#pragma once
// SIGTERM and SIGINT end the program as closing its window would, so the link stops the same
// way. The handler only writes a byte to a socket; the GUI thread reads it and runs onSignal.
#include <functional>

class QObject;

// Installs the handlers before any window exists, so an early signal is not lost.
bool InstallSignalStop(QObject* pOwner, std::function<void()> onSignal);
