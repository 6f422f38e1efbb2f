/*
 * Makes the fonts of the skinned widgets. The first call registers Qt font substitutions that map
 * the layout faces onto installed ones. Each requested font then gets its pixel height, weight and
 * antialiasing, and its family is checked once against what Qt resolved.
 */
#include "controls/SkinFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLoggingCategory>
#include <QSet>
#include <mutex>

Q_LOGGING_CATEGORY(lcSkinFont, "lumora.skin.font")

namespace {
void InstallSubstitutions() {
  static std::once_flag once;
  // call_once installs the substitution table a single time, even when the first fonts are made
  // from several threads.
  std::call_once(once, [] {
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
    const QStringList chinese{"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC"};
    QFont::insertSubstitutions("SimSun", chinese);
    QFont::insertSubstitutions(QString::fromUtf8("宋体"), chinese);
    QFont::insertSubstitutions("Verdana", {"DejaVu Sans"});
  });
}

// A face that maps to no installed font is reported once, never from a message box: this runs
// inside paint handlers.
void CheckFaceOnce(const QFont& font) {
  static QSet<QString> checked;
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  // Each family is checked once per run; later fonts of the same family skip the QFontInfo lookup.
  if (checked.contains(font.family())) return;
  checked.insert(font.family());
  const QString got = QFontInfo(font).family();
  QStringList wanted = QFont::substitutes(font.family());
  wanted << font.family();
  // The resolved family matches when it is the face itself or any of its substitutes, compared
  // without case.
  if (!wanted.contains(got, Qt::CaseInsensitive))
    qCWarning(lcSkinFont) << "font" << font.family() << "could not be made; using" << got;
}
}  // namespace

QFont SkinFont(const QString& strFace, int nPixelHeight, int nWeight) {
  InstallSubstitutions();
  QFont font(strFace);
  // A zero or negative height becomes 1 pixel.
  font.setPixelSize(nPixelHeight > 0 ? nPixelHeight : 1);
  // The weight is clamped, so 50 becomes 100 and 1000 becomes 900.
  font.setWeight(static_cast<QFont::Weight>(qBound(100, nWeight, 900)));
  font.setStyleStrategy(QFont::PreferAntialias);
  CheckFaceOnce(font);
  return font;
}

QFont SkinCaptionFont(bool bChinese, int nPixelHeight, int nWeight) {
  return SkinFont(bChinese ? QStringLiteral("SimSun") : QStringLiteral("Arial"), nPixelHeight,
                  nWeight);
}
