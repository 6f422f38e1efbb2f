/*
 * Draws a skin button from per-look PNG images. Each look slot holds a loaded resource and a
 * pixmap cache that Look fills lazily, turned and scaled to the button's size. Loading the normal
 * or disabled set resizes the button and empties every cache, and so does a new rotation. A paint
 * picks the look from the enabled, toggled, hover, pressed and language state, and ResolvePngImage
 * maps it to a loaded slot. Hover is set by a single-shot timer that each mouse move restarts, and
 * a change of hover is passed to up to two partner buttons unless this one is toggled.
 */
#include "controls/BtnPng.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

#include "controls/core/UiLanguage.h"
#include "controls/core/WinStyles.h"

namespace {
constexpr int kHoverTimeMs = 1;

QImage Turned(const QImage& img, RotateFlipType t) {
  if (t == RotateNoneFlipNone) return img;
  // Turned clockwise first, then flipped about the vertical axis.
  QImage out = img;
  // Worked case: Rotate270FlipX is 7, so 7 % 4 gives 3 quarters (270 degrees), and 7 >= 4 adds the
  // mirror.
  const int quarter = t % 4;
  if (quarter) out = out.transformed(QTransform().rotate(90.0 * quarter));
  if (t >= RotateNoneFlipX) out = out.mirrored(true, false);
  return out;
}
}  // namespace

CBtnPng::CBtnPng(QWidget* parent, int nCtrlId) : CSkinButtonBase(parent, nCtrlId) {
  m_hoverTimer.setSingleShot(true);
  m_hoverTimer.setInterval(kHoverTimeMs);
  connect(&m_hoverTimer, &QTimer::timeout, this, &CBtnPng::OnMouseHover);
  ApplyHandCursor();
}

CBtnPng::~CBtnPng() = default;

void CBtnPng::LoadInto(int nLook, int nId, bool bChinese) {
  // The new resource replaces the old one, and this slot's cached pixmap is emptied so Look
  // rebuilds it from the new picture.
  m_apImage[nLook] = std::make_unique<CPngBitmapResource>();
  m_apImage[nLook]->Load(nId, bChinese);
  m_apmLook[nLook] = QPixmap();
}

void CBtnPng::SizeTo(const QImage* pImage) {
  // A missing picture leaves the size and caches as they were.
  if (!pImage) return;
  m_nWidth = pImage->width();
  m_nHeight = pImage->height();
  // Every cached look was scaled to the old size, so all are dropped, not only the one just
  // loaded.
  for (QPixmap& pm : m_apmLook) pm = QPixmap();
  resize(m_nWidth, m_nHeight);
  raise();
}

void CBtnPng::LoadPngImages(int nNormal, int nHover, int nDown) {
  LoadInto(kPngNormal, nNormal, false);
  LoadInto(kPngHover, nHover, false);
  LoadInto(kPngDown, nDown, false);
  SizeTo(m_apImage[kPngNormal]->Bitmap());
}

void CBtnPng::LoadCheckedPngImages(int nNormal, int nHover, int nDown) {
  LoadInto(kPngToggledNormal, nNormal, false);
  LoadInto(kPngToggledHover, nHover, false);
  LoadInto(kPngToggledDown, nDown, false);
}

void CBtnPng::LoadChinesePngImages(int nNormal, int nHover, int nDown, int nToggledNormal,
                                   int nToggledHover, int nToggledDown) {
  const int ids[] = {nNormal, nHover, nDown, nToggledNormal, nToggledHover, nToggledDown};
  // The six Chinese slots follow kPngCnNormal in the order of the arguments.
  for (int i = 0; i < 6; ++i) LoadInto(kPngCnNormal + i, ids[i], true);
  m_bChineseLoaded = true;
}

void CBtnPng::LoadDisabledPngImages(int nDisabled, int nToggledDisabled) {
  LoadInto(kPngDisabled, nDisabled, false);
  LoadInto(kPngToggledDisabled, nToggledDisabled, false);
  SizeTo(m_apImage[kPngDisabled]->Bitmap());
}

void CBtnPng::SetToggled(bool bOn) {
  // No change means no redraw.
  if (bOn == m_bToggled) return;
  m_bToggled = bOn;
  // m_bToggled is already false here, so MirrorHover goes through and clears the partners' hover.
  if (!bOn) MirrorHover(false);
  update();
}

void CBtnPng::SetRotateFlip(RotateFlipType t) {
  m_nRotateFlip = t;
  for (QPixmap& pm : m_apmLook) pm = QPixmap();
}

void CBtnPng::ShowWindow(int nCmdShow) {
  // A hidden button forgets its partners and no longer passes hover to them.
  if (nCmdShow == SW_HIDE) m_pPartner1 = m_pPartner2 = nullptr;
  update();
  setVisible(nCmdShow != SW_HIDE);
}

void CBtnPng::RecomposeImages() {
  // Only the slots below kPngCnNormal are filled here; the Chinese looks are built at their first
  // paint.
  for (int i = 0; i < kPngCnNormal; ++i)
    if (m_apImage[i]) Look(i);
}

PngLook CBtnPng::CurrentLook() const {
  return ChoosePngLook(
      {!isEnabled(), m_bToggled, m_bHover, m_bPressed, m_bChineseLoaded && IsChineseUi()});
}

// The slot must hold a resource, since it is dereferenced. A null or empty picture leaves the
// cache null, so it is tried again on the next call.
const QPixmap& CBtnPng::Look(int nImage) {
  QPixmap& pm = m_apmLook[nImage];
  if (pm.isNull()) {
    const QImage* img = m_apImage[nImage]->Bitmap();
    if (img && !img->isNull())
      pm = QPixmap::fromImage(
          Turned(*img, m_nRotateFlip)
              .scaled(m_nWidth, m_nHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  return pm;
}

// The look is drawn over whatever the parent shows now, so a new background or a language switch
// never leaves stale pixels inside the button.
void CBtnPng::paintEvent(QPaintEvent*) {
  // Check boxes are drawn by the style; radio buttons draw nothing here.
  if (m_nButtonType == kButtonKindCheck) return PaintDefault();
  if (m_nButtonType == kButtonKindRadio) return;
  bool loaded[kPngLookCount];
  for (int i = 0; i < kPngLookCount; ++i) loaded[i] = m_apImage[i] != nullptr;
  // Negative when no loaded slot serves the look, and then nothing is drawn.
  const int image = ResolvePngImage(loaded, CurrentLook());
  if (image < 0) return;
  const QPixmap& pm = Look(image);
  if (pm.isNull()) return;
  QPainter p(this);
  p.drawPixmap(0, 0, pm);
}

void CBtnPng::mouseMoveEvent(QMouseEvent* e) {
  // Restarted on every move, so hover comes kHoverTimeMs after the last move.
  m_hoverTimer.start();
  NoticeMouseMove(e);
  CSkinButtonBase::mouseMoveEvent(e);
}

void CBtnPng::OnMouseHover() {
  // The redraw and the partners' update happen only when hover first turns on.
  if (!m_bHover) {
    update();
    MirrorHover(true);
  }
  m_bHover = true;
}

void CBtnPng::leaveEvent(QEvent* e) {
  m_hoverTimer.stop();
  m_bHover = false;
  update();
  MirrorHover(false);
  CSkinButtonBase::leaveEvent(e);
}

void CBtnPng::MirrorHover(bool bHover) {
  // A toggled button keeps its hover to itself.
  if (m_bToggled) return;
  for (CBtnPng* p : {m_pPartner1, m_pPartner2}) {
    if (!p) continue;
    p->m_bHover = bHover;
    p->update();
  }
}
