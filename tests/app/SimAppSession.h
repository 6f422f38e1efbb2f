// A settings folder of the test's own, pointed at a simulated processor on 127.0.0.1, for the
// tests that start the whole program against it; and a probe that finds only loopback.
#pragma once

#include <QTemporaryDir>

#include "link/NetProbe.h"
#include "platform/qt/IniSettings.h"
#include "tests/app/FactoryDevice.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimTcpServer.h"

namespace lumora::test {

class LoopbackProbe : public lumora::link::NetProbe {
 public:
  std::vector<lumora::link::NetAdapter> Adapters() override { return {{"127.0.0.1", "255.0.0.0"}}; }
  bool Ping(const std::string& strIp, std::chrono::milliseconds) override {
    return strIp == "127.0.0.1";
  }
};

// XDG_CONFIG_HOME goes to a temporary folder whose settings name the simulator's port; both
// are given back when the session ends.
class SimAppSession {
 public:
  SimAppSession() : m_oldConfig(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    m_bStarted = server.Start(0);
    lumora::platform::IniSettings ini(dir.filePath("Vantrel/VantrelV2.ini"));
    ini.Write("Network", "Address", "127.0.0.1");
    ini.Write("Network", "Port", QString::number(server.Port()));
  }
  ~SimAppSession() {
    server.Stop();
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
  }
  bool Started() const { return m_bStarted; }

  QTemporaryDir dir;
  lumora::test::FactoryDevice device;
  lumora::sim::SimTcpServer server{device};

 private:
  QByteArray m_oldConfig;
  bool m_bStarted = false;
};

}  // namespace lumora::test
