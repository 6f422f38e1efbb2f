// lumora-preset: checks preset files from elsewhere with the program's own readers.
//   lumora-preset dump FILE       read FILE (kind by extension) into a fresh parameter set and
//                                 print the state the reader leaves, one region per line
//   lumora-preset save-single OUT write the factory preset as a single-preset file
//   lumora-preset save-all OUT    write an all-presets file: the factory preset as the current
//                                 preset and in stored presets 1-6 (blank names)
// The factory preset is what lumora-sim starts with: the inputs as the program builds them, the
// outputs as loading the factory defaults gives them.
// A refused file prints the reader's message (for a value out of range, its kind's read error and
// the value) and exits with status 1.
#include <cstdio>
#include <string>
#include <string_view>

#include "model/DeviceImage.h"
#include "model/FactoryPreset.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "view/core/JsonPresetFile.h"
#include "view/core/LumoraDoc.h"
#include "view/core/PresetFileKind.h"

namespace {

void PrintHex(const char* label, const std::uint8_t* p, std::size_t n) {
  std::string line(label);
  line += ' ';
  static const char kDigits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < n; ++i) {
    line += kDigits[p[i] >> 4];
    line += kDigits[p[i] & 0xF];
  }
  std::puts(line.c_str());
}

int Fail(const lumora::view::FileResult& r, const std::string& path) {
  // A value out of range is told as the program tells it: the kind's read error, then the value.
  const lumora::view::FileMessage readError =
      lumora::view::ReadErrorOf(lumora::view::LoadKindOfPath(path));
  if (r.outOfRange && readError.pEn)
    std::fprintf(stderr, "%s\n%s\n%s\n", readError.pEn, readError.pCn,
                 r.outOfRange->Describe().c_str());
  else if (r.msg.pEn)
    std::fprintf(stderr, "%s\n%s\n", r.msg.pEn, r.msg.pCn);
  else
    std::fprintf(stderr, "%s: not a file the program reads\n", path.c_str());
  return 1;
}

int Dump(const std::string& path) {
  CJsonPresetFile json;
  CLumoraDoc doc;
  const auto result = lumora::view::LoadPresetFile(path, json, doc);
  if (!result) return Fail(result, path);
  PrintHex("current", g_CurPreset.data(), PresetImage::kSize);
  for (int i = 0; i < kStoredPresets; ++i) {
    const std::string label = "stored" + std::to_string(i + 1);
    PrintHex(label.c_str(), g_StoredPreset[i].data(), PresetImage::kSize);
  }
  PrintHex("system", g_DevSys.data(), DeviceSystemBlock::kSize);
  std::printf("locked %d\n", g_bDataLocked ? 1 : 0);
  if (lumora::view::LoadKindOfPath(path) == lumora::view::PresetFileKind::kSpeakerMap) {
    for (int i = 0; i < kOutputs; ++i) {
      const XoverRec& x = g_OutMapXover[i];
      std::printf("xover%d %u %u %u %u %u %u\n", i + 1, x.hp_freq, x.hp_char, x.hp_slope, x.lp_freq,
                  x.lp_char, x.lp_slope);
    }
  }
  return 0;
}

int Usage() {
  std::fputs("usage: lumora-preset dump FILE | save-single OUT | save-all OUT\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(
        "usage: lumora-preset dump FILE | save-single OUT | save-all OUT\n"
        "  dump FILE         read FILE (kind by extension) and print the state it leaves\n"
        "  save-single OUT   write the factory preset as a single-preset file\n"
        "  save-all OUT      write an all-presets file: the factory preset as the current\n"
        "                    preset and as stored presets 1-6, their names blank\n"
        "The factory preset is the one lumora-sim starts with.\n"
        "A refused file prints the reader's message and exits with status 1.\n",
        stdout);
    return 0;
  }
  if (argc != 3) return Usage();
  const std::string_view cmd = argv[1];
  const std::string path = argv[2];
  InitData();
  if (cmd == "dump") return Dump(path);
  // The image alone still holds placeholders and zeros the program would question.
  lumora::model::LoadFactoryPresets();
  CJsonPresetFile json;
  if (cmd == "save-single") {
    const auto r = json.SavePreset(g_DevSys, g_CurPreset, path);
    return r ? 0 : Fail(r, path);
  }
  if (cmd == "save-all") {
    const auto r = json.SaveAllPresets(path);
    return r ? 0 : Fail(r, path);
  }
  return Usage();
}
