// lumora-sim: a simulated processor on 127.0.0.1, for trying the program without hardware.
//   lumora-sim [--port N] [--version TEXT]
// The first output line names the port listened on (useful with --port 0).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/sim/ModelFactory.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimTcpServer.h"

namespace {

constexpr int kDefaultPort = 8899;
// The program polls the device every few milliseconds; keep only the recent traffic.
constexpr std::size_t kLogLimit = 10000;

constexpr const char* kUsage = "usage: lumora-sim [--port N] [--version TEXT] [--help]\n";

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

}  // namespace

int main(int argc, char** argv) {
  int nPort = kDefaultPort;
  std::string strVersion = lumora::sim::kDefaultVersion;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return Help();
    if ((arg == "--port" || arg == "--version") && i + 1 >= argc)
      return Usage(("missing value after " + arg).c_str());
    if (arg == "--port") {
      if (!ParsePort(argv[++i], nPort)) return Usage("the port must be a number 0..65535");
    } else if (arg == "--version") {
      strVersion = argv[++i];
      if (strVersion.size() > lumora::sim::kVersionSize)
        return Usage("the version text holds at most 12 characters");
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
