// The one reader and writer of files: what is no regular file is refused before it is opened and
// never replaced, a save clears the temporaries that killed saves of other processes left, and a
// save over a file goes on where the file system keeps no modes.
#include "platform/FileIo.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/PipeWriter.h"

namespace fs = std::filesystem;
using lumora::platform::ReadError;
using lumora::platform::ReadWholeFile;
using lumora::platform::SetModeSetter;
using lumora::platform::WriteFileReplacing;

namespace {

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lumora-fileio-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }
  std::string Path(const std::string& name) const { return (m_dir / name).string(); }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(m_dir)) names.insert(e.path().filename().string());
    return names;
  }
  static void Make(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
  }
  fs::path m_dir;
};

// A process id that is certainly not running: a child that has ended and been reaped.
pid_t EndedPid() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

// The mode call of a file system that refuses it with the errno a test picks; a new file is made
// 0644 meanwhile (umask 022), whatever the umask the tests run under.
int g_nModeError = 0;
int RefuseMode(int, mode_t) {
  errno = g_nModeError;
  return -1;
}
class RefusedMode {
 public:
  explicit RefusedMode(int nError)
      : m_fnPrev((g_nModeError = nError, SetModeSetter(&RefuseMode))), m_nMask(::umask(022)) {}
  ~RefusedMode() {
    SetModeSetter(m_fnPrev);
    ::umask(m_nMask);
  }
  RefusedMode(const RefusedMode&) = delete;
  RefusedMode& operator=(const RefusedMode&) = delete;

 private:
  lumora::platform::ModeSetter m_fnPrev;
  mode_t m_nMask;
};

std::string Temp(pid_t pid, int n) {
  return ".lumora." + std::to_string(pid) + "." + std::to_string(n) + ".tmp";
}

TEST_F(FileIo, ANamedPipeIsRefusedBeforeItIsOpened) {
  const std::string pipe = Path("pipe.qwhs");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Every open of the pipe, blocking or not, is reported here.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, pipe.c_str(), IN_OPEN), 0);
  lumora::test::PipeWriter writer(pipe);
  ReadError error = ReadError::kNone;
  const auto bytes = ReadWholeFile(pipe, 1024, &error);
  char events[4096];
  const ssize_t nOpened = ::read(watch, events, sizeof events);
  writer.Release();
  ::close(watch);
  EXPECT_FALSE(bytes.has_value());
  EXPECT_EQ(error, ReadError::kUnreadable);
  EXPECT_LE(nOpened, 0) << "the pipe was opened";
}

TEST_F(FileIo, WhatIsNoRegularFileIsNotRead) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  fs::create_directory(m_dir / "folder");
  fs::create_symlink(m_dir / "pipe", m_dir / "link-to-pipe");
  for (const std::string& path : {Path("pipe"), Path("folder"), Path("link-to-pipe"),
                                  std::string("/dev/null"), Path("missing")}) {
    SCOPED_TRACE(path);
    lumora::test::PipeWriter writer(Path("pipe"));
    ReadError error = ReadError::kNone;
    const auto bytes = ReadWholeFile(path, 1024, &error);
    writer.Release();
    EXPECT_FALSE(bytes.has_value());
    EXPECT_EQ(error, ReadError::kUnreadable);
  }
}

TEST_F(FileIo, ASaveNeverReplacesWhatIsNoRegularFile) {
  ASSERT_EQ(::mkfifo(Path("pipe.qwhs").c_str(), 0600), 0);
  fs::create_directory(m_dir / "folder.qwhs");
  for (const std::string name : {"pipe.qwhs", "folder.qwhs"}) {
    SCOPED_TRACE(name);
    const fs::file_type before = fs::status(Path(name)).type();
    EXPECT_FALSE(WriteFileReplacing(Path(name), Bytes("new")));
    EXPECT_EQ(fs::status(Path(name)).type(), before);
  }
  EXPECT_EQ(Names(), (std::set<std::string>{"pipe.qwhs", "folder.qwhs"})) << "no temporary left";
}

TEST_F(FileIo, ASaveReplacesTheFileAndLeavesNoTemporary) {
  Make(Path("a.qwhs"), "old");
  ::chmod(Path("a.qwhs").c_str(), 0640);
  ASSERT_TRUE(WriteFileReplacing(Path("a.qwhs"), Bytes("new content")));
  EXPECT_EQ(ReadWholeFile(Path("a.qwhs"), 1024), Bytes("new content"));
  EXPECT_EQ(fs::status(Path("a.qwhs")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(), std::set<std::string>{"a.qwhs"});
}

// Temporaries of ended processes go; those of live processes (a save under way), this one's
// included, and every other name stay, as do temporaries in other folders.
TEST_F(FileIo, ASaveRemovesTheTemporariesOfEndedProcesses) {
  const pid_t ended = EndedPid(), other = EndedPid();
  const std::vector<std::string> gone = {Temp(ended, 0), Temp(ended, 17), Temp(other, 3)};
  const std::vector<std::string> kept = {
      Temp(1, 0),                // a live process, not ours (kill answers EPERM but for root)
      Temp(::getppid(), 2),      // a live process
      Temp(::getpid(), 1000),    // this process: another thread's save may be under way
      Temp(ended, 0) + ".keep",  // other names
      "lumora." + std::to_string(ended) + ".0.tmp",
      ".lumora." + std::to_string(ended) + ".tmp",
      ".lumora.x" + std::to_string(ended) + ".0.tmp",
      ".lumora." + std::to_string(ended) + ".0x.tmp",
      ".lumora.0.0.tmp",
      ".lumora.-1.0.tmp",
      ".lumora.99999999999999999999.0.tmp",
      "preset.qwhs",
  };
  for (const auto& n : gone) Make(Path(n), "complete old save");
  for (const auto& n : kept) Make(Path(n), "x");
  // A link of the pattern is no temporary of a save: left alone, and so is what it names.
  fs::create_symlink(m_dir / "preset.qwhs", m_dir / Temp(ended, 5));
  fs::create_directory(m_dir / "sub");
  Make((m_dir / "sub" / Temp(ended, 0)).string(), "another folder's");

  ASSERT_TRUE(WriteFileReplacing(Path("preset.qwhs"), Bytes("saved")));

  std::set<std::string> expected(kept.begin(), kept.end());
  expected.insert({Temp(ended, 5), "sub"});
  EXPECT_EQ(Names(), expected);
  EXPECT_TRUE(fs::exists(m_dir / "sub" / Temp(ended, 0)));
  EXPECT_EQ(ReadWholeFile(Path("preset.qwhs"), 1024), Bytes("saved"));
}

// A refused save removes nothing either.
TEST_F(FileIo, ARefusedSaveLeavesTheFolderAlone) {
  const pid_t ended = EndedPid();
  Make(Path(Temp(ended, 0)), "x");
  Make(Path("locked.qwhs"), "old");
  ::chmod(Path("locked.qwhs").c_str(), 0444);
  EXPECT_FALSE(WriteFileReplacing(Path("locked.qwhs"), Bytes("new")));
  EXPECT_EQ(Names(), (std::set<std::string>{Temp(ended, 0), "locked.qwhs"}));
  EXPECT_EQ(ReadWholeFile(Path("locked.qwhs"), 1024), Bytes("old"));
}

// A file system without modes (FAT through FUSE: ENOSYS; others: EOPNOTSUPP; the kernel's FAT:
// EPERM), where the new file shows the mode the old one shows, keeps no mode to lose: the save
// goes on. Any of the three where the new file would let others read a private file, and every
// fault, fail the save and leave the old file byte for byte.
TEST_F(FileIo, ASaveOverAFileGoesOnOnlyWhereTheFileSystemKeepsNoModes) {
  struct Case {
    int nError;
    fs::perms oldMode;
    bool bSaved;
  };
  const fs::perms k640 = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  const fs::perms k644 = k640 | fs::perms::others_read;
  const fs::perms k600 = fs::perms::owner_read | fs::perms::owner_write;
  const Case cases[] = {
      {ENOSYS, k644, true},
      {ENOSYS, k640, false},
      {ENOSYS, k600, false},
      {EOPNOTSUPP, k644, true},
      {EOPNOTSUPP, k640, false},
      {EPERM, k644, true},
      {EPERM, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all, true},
      {EPERM, k600, false},
      {EPERM, k640, false},
      {EIO, k644, false},
      {EROFS, k644, false},
      {EACCES, k644, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::strerror(c.nError) << " over mode " << std::oct
                                    << static_cast<unsigned>(c.oldMode));
    Make(Path("a.qwhs"), "old");
    fs::permissions(Path("a.qwhs"), c.oldMode);
    RefusedMode refused(c.nError);
    EXPECT_EQ(WriteFileReplacing(Path("a.qwhs"), Bytes("new content")), c.bSaved);
    EXPECT_EQ(ReadWholeFile(Path("a.qwhs"), 1024), Bytes(c.bSaved ? "new content" : "old"));
    if (!c.bSaved) {
      EXPECT_EQ(fs::status(Path("a.qwhs")).permissions(), c.oldMode);
    }
    EXPECT_EQ(Names(), std::set<std::string>{"a.qwhs"}) << "no temporary left";
  }
}

// Where the mode is not kept, a write that fails (here at the file-size limit, set in a child
// process) still leaves the old file whole and no temporary.
TEST_F(FileIo, AFailedWriteKeepsTheOldFileWhereModesAreNotKept) {
  Make(Path("a.qwhs"), "old");
  // As wide as the new file: the mode lets the save go on to its write.
  fs::permissions(Path("a.qwhs"), fs::perms::owner_read | fs::perms::owner_write |
                                      fs::perms::group_read | fs::perms::others_read);
  const auto saveUnderLimit = [&] {
    RefusedMode refused(ENOSYS);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::_Exit(WriteFileReplacing(Path("a.qwhs"), std::vector<std::uint8_t>(8192, 'n')) ? 1 : 0);
  };
  EXPECT_EXIT(saveUnderLimit(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadWholeFile(Path("a.qwhs"), 1024), Bytes("old"));
  EXPECT_EQ(Names(), std::set<std::string>{"a.qwhs"});
}

}  // namespace
