/*
 * Draws the frequency-response graph of one bound music input or output and lets the pointer drag
 * its filters. Handles move a band, the wings of a peaking band set its bandwidth, and crossover
 * handles take a drag of their own. SelectOutput and SelectMusicInput do nothing until AttachModel
 * has supplied the data; they bind an EQ chain through Bind. Every change goes to m_pNotify as
 * WM_GRAPH_BAND_CHANGED, at most about once per kNoticeMs through the timer or the clock, with one
 * last notice after release. Painting layers a cached base image, the highlighted band's area, a
 * cached overlay of grid and other outputs' curves, then the live curves, labels, wings and link
 * badge.
 */
#include "panels/output/CFStatic.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>

#include "controls/ControlIds.h"
#include "controls/Skin.h"
#include "controls/core/SkinCatalog.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/KTVEQ.h"
#include "model/MusicInData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "panels/output/CurveStroke.h"
#include "platform/qt/PostedMessage.h"
#include "platform/qt/QtGeometry.h"

using lumora::panels::ComputeResponseGraphLayout;
using lumora::panels::StrokeCurve;
using lumora::platform::Point;
using lumora::platform::Rect;
using lumora::platform::ToQRect;

namespace {

constexpr int kLogoId = 835;
constexpr QPoint kLogoAt{430, 19};
constexpr QPoint kBadgeAt{50, 15};

const QColor kLabelText(149, 149, 150);
const QColor kPlotEdge(54, 54, 54);
const QColor kGrid(54, 54, 54);
const QColor kOutputArea(39, 37, 37);
const QColor kMusicArea(68, 86, 98);
const QColor kHandleText(255, 255, 255);
const QColor kHighlightText(255, 0, 0);
constexpr qreal kCurrentPen = 2.0;
constexpr qreal kOtherPen = 3.0;

QFont GraphFont() {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(12);
  return f;
}

QColor FromRgb(lumora::model::Rgb c) { return QColor::fromRgb(c); }

// ---- The graph's pictures: the logo under the output plot and the link badge.
enum : int { kShapeGraphLogo = 320, kShapeLinkBadge = 321 };

// Two skin entries drawn by code through the shape registrars below: the logo without a caption,
// and the badge with a caption in each language.
const SkinEntry kGraphSkins[] = {
    {kLogoId, SkinKind::Bitmap, 210, 175, kShapeGraphLogo, SkinLook::Normal, SkinLang::Any, "", "",
     "Response graph"},
    {709, SkinKind::Bitmap, 26, 13, kShapeLinkBadge, SkinLook::Normal, SkinLang::Any, "LINK",
     "联动", "Response graph"},
};

// A watermark: dark enough that every curve reads over it.
void PaintLogo(QPainter& p, const QRect& r, const SkinEntry&, bool) {
  // Five rounded bars of 30, 55, 80, 55 and 30 px, 14 wide with 8 between them, 102 px in all,
  // centred; on the 210-wide picture x0 is 54 px in, and the word sits 4 px under their common
  // base.
  p.fillRect(r, Qt::black);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor bar(26, 29, 34), glyph(32, 35, 42);
  const int barW = 14, gap = 8, x0 = r.left() + (r.width() - (5 * barW + 4 * gap)) / 2;
  const int heights[5] = {30, 55, 80, 55, 30};
  const int base = r.top() + 90;
  for (int i = 0; i < 5; ++i) {
    const QRectF b(x0 + i * (barW + gap), base - heights[i], barW, heights[i]);
    p.setPen(Qt::NoPen);
    p.setBrush(bar);
    p.drawRoundedRect(b, 3, 3);
  }
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(30);
  f.setBold(true);
  p.setFont(f);
  p.setPen(glyph);
  p.drawText(QRect(r.left(), base + 4, r.width(), 36), Qt::AlignCenter, QStringLiteral("LUMORA"));
}

void PaintBadge(QPainter& p, const QRect& r, const SkinEntry& e, bool bChinese) {
  p.fillRect(r, Qt::black);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(CSkin::Rgb(skincolor::kGlow), 1));
  p.setBrush(CSkin::Rgb(skincolor::kAccent));
  p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  QFont f(QStringLiteral("Arial"));
  // The Chinese caption gets one pixel more, 10 against 9.
  f.setPixelSize(bChinese ? 10 : 9);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(r, Qt::AlignCenter, QString::fromUtf8(bChinese ? e.pszCaptionCn : e.pszCaptionEn));
}

const CSkinTableRegistrar kRegistrar(kGraphSkins);
const CSkinShapeRegistrar kLogo(kShapeGraphLogo, PaintLogo);
const CSkinShapeRegistrar kBadge(kShapeLinkBadge, PaintBadge);

bool IsCrossover(const CFilter& f) {
  const int t = f.GetType();
  return t == CFilter::kHighPass || t == CFilter::kLowPass;
}

// Drops every hover and hold flag of a filter, so no drag goes on once it stops being the active
// one.
void ClearDragFlags(CFilter& f) {
  f.m_bHandleHot = f.m_bWingLHot = f.m_bWingRHot = false;
  f.m_bHandleHeld = f.m_bWingLHeld = f.m_bWingRHeld = false;
}

}  // namespace

CCFStatic::CCFStatic(const lumora::PageServices& services, QWidget* parent, int nCtrlId)
    : QWidget(parent), m_services(services), m_nCtrlId(nCtrlId) {
  lumora::controls::SetControlId(*this, nCtrlId);
  // Opaque, since paintEvent covers the whole widget with the base image.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  // Tracking is on, so moves without a pressed button also reach mouseMoveEvent for hover testing.
  setMouseTracking(true);
  // Only the interval is set here; LayoutGraph starts the timer, and only while the widget keeps
  // its own.
  m_timer.setInterval(kNoticeMs);
  connect(&m_timer, &QTimer::timeout, this, &CCFStatic::OnTimer);
  m_layout = ComputeResponseGraphLayout(width(), height());
  // Subscribed for the widget's lifetime; the destructor unsubscribes.
  m_services.events.Subscribe(this);
}

CCFStatic::~CCFStatic() { m_services.events.Unsubscribe(this); }

void CCFStatic::OnModelEvent(const lumora::ModelNotice& notice) {
  switch (notice.what) {
    case lumora::ModelEvent::kEqMode:
      LayoutForBandMode();
      break;
    case lumora::ModelEvent::kLanguage:
      // The badge carries a word in the interface language.
      if (m_nBadgeId) m_badge = CSkin::Pixmap(m_nBadgeId);
      update();
      break;
    case lumora::ModelEvent::kImageLoaded:
      update();
      break;
    default:
      break;
  }
}

// The second argument is ignored and the call always reports success.
bool CCFStatic::LoadBadgeBitmap(int nId, int) {
  m_nBadgeId = nId;
  m_badge = CSkin::Pixmap(nId);
  return true;
}

void CCFStatic::AttachModel(int nType) {
  m_pData = &m_services.data;
  // kMusic gives channel kind 2 and any other type gives 3, the same kinds Bind receives.
  m_nChannelKind = nType == kMusic ? 2 : 3;
  LayoutGraph();
  LayoutChannels();
}

void CCFStatic::LayoutGraph() {
  m_layout = ComputeResponseGraphLayout(width(), height());
  m_bBaseValid = m_bOverlayValid = false;
  // Started only when the timer is the widget's own and not yet running; the notice clock counts
  // from now.
  if (m_bOwnTimer && !m_timer.isActive()) {
    m_timer.start();
    m_tLastNotice = m_pClock->Now();
  }
}

// With an outside clock the widget's timer is stopped, and LayoutGraph does not start it again, so
// OnTimer is no longer driven by it.
void CCFStatic::UseClock(const lumora::platform::TickClock& clock) {
  m_pClock = &clock;
  m_bOwnTimer = false;
  m_timer.stop();
  m_tLastNotice = clock.Now();
}

void CCFStatic::LayoutChannels() {
  // Without data there are no curves to place.
  if (!m_pData) return;
  if (m_nChannelKind == 2)
    m_pData->LayoutMusicCurves(m_layout.rcPlot);
  else
    m_pData->LayoutOutputCurves(m_layout.rcPlot);
}

void CCFStatic::resizeEvent(QResizeEvent*) {
  m_layout = ComputeResponseGraphLayout(width(), height());
  // A new size makes both cached images stale; paintEvent rebuilds them.
  m_bBaseValid = m_bOverlayValid = false;
  if (m_pData) LayoutChannels();
}

void CCFStatic::DeliverPendingChange() {
  // Linked outputs follow a drag through the notice: it must reach the page with the channel
  // the change was made on, before the graph shows another one.
  if (m_bChangedSinceTick || m_bEndPending) TellChange();
  // m_bDragChanged is cleared too, so a release after rebinding posts no end notice for the old
  // channel.
  m_bChangedSinceTick = m_bEndPending = m_bDragChanged = false;
}

void CCFStatic::TellChange() {
  // wParam carries the reported band index and lParam the channel code.
  Post(WM_GRAPH_BAND_CHANGED, m_nReported, m_nChannelCode);
  m_tLastNotice = m_pClock->Now();
}

void CCFStatic::Bind(CKTVEQ* pEq, int nKind, int nMode, int nCode) {
  // The pending change is flushed first, while m_nChannelCode still names the old channel.
  DeliverPendingChange();
  if (m_pActive) ClearDragFlags(*m_pActive);
  m_pEq = pEq;
  m_pActive = nullptr;
  m_bHit = false;
  m_nChannelKind = nKind;
  m_nDrawMode = nMode;
  m_nChannelCode = nCode;
  UpdateCursor();
  // Always repainted, also while unlocked data is shown: a new channel must not keep the old
  // channel's curve.
  update();
}

void CCFStatic::SelectMusicInput(int n) {
  // Indices outside 0..5 are ignored.
  if (!m_pData || n < 0 || n > 5) return;
  m_pMusic = m_pData->GetMusicInput(n);
  m_pOut = nullptr;
  Bind(&m_pMusic->GetEq(), 2, kMusic, n);
}

void CCFStatic::SelectOutput(int n) {
  // Outputs 0..7 are accepted; output 2, for example, gets the code kOutputCode + 2.
  if (!m_pData || n < 0 || n > 7) return;
  m_pOut = m_pData->GetOutput(n);
  m_pMusic = nullptr;
  m_nSelOutput = n;
  Bind(&m_pOut->GetEq(), 3, kOutput, kOutputCode + n);
}

void CCFStatic::SetDrawMode(int nMode) {
  m_nDrawMode = nMode;
  // Both caches go stale whatever g_bUnlocked is; only the repaint depends on it.
  m_bBaseValid = m_bOverlayValid = false;
  if (!g_bUnlocked) update();
}

void CCFStatic::RedrawGraph(int nBand) {
  // A band of -1 keeps the active filter, since ResolveSelection returns at once; a band that is
  // not on the graph clears it.
  m_nSelected = nBand;
  ResolveSelection();
  update();
}

void CCFStatic::EnableGraph(bool bEnable) {
  update();
  setEnabled(bEnable);
}

void CCFStatic::LayoutForBandMode() {
  if (m_pActive) ClearDragFlags(*m_pActive);
  m_pActive = nullptr;
  m_bHit = false;
  LayoutChannels();
  update();
}

void CCFStatic::EnableAndRepaint(bool bEnable) {
  if (m_pActive) ClearDragFlags(*m_pActive);
  m_pActive = nullptr;
  m_bHit = false;
  EnableGraph(bEnable);
  UpdateCursor();
}

void CCFStatic::InvalidateLayers() {
  m_bBaseValid = m_bOverlayValid = false;
  update();
}

// ---------------------------------------------------------------- selection and hit-testing

int CCFStatic::ElementLimit() const {
  if (!m_pEq) return 0;
  // In music mode at most kMusicElements elements are scanned and labelled.
  return m_nDrawMode == kMusic ? std::min(kMusicElements, m_pEq->GetSize()) : m_pEq->GetSize();
}

bool CCFStatic::IsShown(int i) const {
  // Elements the chain parks with an empty plot (bands 11-31 in 10-band mode) are not on the
  // graph: they are never hit, labelled or dragged.
  return m_pEq && i >= 0 && i < m_pEq->GetSize() && m_pEq->GetAt(i)->m_nGraphWidth > 0;
}

int CCFStatic::IndexOf(const CFilter* f) const {
  if (!m_pEq || !f) return -1;
  // A linear search by pointer; null or a filter outside the chain gives -1, which IsShown
  // rejects.
  for (int i = 0; i < m_pEq->GetSize(); ++i)
    if (m_pEq->GetAt(i) == f) return i;
  return -1;
}

void CCFStatic::ResolveSelection() {
  if (m_nSelected < 0 || !m_pEq) return;
  if (!IsShown(m_nSelected)) {
    m_pActive = nullptr;
    return;
  }
  m_pActive = m_pEq->GetAt(m_nSelected);
  m_nReported = m_nSelected;
}

CFilter* CCFStatic::Highlighted() const {
  return (m_pActive && IsShown(IndexOf(m_pActive))) ? m_pActive : nullptr;
}

void CCFStatic::ScanHandles(Point pt) {
  const int n = ElementLimit();
  // Where handles overlap, the lowest index whose handle holds the point wins.
  for (int i = 0; i < n; ++i) {
    if (!IsShown(i)) continue;
    CFilter* f = m_pEq->GetAt(i);
    if (!f->m_rcHandle.Contains(pt)) continue;
    m_pActive = f;
    // Entered through its handle: a wing it was over before is left.
    f->m_bHandleHot = true;
    f->m_bWingLHot = f->m_bWingRHot = false;
    m_nReported = i;
    // RedrawGraph(-1) repaints without changing the selection just made.
    RedrawGraph(-1);
    m_bHit = true;
    return;
  }
  m_bHit = false;
}

void CCFStatic::Changed(bool bChanged) {
  // m_bLastDrag records whether the last step changed anything, steps without a change included.
  m_bLastDrag = bChanged;
  if (!bChanged) return;
  m_bChangedSinceTick = true;
  m_bDragChanged = true;
  // A burst of pointer moves can hold the timer's ticks back for long: the move itself tells the
  // page once a whole period has passed since it last heard, so linked outputs never lag further.
  if (m_pClock->Now() - m_tLastNotice >= std::chrono::milliseconds(kNoticeMs)) {
    TellChange();
    // Cleared so the next tick does not send the same change again; m_bDragChanged stays set, so
    // the release still ends with a notice.
    m_bChangedSinceTick = false;
  }
}

void CCFStatic::TrackMouse(Point pt) {
  // An active filter that is no longer on the graph is dropped, and the pointer is hit-tested from
  // scratch.
  if (!m_pActive || !IsShown(IndexOf(m_pActive))) {
    m_pActive = nullptr;
    ScanHandles(pt);
    return;
  }
  CFilter& f = *m_pActive;
  if (IsCrossover(f)) {
    TrackCrossover(pt);
    return;
  }
  const bool inHandle = f.m_rcHandle.Contains(pt);
  // A held handle keeps dragging while the pointer runs ahead of it; m_bHit stays false until the
  // pointer is over the handle again.
  if (!inHandle && f.m_bHandleHeld) {
    Changed(f.DragBandHandle(pt));
    RedrawGraph(-1);
    m_bHit = false;
    return;
  }
  if (inHandle) {
    f.m_bHandleHot = true;
    f.m_bWingLHot = f.m_bWingRHot = false;
    if (f.m_bHandleHeld) {
      const bool changed = f.DragBandHandle(pt);
      Changed(changed);
      if (changed) RedrawGraph(-1);
    }
    // Tested again after the drag, since the handle may have moved away from the pointer.
    m_bHit = f.m_rcHandle.Contains(pt);
    return;
  }
  // Graphic-EQ bands have no wings; wings are drawn on peaking bands only, so only those have
  // them to hit.
  if (f.IsFreqFixed() || f.GetType() != CFilter::kPeq) {
    ScanHandles(pt);
    return;
  }
  const bool inL = f.m_rcWingL.Contains(pt), inR = f.m_rcWingR.Contains(pt);
  // Mirrors the handle cases, testing the left wing first: a held wing the pointer has left still
  // drags, and a wing under the pointer turns hot and clears the other wing's hold.
  if (!inL && f.m_bWingLHeld) {
    Changed(f.BandwidthFromWing(pt));
    RedrawGraph(-1);
    m_bHit = false;
  } else if (inL) {
    f.m_bWingLHot = true;
    f.m_bHandleHot = f.m_bWingRHot = f.m_bWingRHeld = false;
    if (f.m_bWingLHeld) {
      const bool changed = f.BandwidthFromWing(pt);
      Changed(changed);
      if (changed) RedrawGraph(-1);
    }
    m_bHit = true;
  } else if (!inR && f.m_bWingRHeld) {
    Changed(f.BandwidthFromWing(pt));
    RedrawGraph(-1);
    m_bHit = false;
  } else if (inR) {
    f.m_bWingRHot = true;
    f.m_bHandleHot = f.m_bWingLHot = f.m_bWingLHeld = false;
    if (f.m_bWingRHeld) {
      const bool changed = f.BandwidthFromWing(pt);
      Changed(changed);
      if (changed) RedrawGraph(-1);
    }
    m_bHit = true;
  } else {
    ScanHandles(pt);
  }
}

void CCFStatic::TrackCrossover(Point pt) {
  CFilter& f = *m_pActive;
  const bool inHandle = f.m_rcHandle.Contains(pt);
  // Leaving a crossover's handle without holding it drops the crossover; while it is held, the
  // drag goes on outside the handle.
  if (!inHandle && !f.m_bHandleHeld) {
    m_pActive = nullptr;
    m_bHit = false;
    return;
  }
  // Also a crossover the page highlighted (never found by hovering on the input graph) can be
  // grabbed once the pointer is over its handle.
  if (inHandle) f.m_bHandleHot = true;
  if (f.m_bHandleHeld) {
    const bool bHighPass = f.GetType() == CFilter::kHighPass;
    // While the page shows a crossover's slope as OFF its handle stays where it is.
    const bool bOffShown = m_nDrawMode == kOutput && m_nSelOutput >= 0 && m_nSelOutput < 8 &&
                           (bHighPass ? g_bHpOffShown : g_bLpOffShown)[m_nSelOutput];
    if (!bOffShown) {
      // The drag is given the opposite crossover's frequency: the low-pass for a high-pass, and
      // the other way round.
      const CFilter* partner = bHighPass ? m_pEq->GetLowPass() : m_pEq->GetHighPass();
      const bool changed = f.DragCrossoverHandle(pt, partner->GetFreq());
      Changed(changed);
      // Outside the handle every move repaints; inside, only a move that changed something does.
      if (!inHandle || changed) RedrawGraph(-1);
    }
  }
  m_bHit = true;
}

// ---------------------------------------------------------------- mouse, timer, focus

void CCFStatic::mousePressEvent(QMouseEvent* e) {
  // Only the left button counts; other buttons change nothing, not even the focus.
  if (e->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  const Point pt{e->position().toPoint().x(), e->position().toPoint().y()};
  // A press grabs only what hovering has made hot; with editing off it just takes the focus and
  // resets the release state.
  if (Edits() && m_bHit && m_pActive) {
    CFilter& f = *m_pActive;
    if (f.m_bHandleHot) {
      f.m_bHandleHeld = true;
      f.BeginHandleDrag(pt);
    } else if (f.GetType() == CFilter::kPeq) {
      if (f.m_bWingLHot) {
        f.m_bWingLHeld = true;
        f.BeginWingDrag(pt);
      } else if (f.m_bWingRHot) {
        f.m_bWingRHeld = true;
        f.BeginWingDrag(pt);
      }
    }
  }
  // m_bReleased stays false while the button is down, and m_bDragChanged restarts, so only changes
  // made during this press count.
  m_bReleased = false;
  m_bDragChanged = false;
  UpdateCursor();
}

void CCFStatic::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  m_bReleased = true;
  if (m_pActive) {
    CFilter& f = *m_pActive;
    // A hot handle clears every flag; otherwise only the hot wing's flags are cleared, and m_bHit
    // with them.
    if (f.m_bHandleHot) {
      ClearDragFlags(f);
      m_bHit = false;
    } else {
      if (f.m_bWingLHot) f.m_bWingLHot = f.m_bWingLHeld = m_bHit = false;
      if (f.m_bWingRHot) f.m_bWingRHot = f.m_bWingRHeld = m_bHit = false;
    }
  }
  // A press that changed something gets one last notice at the next tick.
  if (m_bDragChanged) m_bEndPending = true;
  m_bDragChanged = false;
  UpdateCursor();
}

void CCFStatic::mouseMoveEvent(QMouseEvent* e) {
  // With editing off there is no hover testing either, and the cursor keeps its shape.
  if (!Edits()) return;
  TrackMouse({e->position().toPoint().x(), e->position().toPoint().y()});
  UpdateCursor();
}

void CCFStatic::OnTimer() {
  // During a drag the page hears of it at most once a tick; after the button went up it hears
  // exactly once more, and then nothing until the next change.
  if (m_bChangedSinceTick || m_bEndPending) TellChange();
  m_bChangedSinceTick = m_bEndPending = false;
  // The page reads the flag when it handles a notice posted before (by this tick or by a
  // rebinding): it is cleared after those.
  if (m_bReleased)
    QMetaObject::invokeMethod(
        this, [this] { m_bReleased = false; }, Qt::QueuedConnection);
}

void CCFStatic::Post(unsigned nMessage, std::uintptr_t wParam, std::intptr_t lParam) {
  if (!m_pNotify) return;
  // A band index of -1 passes through the unsigned wParam and reads -1 again once cast back, so a
  // notice without a band is dropped.
  if (nMessage == WM_GRAPH_BAND_CHANGED && static_cast<std::intptr_t>(wParam) < 0) return;
  lumora::platform::PostMessageTo(m_pNotify, nMessage, wParam, lParam);
}

void CCFStatic::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  // Posted after the base handler, also when nothing was dragged.
  Post(WM_GRAPH_FOCUS_LOST, 0, 0);
}

Qt::CursorShape CCFStatic::CursorShape() const {
  if (!m_pActive || !m_bHit) return Qt::ArrowCursor;
  const CFilter& f = *m_pActive;
  // Wings and crossovers move sideways only, fixed-frequency bands up and down only, and other
  // bands both ways.
  if (f.m_bWingLHot || f.m_bWingRHot || IsCrossover(f)) return Qt::SizeHorCursor;
  if (f.IsFreqFixed()) return Qt::SizeVerCursor;
  return Qt::SizeAllCursor;
}

void CCFStatic::UpdateCursor() {
  const Qt::CursorShape c = CursorShape();
  // The cursor is set only when its shape changes.
  if (cursor().shape() != c) setCursor(c);
}

// ---------------------------------------------------------------- painting

CKTV_OutData* CCFStatic::SelectedOutputObject() const {
  // Ties the bound object to the draw mode, so an output is not used in music mode.
  return m_nDrawMode == kOutput ? m_pOut : nullptr;
}

CMusic_InData* CCFStatic::SelectedMusicObject() const {
  return m_nDrawMode == kMusic ? m_pMusic : nullptr;
}

void CCFStatic::PaintBase(QImage& img) const {
  img.fill(Qt::black);
  QPainter p(&img);
  p.setFont(GraphFont());
  p.setPen(kLabelText);
  // Each gain and frequency label is drawn top-left in a 40 by 16 box at its layout point.
  for (const auto* labels : {&m_layout.gainLabels, &m_layout.freqLabels})
    for (const lumora::panels::GraphLabel& l : *labels)
      p.drawText(QRect(l.x, l.y, 40, 16), Qt::AlignLeft | Qt::AlignTop,
                 QString::fromStdString(l.strText));
  const QRect plot = ToQRect(m_layout.rcPlot);
  p.fillRect(plot, Qt::black);
  p.setPen(kPlotEdge);
  p.drawRect(plot.adjusted(0, 0, -1, -1));
  // Only the output graph carries the logo, clipped one pixel inside the frame.
  if (m_nDrawMode == kOutput) {
    p.setClipRect(plot.adjusted(1, 1, -1, -1));
    p.drawPixmap(kLogoAt, CSkin::Pixmap(kLogoId));
  }
}

void CCFStatic::AppendCurve(CKTV_OutData& o, std::vector<QPointF>& pts) {
  // The model's curve is recomputed before its points are copied.
  o.UpdateCurve();
  for (const PointF& pt : o.m_ptfCurve) pts.emplace_back(pt.x, pt.y);
}

bool CCFStatic::IsLinkedPartner(int n) const {
  return m_nDrawMode == kOutput && InSameLinkGroup(n, m_nSelOutput);
}

bool CCFStatic::OverlayStale() {
  OverlayKey k;
  // The key holds everything the overlay shows: mode, selected output, size, which other outputs
  // are drawn, and the y values of their curves.
  k.nMode = m_nDrawMode;
  k.nOutput = m_nSelOutput;
  k.nWidth = width();
  k.nHeight = height();
  CKTV_OutData* pOut = SelectedOutputObject();
  k.bOthers = pOut && m_pData && g_bShowOtherCurves;
  if (k.bOthers) {
    k.curves.reserve(8 * kGraphPoints);
    for (int n = 0; n < 8; ++n) {
      // The linked outputs' curves move with every drag of this one: they are drawn live.
      k.bShown[static_cast<std::size_t>(n)] =
          n != m_nSelOutput && g_bShowCurve[n] && !IsLinkedPartner(n);
      if (!k.bShown[static_cast<std::size_t>(n)]) continue;
      // The model recomputes a curve when it is drawn; what comes out decides whether the
      // cached picture still shows it.
      CKTV_OutData* o = m_pData->GetOutput(n);
      o->UpdateCurve();
      for (const PointF& pf : o->m_ptfCurve) k.curves.push_back(pf.y);
    }
  }
  // A valid cache with an equal key is reused; otherwise the new key is kept for the next
  // comparison.
  if (m_bOverlayValid && k == m_overlayKey) return false;
  m_overlayKey = std::move(k);
  return true;
}

void CCFStatic::PaintOverlay(QImage& img) {
  img.fill(Qt::transparent);
  QPainter p(&img);
  const QRect plot = ToQRect(m_layout.rcPlot);
  p.setPen(QPen(kGrid, 1));
  // Vertical lines start at index 1, so the first grid position gets no line; every horizontal
  // position gets one.
  for (int i = 1; i < lumora::panels::ResponseGraphLayout::kGridLines; ++i)
    p.drawLine(m_layout.nGridX[static_cast<std::size_t>(i)], m_layout.rcPlot.top,
               m_layout.nGridX[static_cast<std::size_t>(i)], m_layout.rcPlot.bottom - 1);
  for (int y : m_layout.nGridY) p.drawLine(m_layout.rcPlot.left, y, m_layout.rcPlot.right - 1, y);
  // Without other curves the overlay is the grid alone.
  if (!m_overlayKey.bOthers) return;
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setClipRect(plot);
  p.setPen(QPen(FromRgb(g_clrGraphGrid), kOtherPen));
  for (int n = 0; n < 8; ++n) {
    if (!m_overlayKey.bShown[static_cast<std::size_t>(n)]) continue;
    const PointF* pts = m_pData->GetOutput(n)->m_ptfCurve;
    QPointF q[kGraphPoints];
    for (int i = 0; i < kGraphPoints; ++i) q[i] = QPointF(pts[i].x, pts[i].y);
    StrokeCurve(p, q, kGraphPoints, plot);
  }
}

void CCFStatic::paintEvent(QPaintEvent*) {
  ++m_nPaints;
  // The page's chosen band is resolved again on each paint, against the chain as it is now.
  ResolveSelection();
  // The base image is rebuilt when it was made stale or when the widget's size has changed.
  if (!m_bBaseValid || m_imgBase.size() != size()) {
    m_imgBase = QImage(size(), QImage::Format_RGB32);
    PaintBase(m_imgBase);
    m_bBaseValid = true;
  }
  QPainter p(this);
  p.drawImage(0, 0, m_imgBase);
  PaintPlot(p);
}

void CCFStatic::PaintPlot(QPainter& p) {
  const QRect plot = ToQRect(m_layout.rcPlot);
  CKTV_OutData* pOut = SelectedOutputObject();
  CMusic_InData* pMusic = SelectedMusicObject();
  const bool bBound = (pOut || pMusic) && m_pEq;
  CFilter* hl = bBound ? Highlighted() : nullptr;

  // The partners' curves are stroked on a worker from here on, beside the rest of the picture.
  bool bPartners = false;
  // Linked partners are collected only when an output is bound and other curves are shown.
  if (bBound && pOut && m_pData && g_bShowOtherCurves) {
    std::vector<QPointF> partners;
    for (int n = 0; n < 8; ++n) {
      if (n == m_nSelOutput || !g_bShowCurve[n] || !IsLinkedPartner(n)) continue;
      AppendCurve(*m_pData->GetOutput(n), partners);
    }
    bPartners = !partners.empty();
    if (bPartners)
      m_partnerLayer.Start(plot, std::move(partners), kGraphPoints,
                           QPen(FromRgb(g_clrGraphGrid), kOtherPen), true);
  }

  p.save();
  p.setClipRect(plot);
  // The highlighted band's area is filled before the overlay, so the grid and the other curves lie
  // over it.
  if (hl) {
    QPolygon poly(CFilter::kCurvePoints);
    for (int i = 0; i < CFilter::kCurvePoints; ++i)
      poly.setPoint(i, hl->m_ptCurve[i].x, hl->m_ptCurve[i].y);
    const QColor area = pMusic ? kMusicArea : kOutputArea;
    p.setPen(area);
    p.setBrush(area);
    p.drawPolygon(poly);
  }
  // OverlayStale comes first, so the key is compared and stored on every paint, whatever the other
  // tests give.
  if (OverlayStale() || !m_bOverlayValid || m_imgOverlay.size() != size()) {
    m_imgOverlay = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    PaintOverlay(m_imgOverlay);
    m_bOverlayValid = true;
  }
  p.setClipping(false);
  p.drawImage(0, 0, m_imgOverlay);
  // Unbound, the graph shows only the base and the overlay.
  if (!bBound) {
    p.restore();
    return;
  }

  p.setClipRect(plot);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPen penCurrent(FromRgb(g_clrGraphCurve), kCurrentPen);
  p.setPen(penCurrent);
  p.setBrush(Qt::NoBrush);
  if (pOut) {
    std::vector<QPointF> current;
    AppendCurve(*pOut, current);
    // Without partners the curve is stroked here; with them both layers are drawn, partners first,
    // so the current curve lies on top.
    if (!bPartners) {
      StrokeCurve(p, current.data(), kGraphPoints, plot);
    } else {
      // On its own layer meanwhile, laid over the partners' once they are done.
      m_currentLayer.Start(plot, std::move(current), kGraphPoints, penCurrent, false);
      m_partnerLayer.DrawOn(p);
      m_currentLayer.DrawOn(p);
    }
  } else {
    QPointF q[kGraphPoints];
    pMusic->UpdateCurve();
    for (int i = 0; i < kGraphPoints; ++i)
      q[i] = QPointF(pMusic->m_ptfCurve[i].x, pMusic->m_ptfCurve[i].y);
    // 80 cubic segments through the 241 points, as a Bezier spline.
    QPainterPath path(q[0]);
    for (int i = 1; i + 2 < kGraphPoints; i += 3) path.cubicTo(q[i], q[i + 1], q[i + 2]);
    p.drawPath(path);
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  p.restore();

  PaintLabels(p);
  // Wing boxes are outlined only for a peaking band whose frequency can move.
  if (hl && hl->GetType() == CFilter::kPeq && !hl->IsFreqFixed()) {
    p.setPen(QPen(kHighlightText, 1));
    p.setBrush(pMusic ? kMusicArea : kOutputArea);
    for (const Rect& r : {hl->m_rcWingL, hl->m_rcWingR})
      p.drawRect(ToQRect(r).adjusted(0, 0, -1, -1));
  }
  if (hl) {
    p.setPen(kHighlightText);
    p.drawText(ToQRect(hl->m_rcLabel), Qt::AlignCenter, QString::fromStdString(hl->GetLabel()));
  }
  // The badge needs an output graph, the left/right link on, the selected output linked and a
  // loaded picture.
  if (pOut && LeftRightLinkOn() && IsOutputLinked(m_nSelOutput) && !m_badge.isNull())
    p.drawPixmap(kBadgeAt, m_badge);
}

void CCFStatic::PaintLabels(QPainter& p) {
  p.setFont(GraphFont());
  const CFilter* hl = Highlighted();
  const int plotRight = m_layout.rcPlot.right;
  // Drawn from the last element down, so where handles overlap the lower band number ends up on
  // top.
  for (int i = ElementLimit() - 1; i >= 0; --i) {
    if (!IsShown(i)) continue;
    const CFilter& f = *m_pEq->GetAt(i);
    QString text;
    if (f.GetType() == CFilter::kHighPass)
      text = QStringLiteral("H");
    else if (f.GetType() == CFilter::kLowPass)
      text = QStringLiteral("L");
    else
      text = QString::number(i + 1);
    int align = Qt::AlignHCenter;
    // A handle at the plot's right edge, a frequency below 21, or one of 20000 and up, aligns its
    // text away from that edge: a band at 20 is right-aligned.
    if (f.m_rcHandle.right == plotRight)
      align = Qt::AlignLeft;
    else if (f.GetFreq() < 21)
      align = Qt::AlignRight;
    else if (f.GetFreq() >= 20000)
      align = Qt::AlignLeft;
    p.setPen(&f == hl ? kHighlightText : kHandleText);
    p.drawText(ToQRect(f.m_rcHandle), align | Qt::AlignVCenter, text);
  }
}
