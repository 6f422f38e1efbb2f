#pragma once
// One PNG picture with alpha, loaded by its skin id.
#include <QImage>
#include <memory>

class CPngBitmap {
 public:
  virtual ~CPngBitmap() = default;
  // The picture, or nullptr before a load.
  const QImage* Bitmap() const { return m_pBitmap.get(); }

 protected:
  std::unique_ptr<QImage> m_pBitmap;
};

class CPngBitmapResource : public CPngBitmap {
 public:
  // Loads the picture of an id (in the given caption language). An id the skin does not know
  // returns false and holds the skin's placeholder, so the gap shows on screen.
  bool Load(int nId, bool bChinese = false);

 private:
  bool LoadFromResource(int nId, bool bChinese);
};
