// Every time limit of the link in one place, with the device's values as defaults. Tests shorten
// them; the program uses the defaults.
#pragma once

#include <chrono>

namespace lumora::link {

using Ms = std::chrono::milliseconds;

struct LinkTimes {
  // The worker's pause between transfer steps.
  Ms step{5};
  // A transfer step whose answer is still incomplete after this long ends the link.
  Ms stepLimit{3000};
  // Each USB input report must arrive within this long.
  Ms reportWait{5000};
  // Both limits for the WiFi-module reset, which the device answers late.
  Ms notifyLimit{50000};
  // Socket send and receive time-outs.
  Ms sendTimeout{1000};
  Ms recvTimeout{1000};
  // Pause between closing and reopening the socket.
  Ms reconnect{2000};
  // Period of the reachability check, its pause after each check, and the ping's own limit.
  Ms pingTimer{500};
  Ms checkPause{1000};
  Ms pingLimit{3000};
  // The module restarts after a firmware update: wait before telling the view it is reachable.
  Ms firmwareRestart{5000};
  // The module restarts after its factory reset over the network and does not answer.
  Ms wifiResetRestart{30000};
  Ms wifiResetSettle{4000};
  // The connect button's pause between stopping the worker and disconnecting.
  Ms disconnectPause{500};
  // While nothing changes, the status request goes out at most this often. The change walk is
  // still asked every step, so edits leave as quickly as ever; only the idle polling (and with it
  // the level lamps' refresh) slows, which keeps an idle link light on the machine.
  Ms statusPeriod{40};
  // The worker's poll while no parameter step may run (outdated firmware, update window closing,
  // link lost reported), and while the network link is down.
  Ms idlePoll{50};
  // The worker's wait for an event before it looks again.
  Ms workerWait{5000};
  // How often the device watcher enumerates.
  Ms deviceWatch{1000};
  // After an input-source switch, status replies leave the source and volumes alone this long.
  Ms sourceSwitchGuard{1000};
};

}  // namespace lumora::link
