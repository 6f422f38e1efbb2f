/*
 * Draws one output's limiter transfer graph and lets the user drag its knee. SelectChannel copies
 * the output's aux-mix and limiter records into local buffers, and the knee level is read from the
 * limiter copy. UpdateHandle then places the knee, the flat segment's end and the handle square.
 * CalcLayout must run before SetDrawMode(3), because the scales divide the plot's size by 420
 * units; resizeEvent does both in that order. A drag rewrites the local copy on each move, and
 * reaches the model and the signal only when a dBu spin and a channel are bound.
 */
#include "panels/output/COM_EXT_LIMStatic.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "model/ChannelItems.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "platform/qt/QtGeometry.h"

using lumora::model::ReadU16;
using lumora::model::WriteU16;

namespace {
// The paint code's grid offsets of 5 and 20 repeat kInsetTop and kInsetLeft.
constexpr int kInsetLeft = 20, kInsetTop = 5, kInsetRight = 10, kInsetBottom = 15;
constexpr int kHandleHalf = 3;
const QColor kText(200, 200, 200);
const QColor kFrame(0, 180, 0);
const QColor kGrid(21, 100, 21);
const QColor kHandle(255, 255, 0);
constexpr int kLabelPixels = 14, kLabelGap = 2;

// The label font: Arial 14, made smaller where the graph is too narrow for it, so that the widest
// label fits the left margin and the 10 dB pitch of the input axis with a gap.
QFont LabelFont(double dPitch) {
  QFont font(QStringLiteral("Arial"));
  // For example, a 420-pixel plot gives a pitch of 100, so room = min(100, 17) - 2 = 15; if no
  // size from 14 down fits, the font ends at 7 px.
  const double room = std::min(dPitch, static_cast<double>(kInsetLeft - 3)) - kLabelGap;
  for (int px = kLabelPixels; px > 6; --px) {
    font.setPixelSize(px);
    if (QFontMetricsF(font).horizontalAdvance(QStringLiteral("-20")) <= room) break;
  }
  return font;
}
}  // namespace

CCOM_EXT_LIMStatic::CCOM_EXT_LIMStatic(const lumora::PageServices& services, QWidget* parent,
                                       int nCtrlId)
    : QWidget(parent), m_pOutRoute(&services.data), m_nCtrlId(nCtrlId) {
  lumora::controls::SetControlId(*this, nCtrlId);
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
}

void CCOM_EXT_LIMStatic::CalcLayout() {
  m_rcClient = {0, 0, width(), height()};
  // The rectangle holds edges, not sizes: a 450-wide widget gives a plot from x 20 to 440, which
  // is 420 pixels.
  m_rcPlot = {kInsetLeft, kInsetTop, width() - kInsetRight, height() - kInsetBottom};
}

void CCOM_EXT_LIMStatic::SetDrawMode(int nMode) {
  m_nDrawMode = nMode;
  // The scales stay 0 until mode 3 is set, and the drag code refuses to divide by them then.
  if (nMode == 3) {
    m_dScaleY = static_cast<double>(m_rcPlot.Height()) / kUnits;
    m_dScaleX = static_cast<double>(m_rcPlot.Width()) / kUnits;
  }
}

void CCOM_EXT_LIMStatic::resizeEvent(QResizeEvent*) {
  CalcLayout();
  SetDrawMode(m_nDrawMode);
  UpdateHandle();
}

void CCOM_EXT_LIMStatic::BindDbuControls(CNumSpin* pSpin, CNumEdit* pEdit) {
  m_pSpinDbu = pSpin;
  m_pEditDbu = pEdit;
}

void CCOM_EXT_LIMStatic::BindLevelControls(CNumSpin* pSpin, CNumEdit* pEdit) {
  m_pSpinLevel = pSpin;
  m_pEditLevel = pEdit;
}

void CCOM_EXT_LIMStatic::SelectChannel(int n) {
  // An out-of-range index or a missing route keeps the current channel.
  if (!m_pOutRoute || n < 0 || n > 7) return;
  m_nChannel = n;
  m_pChannel = m_pOutRoute->GetOutput(n);
  CopyRecords();
  // The line starts at the plot's bottom-left corner, raised by 2 pixels.
  m_ptStart = QPointF(m_rcPlot.left, m_rcPlot.bottom - 2);
  m_clrChannel = QColor::fromRgb(g_clrOut[n]);
  update();
}

void CCOM_EXT_LIMStatic::RefreshChannel() {
  if (!m_pChannel) return;
  CopyRecords();
  update();
}

void CCOM_EXT_LIMStatic::CopyRecords() {
  m_pChannel->GetAuxMixRecord(m_byAuxMix);
  m_pChannel->GetLimiterRecord(m_byLimiter);
  UpdateHandle();
}

// The knee level is the first 16-bit field of the local limiter copy, not the model's current
// value.
int CCOM_EXT_LIMStatic::KneeLevel() const { return ReadU16(m_byLimiter); }

QPointF CCOM_EXT_LIMStatic::KneePoint(int nLevel) const {
  // The knee lies on the diagonal: level 300 at scale 1 maps to (left + 300, bottom - 300).
  return QPointF(m_rcPlot.left + nLevel * m_dScaleX, m_rcPlot.bottom - nLevel * m_dScaleY);
}

void CCOM_EXT_LIMStatic::UpdateHandle() {
  m_ptKnee = KneePoint(KneeLevel());
  m_ptEnd = QPointF(m_rcPlot.right, m_ptKnee.y());
  const int left = static_cast<int>(m_ptKnee.x() - kHandleHalf);
  const int top = static_cast<int>(m_ptKnee.y() - kHandleHalf);
  // The handle is a 6 by 6 square around the knee, with its corner truncated to whole pixels.
  m_rcHandle = {left, top, left + 2 * kHandleHalf, top + 2 * kHandleHalf};
}

bool CCOM_EXT_LIMStatic::OverHandle(QPoint pt) const {
  return m_rcHandle.Contains({pt.x(), pt.y()});
}

void CCOM_EXT_LIMStatic::paintEvent(QPaintEvent*) {
  if (m_nDrawMode != 3) return;
  QPainter p(this);
  // 10 dB is 100 units, so the label pitch is 100 * m_dScaleX.
  p.setFont(LabelFont(100 * m_dScaleX));
  p.fillRect(rect(), Qt::black);
  p.setPen(kText);
  const int top = m_rcPlot.top, left = m_rcPlot.left;
  const double sy = m_dScaleY, sx = m_dScaleX;
  auto text = [&](double x, double y, const char* s) {
    p.drawText(QRectF(x, y, 40, 16), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(s));
  };
  // Output level down the left, input level along the bottom (-30 dB is not labelled there).
  text(2, top - 5, " 12");
  text(2, top + 120 * sy - 7, "  0");
  text(2, top + 220 * sy - 7, "-10");
  text(2, top + 320 * sy - 7, "-20");
  text(2, top + 420 * sy - 7, "-30");
  const double bottomY = top + 420 * sy;
  text(left + 100 * sx - 8, bottomY, "-20");
  text(left + 200 * sx - 8, bottomY, "-10");
  text(left + 300 * sx - 3, bottomY, "0");
  text(left + 420 * sx - 7, bottomY, "12");

  p.setPen(kFrame);
  p.setBrush(Qt::black);
  p.drawRect(lumora::platform::ToQRect(m_rcPlot).adjusted(0, 0, -1, -1));
  p.setPen(kGrid);
  for (int u : {120, 220, 320}) {
    // The lines at 120, 220 and 320 units below the top mark 0, -10 and -20 dB on the output axis.
    const int y = static_cast<int>(u * sy + 5);
    p.drawLine(m_rcPlot.left, y, m_rcPlot.right - 1, y);
  }
  for (int u : {100, 200, 300}) {
    const int x = static_cast<int>(u * sx + 20);
    p.drawLine(x, m_rcPlot.bottom - 1, x, m_rcPlot.top);
  }
  // Without a channel, only the frame, labels and grid are drawn.
  if (!m_pChannel) return;

  p.setRenderHint(QPainter::Antialiasing, true);
  p.setClipRect(rect());
  p.setPen(QPen(m_clrChannel, 2));
  p.drawLine(m_ptStart, m_ptKnee);
  p.drawLine(m_ptKnee, m_ptEnd);
  p.setPen(QPen(kHandle, 2));
  p.setBrush(kHandle);
  p.drawEllipse(lumora::platform::ToQRect(m_rcHandle));
}

void CCOM_EXT_LIMStatic::mousePressEvent(QMouseEvent* e) {
  if (m_nDrawMode != 3 || e->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  // A press that misses the handle starts no drag.
  if (OverHandle(e->position().toPoint())) m_bDragging = true;
}

void CCOM_EXT_LIMStatic::mouseReleaseEvent(QMouseEvent* e) {
  if (m_nDrawMode != 3 || e->button() != Qt::LeftButton) return;
  // Whatever lies under the pointer by now, letting go ends the drag.
  m_bDragging = false;
}

void CCOM_EXT_LIMStatic::mouseMoveEvent(QMouseEvent* e) {
  if (m_nDrawMode != 3) return;
  const QPoint pt = e->position().toPoint();
  if (!m_bDragging) {
    m_bOverHandle = OverHandle(pt);
    setCursor(m_bOverHandle ? Qt::SizeBDiagCursor : Qt::ArrowCursor);
    return;
  }
  // A zero scale means mode 3 was never laid out, so no level can be computed.
  if (m_dScaleY <= 0) return;
  // With bottom 435, pointer y 135 and a scale of 1, the level is 300; points outside the plot
  // clamp to 0 or 420.
  const int level = std::clamp(static_cast<int>((m_rcPlot.bottom - pt.y()) / m_dScaleY), 0, kUnits);
  // An unchanged level writes nothing and emits nothing.
  if (level == KneeLevel()) return;
  WriteU16(m_byLimiter, static_cast<unsigned>(level));
  UpdateHandle();
  update();
  // Without a dBu spin, only the local copy and the picture follow the drag.
  if (!m_pSpinDbu || !m_pChannel) return;
  for (CNumSpin* s : {m_pSpinDbu.data(), m_pSpinLevel.data()})
    if (s) s->SetPos(level);
  for (CNumEdit* ed : {m_pEditDbu.data(), m_pEditLevel.data()})
    if (ed) ed->SetHighlight(true);
  m_pChannel->SetLimiterLevel(static_cast<short>(level));
  emit limiterLevelDragged(m_nChannel);
}
