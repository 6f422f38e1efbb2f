// How the model tells the user that it refused a value. The shell installs its message box here;
// with none installed (tests, start-up) the message is dropped and the refusal still stands.
#pragma once

#include <string>

class ModelPrompts {
 public:
  virtual ~ModelPrompts() = default;
  // text is UTF-8, already in the language of the user interface.
  virtual void ShowMessage(const std::string& text) = 0;
};

// Installed by the shell on the GUI thread; reset to nullptr with the other globals.
extern ModelPrompts* g_pModelPrompts;

// Shows the Chinese or English text by g_bChineseUi, when a prompt sink is installed.
void ShowModelMessage(const char* textCn, const char* textEn);

inline constexpr const char* kCharLenErrorCn = "字符长度错误!";
inline constexpr const char* kCharLenErrorEn = "Char len error!";
