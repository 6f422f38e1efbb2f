#pragma once
// The skin: every bitmap and PNG id of the catalog painted by our own code into cached pixmaps.
// A file named by the id (<id>.png or <id>.bmp) in the override folder replaces the painted
// picture. An id that neither names draws a visible placeholder and is warned about once.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>

#include "controls/core/SkinCatalog.h"

class QPainter;

// Colours of one look: gradient top and bottom, rim and caption.
struct SkinLookColors {
  QColor top, bottom, rim, text;
};

class CSkin {
 public:
  // The picture of an id in the current interface language (entries with captions in both
  // languages follow it). pbPlaceholder, when given, tells whether the placeholder was drawn.
  static QPixmap Pixmap(int nId, bool* pbPlaceholder = nullptr);
  static QPixmap Pixmap(int nId, bool bChinese, bool* pbPlaceholder);
  // The PNG of an id as an image with alpha, for the PNG widgets (bitmaps and PNGs number
  // apart; an id named with one kind only gives that picture either way).
  static QImage Image(int nId, bool bChinese, bool* pbPlaceholder = nullptr);
  // The picture of an id of a kind.
  static QPixmap Picture(int nId, bool bChinese, SkinKind kind, bool* pbPlaceholder = nullptr);
  // True when the catalog or the override folder knows the id.
  static bool Contains(int nId);

  // Folder of artwork files that replace painted pictures; empty for none. Clears the cache.
  static void SetOverrideDir(const QString& strDir);
  static QString OverrideDir();
  static void ClearCache();

  static QColor Rgb(std::uint32_t rgb) { return QColor::fromRgb(rgb); }
  static SkinLookColors LookColors(SkinLook look);
};

// Paints one shape of the catalog into r. Returns false for a shape it does not know.
using SkinShapePainter = void (*)(QPainter& p, const QRect& r, const SkinEntry& e, bool bChinese);

// Registers the painter of a family's own shape; keep it in the .cpp that registers the table.
struct CSkinShapeRegistrar {
  CSkinShapeRegistrar(int nShape, SkinShapePainter painter);
};

// Shared painting helpers for shape painters.
namespace skinpaint {
// A raised key of the look's colours with rounded corners.
void Key(QPainter& p, const QRectF& r, SkinLook look, qreal radius = 5);
// The caption of an entry in the given language, centred in r.
void Caption(QPainter& p, const QRectF& r, const SkinEntry& e, bool bChinese, int nPixelHeight);
// True for the looks that show a pressed key (caption moves down by one pixel).
bool IsDownLook(SkinLook look);
}  // namespace skinpaint
