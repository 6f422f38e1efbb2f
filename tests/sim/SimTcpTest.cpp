// The simulator's TCP front-end, driven with raw sockets on 127.0.0.1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/DeviceImage.h"

#include "tests/sim/SimTestUtil.h"
#include "tests/support/TestSupport.h"
#include "tests/viewcore/PresetFixtures.h"
#include "tools/sim/SimTcpServer.h"

extern char** environ;

namespace lumora::sim {
namespace {

using test::Bytes;
using test::HandFrame;
using test::HandRequest;
using test::TcpClient;

const Bytes kHandshakeReply = HandFrame(0x53, 0, 9, 204, 0, {0});
// A cap for a starved machine on what the server must bring, never a pace.
const auto kWait = std::chrono::milliseconds(lumora::test::kEventWait);

struct SimTcp : ::testing::Test {
  SimDevice device;
  SimTcpServer server{device};
  void SetUp() override { ASSERT_TRUE(server.Start(0)); }
};

TEST_F(SimTcp, AnswersAHandBuiltRequest) {
  ASSERT_NE(server.Port(), 0);
  TcpClient c(server.Port());
  ASSERT_TRUE(c.Connected());
  ASSERT_TRUE(c.Send(HandRequest(0, 9, 204)));
  EXPECT_EQ(c.ReceiveExactly(kHandshakeReply.size()), kHandshakeReply);

  // A request that arrives in pieces is answered once it is whole.
  const Bytes version = HandRequest(0, 9, 4);
  ASSERT_TRUE(c.Send(Bytes(version.begin(), version.begin() + 3)));
  ASSERT_TRUE(device.WaitForLog(1, kWait));
  ASSERT_TRUE(c.Send(Bytes(version.begin() + 3, version.end())));
  Bytes v(12, 0);
  std::copy_n("DADO-DA1.00", 11, v.begin());
  EXPECT_EQ(c.ReceiveExactly(28), HandFrame(0x53, 0, 9, 4, 0, v));

  const auto log = device.Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].transport, SimTransport::Network);
  EXPECT_EQ(log[1].frame.byCode, 4);
}

TEST_F(SimTcp, WritesOverTheNetworkAreStored) {
  TcpClient c(server.Port());
  const Bytes block(296, 0x42);
  ASSERT_TRUE(c.Send(HandFrame(0xA1, 0, 4, 5, 0, block)));
  EXPECT_EQ(c.ReceiveExactly(24), HandFrame(0x51, 0, 4, 5, 0, Bytes(8, 0)));
  const SimPresetImage cur = device.Current();
  EXPECT_EQ(Bytes(cur.begin() + kOutOffset + 5 * 296, cur.begin() + kOutOffset + 6 * 296), block);
}

// The second piece leaves only once the first has been read, so a late reader still sees two.
TEST_F(SimTcp, SplitReplyArrivesInSeparateReceives) {
  device.AddFault(SimFault::Split({5, 9}));
  server.HoldSplitPieces(true);
  TcpClient c(server.Port());
  ASSERT_TRUE(c.Send(HandRequest(0, 9, 204)));
  EXPECT_EQ(c.ReceiveOnce(), Bytes(kHandshakeReply.begin(), kHandshakeReply.begin() + 5));
  server.ReleaseSplitPiece();
  EXPECT_EQ(c.ReceiveOnce(), Bytes(kHandshakeReply.begin() + 5, kHandshakeReply.begin() + 9));
  server.ReleaseSplitPiece();
  EXPECT_EQ(c.ReceiveOnce(), Bytes(kHandshakeReply.begin() + 9, kHandshakeReply.end()));
  // Without the hold the pieces still leave by themselves, in order.
  server.HoldSplitPieces(false);
  device.AddFault(SimFault::Split({5}));
  ASSERT_TRUE(c.Send(HandRequest(0, 9, 204)));
  EXPECT_EQ(c.ReceiveExactly(kHandshakeReply.size()), kHandshakeReply);
}

TEST_F(SimTcp, SlowReplyComesAfterAShortReaderGivesUp) {
  // Far slower than the short reader's limit, however late that reader starts its receive.
  device.AddFault(SimFault::Slow(3000));
  TcpClient impatient(server.Port(), 30);
  ASSERT_TRUE(impatient.Send(HandRequest(0, 9, 204)));
  ssize_t n = 0;
  impatient.ReceiveOnce(&n);
  EXPECT_EQ(n, -1);
  // Others are served meanwhile: the slow reply does not hold up the server.
  TcpClient other(server.Port());
  ASSERT_TRUE(other.Send(HandRequest(0, 9, 204)));
  EXPECT_EQ(other.ReceiveExactly(kHandshakeReply.size()), kHandshakeReply);
  impatient.SetTimeout(20000);
  EXPECT_EQ(impatient.ReceiveExactly(kHandshakeReply.size()), kHandshakeReply);
}

TEST_F(SimTcp, CloseResetAndWifiResetEndTheConnection) {
  struct Case {
    const char* name;
    std::optional<SimFault> fault;
    Bytes request;
    int expectedErrno;  // 0: orderly close
  } cases[] = {
      {"close", SimFault::Of(SimFaultKind::Close), HandRequest(0, 9, 204), 0},
      {"reset", SimFault::Of(SimFaultKind::Reset), HandRequest(0, 9, 204), ECONNRESET},
      {"unplug acts as close", SimFault::Unplug(0), HandRequest(0, 9, 204), 0},
      {"wifi reset", std::nullopt, HandFrame(0xA1, 0, 9, 65, 0, Bytes(8, 0)), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fault) device.AddFault(*c.fault);
    TcpClient client(server.Port());
    ASSERT_TRUE(client.Send(c.request));
    ssize_t n = 1;
    errno = 0;
    const Bytes got = client.ReceiveOnce(&n);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(n, c.expectedErrno ? -1 : 0);
    if (c.expectedErrno) {
      EXPECT_EQ(errno, c.expectedErrno);
    }
  }
  EXPECT_EQ(device.WifiResetCount(), 1);
}

TEST_F(SimTcp, StopsWithClientsConnectedAndFreesThePort) {
  TcpClient c(server.Port());
  ASSERT_TRUE(c.Connected());
  ASSERT_TRUE(c.Send(HandRequest(0, 9, 204)));
  ASSERT_TRUE(device.WaitForLog(1, kWait));
  device.AddFault(SimFault::Slow(60000));  // a reply still on its way does not hold up the stop
  ASSERT_TRUE(c.Send(HandRequest(0, 9, 204)));
  ASSERT_TRUE(device.WaitForLog(2, kWait));
  const std::uint16_t port = server.Port();
  SimTcpServer second(device);
  EXPECT_FALSE(second.Start(port));  // taken
  server.Stop();
  EXPECT_EQ(server.Port(), 0);
  server.Stop();  // twice is harmless
  EXPECT_TRUE(second.Start(port));
  EXPECT_EQ(second.Port(), port);
}

// lumora-sim started as a program with the given arguments; its first line names the port.
struct SimProgram {
  pid_t pid = 0;
  int nPort = 0;
  FILE* pOut = nullptr;

  explicit SimProgram(std::vector<const char*> args) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    args.insert(args.begin(), LUMORA_SIM_EXE);
    args.push_back(nullptr);
    const int nSpawned = posix_spawn(&pid, LUMORA_SIM_EXE, &actions, nullptr,
                                     const_cast<char**>(args.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    pOut = fdopen(out[0], "r");
    if (nSpawned != 0) pid = 0;
    char line[200] = {};
    if (!pid || !fgets(line, sizeof line, pOut)) return;
    const std::string first = line;
    const auto at = first.find("port ");
    if (at != std::string::npos) nPort = std::stoi(first.substr(at + 5));
  }
  // Stops it with SIGTERM; its exit status.
  int Stop() {
    kill(pid, SIGTERM);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    pid = 0;
    return WEXITSTATUS(status);
  }
  ~SimProgram() {
    if (pid) Stop();
    if (pOut) fclose(pOut);
  }
};

// A reply's payload to a request, from a program connected on c.
Bytes Data(TcpClient& c, const Bytes& request, std::size_t n) {
  EXPECT_TRUE(c.Send(request));
  const Bytes r = c.ReceiveExactly(n + 16);
  return r.size() == n + 16 ? Bytes(r.begin() + 14, r.end() - 2) : Bytes();
}

// lumora-sim, the program: its first line names the port it listens on.
TEST(LumoraSimProgram, PrintsItsPortAndAnswers) {
  SimProgram sim({"--port", "0", "--version", "DADO-DA1.07"});
  ASSERT_GT(sim.nPort, 0);

  TcpClient c(static_cast<std::uint16_t>(sim.nPort));
  ASSERT_TRUE(c.Connected());
  ASSERT_TRUE(c.Send(HandRequest(0, 9, 4)));
  const Bytes reply = c.ReceiveExactly(28);
  ASSERT_EQ(reply.size(), 28u);
  EXPECT_EQ(std::string(reply.begin() + 14, reply.begin() + 25), "DADO-DA1.07");

  // It starts from the factory state: the model's defaults and factory output tables.
  auto data = [&](const Bytes& request, std::size_t n) { return Data(c, request, n); };
  EXPECT_EQ(data(HandRequest(0, 9, 6), 8), (Bytes{6, 12, 15, 18, 22, 23, 0, 0}));
  EXPECT_EQ(data(HandRequest(0, 9, 5), 8), (Bytes{60, 0, 0, 0, 0, 0, 1, 0}));
  Bytes blank(16, ' ');
  blank[15] = 0;
  EXPECT_EQ(data(HandRequest(1, 9, 0), 16), blank);
  const Bytes out1 = data(HandRequest(0, 4, 0, 0x77), 296);
  ASSERT_EQ(out1.size(), 296u);
  // Band 1: 20 Hz, gain code 600, bandwidth 14; role 6, the roles item's; high-pass 70 Hz;
  // low-pass 20000 Hz.
  EXPECT_EQ(Bytes(out1.begin(), out1.begin() + 8), (Bytes{20, 0, 0x58, 0x02, 14, 0, 0, 0}));
  EXPECT_EQ(out1[255], 6);
  EXPECT_EQ(Bytes(out1.begin() + 256, out1.begin() + 264), (Bytes{70, 0, 2, 1, 0x20, 0x4E, 2, 1}));
  EXPECT_EQ(sim.Stop(), 0);
}

// --state starts it holding what an all-presets file holds, values out of range too, so the
// program can be tried against a processor that holds them; a file it cannot read stops it.
TEST(LumoraSimProgram, StartsHoldingWhatAFileHolds) {
  fixture::JsonSpec spec = fixture::InRangeSpec("complete");
  fixture::PutU16(spec.cur.out[0].data() + OutBlock::kLevel, 32767);
  spec.stored[2].out[1].data()[OutBlock::kSpkType] = 250;
  spec.sys.system_spk_type[0] = 25;
  const auto dir =
      std::filesystem::temp_directory_path() / ("lumora-sim-state-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "state.qwha").string();
  const Bytes bytes = fixture::Scrambled(fixture::AllText(spec));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  SimProgram sim({"--port", "0", "--version", "DADO-DA1.07", "--state", path.c_str()});
  ASSERT_GT(sim.nPort, 0);
  TcpClient c(static_cast<std::uint16_t>(sim.nPort));
  ASSERT_TRUE(c.Connected());
  const Bytes version = Data(c, HandRequest(0, 9, 4), 12);
  EXPECT_EQ(std::string(version.begin(), version.begin() + 11), "DADO-DA1.07");
  const Bytes out1 = Data(c, HandRequest(0, 4, 0, 0x77), 296);
  ASSERT_EQ(out1.size(), 296u);
  EXPECT_EQ(out1[OutBlock::kLevel] | (out1[OutBlock::kLevel + 1] << 8), 32767);
  const Bytes stored = Data(c, HandRequest(3, 4, 1, 0x77), 296);
  ASSERT_EQ(stored.size(), 296u);
  EXPECT_EQ(stored[OutBlock::kSpkType], 250);
  EXPECT_EQ(Data(c, HandRequest(0, 9, 6), 8).at(0), 25);
  EXPECT_EQ(sim.Stop(), 0);

  SimProgram missing({"--port", "0", "--state", (dir / "none.qwha").c_str()});
  EXPECT_EQ(missing.nPort, 0);
  EXPECT_EQ(missing.Stop(), 1);
  std::filesystem::remove_all(dir);
}

TEST(LumoraSimProgram, RefusesBadArguments) {
  for (std::vector<const char*> args : {std::vector<const char*>{"--port", "70000"},
                                        {"--port"},
                                        {"--port", "12x"},
                                        {"--version", "THIRTEEN-CHARS"},
                                        {"--bogus"}}) {
    std::vector<const char*> argv = {LUMORA_SIM_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, LUMORA_SIM_EXE, &actions, nullptr, const_cast<char**>(argv.data()),
                          environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << args[0];
  }
}

}  // namespace
}  // namespace lumora::sim
