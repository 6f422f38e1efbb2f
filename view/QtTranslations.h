#pragma once
// Qt's own texts (the file dialogs, the standard buttons) in the interface language. Debian ships
// them in qt6-translations-l10n; without that package they stay in English.
#include <memory>

class QTranslator;

class CQtTranslations {
 public:
  CQtTranslations();
  ~CQtTranslations();
  // Installs Qt's Chinese texts for bChinese and takes them out otherwise. False when the
  // Chinese texts were asked for but are not installed.
  bool Apply(bool bChinese);

 private:
  std::unique_ptr<QTranslator> m_pQtBase;
};
