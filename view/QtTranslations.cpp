/*
 * Keeps at most one Qt base translator: Apply(true) loads qtbase_zh_CN from Qt's translations
 * folder and installs it once, and Apply(false) destroys it.
 */
#include "view/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcQtTexts, "lumora.translations", QtWarningMsg)

CQtTranslations::CQtTranslations() = default;

// The translator takes itself out of the application as it goes.
CQtTranslations::~CQtTranslations() = default;

bool CQtTranslations::Apply(bool bChinese) {
  if (!bChinese) {
    m_pQtBase.reset();
    return true;
  }
  // A repeated Chinese call keeps the installed translator.
  if (m_pQtBase) return true;
  auto pTranslator = std::make_unique<QTranslator>();
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // On failure nothing is installed, so a later call tries again.
  if (!pTranslator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
    qCWarning(lcQtTexts) << "no Chinese texts for Qt's dialogs in" << folder;
    return false;
  }
  QCoreApplication::installTranslator(pTranslator.get());
  m_pQtBase = std::move(pTranslator);
  return true;
}
