// lumora-sim: a simulated processor on 127.0.0.1, for trying the program without hardware.
//   lumora-sim [--port N] [--version TEXT] [--state FILE]
// The first output line names the port listened on (useful with --port 0).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/Globals.h"
#include "tools/sim/ModelFactory.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimTcpServer.h"
#include "view/core/JsonPresetFile.h"
#include "view/core/LumoraDoc.h"
#include "view/core/PresetFileKind.h"

namespace {

constexpr int kDefaultPort = 8899;
// The program polls the device every few milliseconds; keep only the recent traffic.
constexpr std::size_t kLogLimit = 10000;

constexpr const char* kUsage =
    "usage: lumora-sim [--port N] [--version TEXT] [--state FILE] [--help]\n";

int Usage(const char* pszWhy) {
  std::fprintf(stderr, "lumora-sim: %s\n%s", pszWhy, kUsage);
  return 2;
}

int Help() {
  std::printf(
      "%s"
      "A simulated processor on 127.0.0.1, for trying the program without hardware.\n"
      "  --port N        TCP port to listen on (default 8899; 0 picks a free one)\n"
      "  --version TEXT  version the processor reports, at most 12 characters\n"
      "  --state FILE    start holding what a preset, all-presets or map file holds, its\n"
      "                  values as they stand (out of range too, to try how the program\n"
      "                  takes a processor that holds them)\n"
      "The first output line names the port. Stop it with Ctrl+C or SIGTERM.\n",
      kUsage);
  return 0;
}

bool ParsePort(const char* psz, int& nPort) {
  char* pEnd = nullptr;
  const long n = std::strtol(psz, &pEnd, 10);
  if (pEnd == psz || *pEnd != '\0' || n < 0 || n > 65535) return false;
  nPort = static_cast<int>(n);
  return true;
}

// The processor starts from the factory image with what the file holds over it: the current
// preset, the stored presets and the settings, read by the program's own readers unchecked.
bool LoadState(lumora::sim::SimDevice& device, const std::string& path) {
  CJsonPresetFile json;
  CLumoraDoc doc;
  json.m_valueCheck = lumora::view::FileValues::kAsTheyStand;
  doc.m_valueCheck = lumora::view::FileValues::kAsTheyStand;
  const auto result = lumora::view::LoadPresetFile(path, json, doc);
  if (!result) {
    std::fprintf(stderr, "lumora-sim: cannot read %s%s%s\n", path.c_str(),
                 result.msg.pEn ? ": " : "", result.msg.pEn ? result.msg.pEn : "");
    return false;
  }
  lumora::sim::SimPresetImage image{};
  std::memcpy(image.data(), g_CurPreset.data(), image.size());
  device.SetCurrent(image);
  using Kind = lumora::view::PresetFileKind;
  const Kind kind = lumora::view::LoadKindOfPath(path);
  if (kind == Kind::kAll || kind == Kind::kAllVx || kind == Kind::kAllBinary) {
    for (int p = 1; p <= kStoredPresets; ++p) {
      std::memcpy(image.data(), g_StoredPreset[p - 1].data(), image.size());
      device.SetStored(p, image);
    }
  }
  lumora::sim::SimSystemBlock system{};
  std::memcpy(system.data(), g_DevSys.data(), system.size());
  // The version is the processor's own, not the file's.
  const std::string strVersion = device.Version();
  device.SetSystem(system);
  device.SetVersion(strVersion);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int nPort = kDefaultPort;
  std::string strVersion = lumora::sim::kDefaultVersion;
  std::string strState;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return Help();
    if ((arg == "--port" || arg == "--version" || arg == "--state") && i + 1 >= argc)
      return Usage(("missing value after " + arg).c_str());
    if (arg == "--port") {
      if (!ParsePort(argv[++i], nPort)) return Usage("the port must be a number 0..65535");
    } else if (arg == "--version") {
      strVersion = argv[++i];
      if (strVersion.size() > lumora::sim::kVersionSize)
        return Usage("the version text holds at most 12 characters");
    } else if (arg == "--state") {
      strState = argv[++i];
    } else {
      return Usage(("unknown argument " + arg).c_str());
    }
  }

  // Signals are taken by sigwait below, so block them before the server thread starts.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);

  lumora::sim::SimDevice device(strVersion);
  device.SetLogLimit(kLogLimit);
  lumora::sim::LoadModelFactoryImage(device);
  if (!strState.empty() && !LoadState(device, strState)) return 1;
  lumora::sim::SimTcpServer server(device);
  if (!server.Start(static_cast<std::uint16_t>(nPort))) {
    std::fprintf(stderr, "lumora-sim: cannot listen on 127.0.0.1:%d: %s\n", nPort,
                 std::strerror(errno));
    return 1;
  }
  std::printf("lumora-sim listening on 127.0.0.1 port %u\n", unsigned(server.Port()));
  std::printf("version %s; stop with Ctrl+C\n", device.Version().c_str());
  std::fflush(stdout);

  int nSignal = 0;
  sigwait(&set, &nSignal);
  server.Stop();
  return 0;
}
