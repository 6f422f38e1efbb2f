// The program's private message numbers, read from its sources: a posted message is told apart by
// its number alone, so no two may share one, and a number nothing posts or handles is dead weight.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One source file with its lines held in memory, so that each file is read from disk once but
// searched twice.
struct Source {
  fs::path path;
  std::vector<std::string> lines;
};

std::vector<Source> ProductSources() {
  std::vector<Source> sources;
  // Only these product folders are scanned, so constants and uses in tests and tools take no part
  // in the check.
  for (const char* dir : {"app", "controls", "link", "model", "panels", "platform", "view"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(LUMORA_SOURCE_DIR) / dir)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      Source s{entry.path(), {}};
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) s.lines.push_back(line);
      sources.push_back(std::move(s));
    }
  }
  return sources;
}

// "0x0400 + 110", "lumora::link::kWmUser + 110": every base is the first private value, 0x0400.
unsigned ValueOf(const std::string& expr) {
  // For "kWmUser + 110" the number after the plus is taken, giving 0x0400 + 110 = 0x046E; an
  // expression without a plus is parsed with base 0, so a 0x prefix reads as hex.
  static const std::regex plus(R"(\+\s*(\d+))");
  std::smatch m;
  if (std::regex_search(expr, m, plus)) return 0x0400u + static_cast<unsigned>(std::stoul(m[1]));
  return static_cast<unsigned>(std::stoul(expr, nullptr, 0));
}

}  // namespace

TEST(MessageNumbers, NoTwoShareAValueAndEachIsUsed) {
  // Matches a definition such as "constexpr unsigned WM_X = 0x0400 + 3;" only where it sits on a
  // single line.
  static const std::regex def(R"(constexpr\s+unsigned\s+(WM_\w+)\s*=\s*([^;]+);)");
  const std::vector<Source> sources = ProductSources();
  struct Def {
    std::string where;
    unsigned value;
  };
  std::map<std::string, Def> defs;
  for (const Source& s : sources)
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
      std::smatch m;
      if (std::regex_search(s.lines[i], m, def))
        defs[m[1]] = {s.path.filename().string() + ":" + std::to_string(i + 1), ValueOf(m[2])};
    }
  ASSERT_FALSE(defs.empty());
  std::map<unsigned, std::string> byValue;
  for (const auto& [name, d] : defs) {
    // Emplace fails when the value is already taken, and the iterator then names the definition
    // that took it first.
    const auto [it, fresh] = byValue.emplace(d.value, name);
    EXPECT_TRUE(fresh) << name << " (" << d.where << ") has the value of " << it->second;
  }
  for (const auto& [name, d] : defs) {
    const std::regex word("\\b" + name + "\\b");
    bool bUsed = false;
    for (const Source& s : sources) {
      if (s.path.extension() != ".cpp") continue;
      for (std::size_t i = 0; i < s.lines.size() && !bUsed; ++i) {
        // Text after // is dropped so that a mention in a comment is no use, and a line that
        // defines a name does not count as using it.
        const std::string code = s.lines[i].substr(0, s.lines[i].find("//"));
        bUsed = std::regex_search(code, word) && !std::regex_search(code, def);
      }
      if (bUsed) break;
    }
    EXPECT_TRUE(bUsed) << name << " (" << d.where << ") is neither posted nor handled";
  }
}
