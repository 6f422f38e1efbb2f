// The one way the view's windows show a message or ask a question, until the shell's own message
// box takes it over (it installs itself here). Tests install an answerer, so no box waits.
#pragma once

#include <QString>

class QWidget;

namespace lumora::view {

// Types and answers as the program's message box knows them.
inline constexpr unsigned kMbOk = 0, kMbYesNo = 4;
inline constexpr int kIdOk = 1, kIdYes = 6, kIdNo = 7;
// The last argument: an auto-close time (2000 "Prompting", 2001 "Warning", in the interface
// language), a fixed caption (-2 "提示", -3 "Prompting", -4 "警告", -5 "Warning"), or 0.
inline constexpr int kMsPrompt = 2000, kMsWarning = 2001;
inline constexpr int kCaptionPromptCn = -2, kCaptionPromptEn = -3, kCaptionWarningCn = -4;

class MessageBoxSeam {
 public:
  virtual ~MessageBoxSeam() = default;
  // Shows text (already in the interface language); returns the answer.
  virtual int Show(const QString& strText, unsigned nType, int nMs, QWidget* pParent) = 0;
};

// Qt's message box unless a seam was installed (null restores it). Borrowed, not owned.
MessageBoxSeam& CurrentMessageBoxSeam();
void InstallMessageBoxSeam(MessageBoxSeam* pSeam);

// Picks the Chinese or English text by g_bChineseUi and shows it.
int ShowMessage(const char* pszCn, const char* pszEn, unsigned nType, int nMs,
                QWidget* pParent = nullptr);

}  // namespace lumora::view
