/*
 * Lists the machine's IPv4 interface addresses with their netmasks, and pings one address by
 * spawning the system ping for a single echo with a one-second wait. Its stdout and stderr share a
 * pipe, read until end of file, 1024 bytes or the caller's limit; a reply counts only when the
 * limit did not pass first and the output holds "ttl=" in any case.
 */
#include "link/NetProbe.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cctype>

extern char** environ;

namespace lumora::link {

namespace {
// The part of the ping program's output that is looked at.
constexpr std::size_t kPingOutSize = 1024;

// Only for AF_INET addresses, since it reads the address as sockaddr_in; returns empty when
// conversion fails.
std::string Dotted(const sockaddr* pAddr) {
  char text[INET_ADDRSTRLEN] = {};
  const auto* pIn = reinterpret_cast<const sockaddr_in*>(pAddr);
  return inet_ntop(AF_INET, &pIn->sin_addr, text, sizeof text) ? text : "";
}
}  // namespace

// Each output byte is lowercased before comparison with the lowercase pattern, so "TTL=64" in a
// reply line matches too.
bool HasPingReply(std::string_view output) {
  constexpr std::string_view kTtl = "ttl=";
  const auto it =
      std::search(output.begin(), output.end(), kTtl.begin(), kTtl.end(),
                  [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  return it != output.end();
}

bool IsDottedIpv4(const std::string& strIp) {
  // inet_pton takes exactly four decimal octets, unlike inet_addr's shorthand forms.
  in_addr addr{};
  // Overlong strings fail the length test first; shorthand such as "10.1" fails inet_pton, which
  // returns 1 only on success.
  return strIp.size() < INET_ADDRSTRLEN && inet_pton(AF_INET, strIp.c_str(), &addr) == 1;
}

std::vector<NetAdapter> SystemNetProbe::Adapters() {
  std::vector<NetAdapter> adapters;
  ifaddrs* pList = nullptr;
  if (getifaddrs(&pList) != 0) return adapters;
  for (const ifaddrs* p = pList; p; p = p->ifa_next) {
    if (!p->ifa_addr || !p->ifa_netmask || p->ifa_addr->sa_family != AF_INET) continue;
    adapters.push_back({Dotted(p->ifa_addr), Dotted(p->ifa_netmask)});
  }
  freeifaddrs(pList);
  return adapters;
}

bool SystemNetProbe::Ping(const std::string& strIp, std::chrono::milliseconds limit) {
  if (!IsDottedIpv4(strIp)) return false;
  int fds[2];
  // O_CLOEXEC keeps both pipe ends out of the child; only the write end reaches it, duplicated
  // onto stdout and stderr.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  // argv needs mutable char pointers, hence the local strings; strOne serves for both the count
  // and the wait.
  std::string strProgram = "ping", strCount = "-c", strOne = "1", strWait = "-W", strIpArg = strIp;
  std::array<char*, 7> argv = {strProgram.data(), strCount.data(), strOne.data(), strWait.data(),
                               strOne.data(),     strIpArg.data(), nullptr};
  pid_t pid = 0;
  const int nSpawn = posix_spawnp(&pid, "ping", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its write end so that read returns end of file once ping exits.
  close(fds[1]);
  if (nSpawn != 0) {
    close(fds[0]);
    return false;
  }

  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool bEnded = false, bTimedOut = false;
  while (out.size() < kPingOutSize) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd pfd{fds[0], POLLIN, 0};
    // The poll wait is the time left before the deadline; an elapsed deadline, a poll error or no
    // data counts as a timeout.
    if (left.count() <= 0 || poll(&pfd, 1, static_cast<int>(left.count())) <= 0) {
      bTimedOut = true;
      break;
    }
    char buffer[256];
    // The read size is capped so out never exceeds kPingOutSize bytes.
    const ssize_t n = read(fds[0], buffer, std::min(sizeof buffer, kPingOutSize - out.size()));
    if (n <= 0) {
      bEnded = true;
      break;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  // A ping that outlives its limit counts as unanswered.
  if (!bEnded) kill(pid, SIGKILL);
  int nStatus = 0;
  // The child is reaped after every successful spawn.
  waitpid(pid, &nStatus, 0);
  return !bTimedOut && HasPingReply(out);
}

}  // namespace lumora::link
