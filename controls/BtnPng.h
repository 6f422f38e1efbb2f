#pragma once
// The button of the irregular, partly transparent skins: PNG looks with alpha drawn over the
// parent as it is now, with a second set for the Chinese interface.
#include <QPixmap>
#include <QTimer>
#include <memory>

#include "controls/PngBitmap.h"
#include "controls/SkinButtonBase.h"
#include "controls/core/ButtonLooks.h"

// How a look is turned before it is drawn (the eight rotations and flips).
enum RotateFlipType : int {
  RotateNoneFlipNone = 0,
  Rotate90FlipNone = 1,
  Rotate180FlipNone = 2,
  Rotate270FlipNone = 3,
  RotateNoneFlipX = 4,
  Rotate90FlipX = 5,
  Rotate180FlipX = 6,
  Rotate270FlipX = 7,
};

class CBtnPng : public CSkinButtonBase {
  Q_OBJECT
 public:
  explicit CBtnPng(QWidget* parent = nullptr, int nCtrlId = 0);
  ~CBtnPng() override;

  // Sizes the button to the normal image and raises it above its siblings.
  void LoadPngImages(int nNormal, int nHover, int nDown);
  void LoadCheckedPngImages(int nNormal, int nHover, int nDown);
  // Drawn at the size of the English images.
  void LoadChinesePngImages(int nNormal, int nHover, int nDown, int nToggledNormal,
                            int nToggledHover, int nToggledDown);
  // Sizes the button to the disabled image.
  void LoadDisabledPngImages(int nDisabled, int nToggledDisabled);

  void SetToggled(bool bOn);
  bool IsToggled() const { return m_bToggled; }
  void SetIndex(int n) { m_nIndex = n; }
  int GetIndex() const { return m_nIndex; }
  void SetPartnerButtons(CBtnPng* p1, CBtnPng* p2) { m_pPartner1 = p1, m_pPartner2 = p2; }
  void Redraw() { update(); }
  void SetRotateFlip(RotateFlipType t);
  void ShowWindow(int nCmdShow);
  // Prepares the eight English looks ahead of the first paint.
  void RecomposeImages();

  PngLook CurrentLook() const;
  bool IsHover() const { return m_bHover; }
  QSize sizeHint() const override { return {m_nWidth, m_nHeight}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  void OnMouseHover();
  void MirrorHover(bool bHover);
  void LoadInto(int nLook, int nId, bool bChinese);
  void SizeTo(const QImage* pImage);
  const QPixmap& Look(int nImage);

  std::unique_ptr<CPngBitmapResource> m_apImage[kPngLookCount];
  QPixmap m_apmLook[kPngLookCount];  // each image turned and scaled once
  bool m_bChineseLoaded = false;
  int m_nWidth = 0;
  int m_nHeight = 0;
  bool m_bHover = false;
  bool m_bToggled = false;
  RotateFlipType m_nRotateFlip = RotateNoneFlipNone;
  int m_nIndex = -1;
  CBtnPng* m_pPartner1 = nullptr;
  CBtnPng* m_pPartner2 = nullptr;
  QTimer m_hoverTimer;  // the hover notice comes once the mouse rests
};
