/*
 * Loads a skin picture by id into an owned image.
 */
#include "controls/PngBitmap.h"

#include "controls/Skin.h"

bool CPngBitmapResource::Load(int nId, bool bChinese) {
  m_pBitmap.reset();
  return LoadFromResource(nId, bChinese);
}

bool CPngBitmapResource::LoadFromResource(int nId, bool bChinese) {
  bool placeholder = false;
  m_pBitmap = std::make_unique<QImage>(CSkin::Image(nId, bChinese, &placeholder));
  // A placeholder is kept in m_pBitmap even though the result is false.
  return !placeholder && !m_pBitmap->isNull();
}
