// What a preset-file routine tells its caller: success, or the message the user is shown for the
// failure, in both languages. The shell's message box picks the language when it shows it.
#pragma once

#include <cstddef>
#include <optional>

#include "model/ValueRanges.h"

namespace lumora::view {

// No preset file comes near this; anything larger is not one of ours.
inline constexpr std::size_t kMaxPresetFileSize = 8u << 20;

struct FileMessage {
  const char* pCn;
  const char* pEn;
};

inline constexpr FileMessage kSavePresetsFileError = {"保存场景文件错误!",
                                                      "Save presets file error!"};
inline constexpr FileMessage kReadPresetsFileError = {"读场景文件错误!",
                                                      "Read presets file  error!"};
inline constexpr FileMessage kSaveAllPresetsFileError = {"保存整机场景文件错误!",
                                                         "Save all presets file error!"};
inline constexpr FileMessage kReadAllPresetsFileError = {"读整机场景文件错误!",
                                                         "Read all presets file error!"};
inline constexpr FileMessage kSaveOutputMapError = {"保存输出配置错误!", "Save output map error!"};
inline constexpr FileMessage kReadOutputMapError = {"读输出配置错误!", "Read output map error!"};
inline constexpr FileMessage kTenBandAllFile = {
    "当前文件为10段EQ模式\n请手动切换模式后再调用",
    "This AllFile is 10EQ Mode\nPlease changing mode before loading this file"};

// What a reader does with a file that reads well but holds a value outside the ranges of the pages
// and the processor: refuses it before anything is taken (the program's loads), or takes the
// values as they stand (a tool that shows what a file holds).
enum class FileValues { kChecked, kAsTheyStand };

struct FileResult {
  bool bOk = false;
  FileMessage msg{nullptr, nullptr};  // set when bOk is false, unless outOfRange is
  // A checked file refused for its values: the first one out of range. The caller tells it as its
  // kind's read error, naming the value; nothing of the file was taken.
  std::optional<model::ValueOutOfRange> outOfRange;

  static FileResult Ok() { return {true, {nullptr, nullptr}, std::nullopt}; }
  static FileResult Fail(const FileMessage& m) { return {false, m, std::nullopt}; }
  static FileResult OutOfRange(const model::ValueOutOfRange& v) {
    return {false, {nullptr, nullptr}, v};
  }
  explicit operator bool() const { return bOk; }
};

}  // namespace lumora::view
