#pragma once
// The frequency-response graph of the EQ pages: the summed EQ and crossover response of one
// channel on a log frequency axis (20 Hz .. 20 kHz) and a +-12 dB gain axis, a numbered handle on
// every filter, and drags of a band's handle, a peaking band's bandwidth wings or a crossover's
// handle. It edits the bound channel's filters through their own drag operations and tells its
// page by posted notices; it never sends anything and never touches another channel.
//
// Painting coalesces: every state change asks for one update(), so the graph paints at most once
// per input event. What a drag does not change (frame, labels, plot ground, grid and the other
// outputs' curves) is kept in two cached layers; a step redraws only the current channel.
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <vector>

#include "panels/PageServices.h"
#include "panels/output/CurveLayer.h"
#include "panels/output/GraphLayout.h"
#include "platform/Geometry.h"
#include "platform/TickClock.h"

class CFilter;
class CKTVEQ;
class CKTV_Data;
class CKTV_OutData;
class CMusic_InData;

// Response graph to its page, posted: reported band index, channel code.
inline constexpr unsigned WM_GRAPH_BAND_CHANGED = 0x0400 + 100;
// Response graph to its page, posted, when it lost the keyboard focus: 0, 0.
inline constexpr unsigned WM_GRAPH_FOCUS_LOST = 0x0400 + 101;

class CCFStatic : public QWidget, public lumora::ModelEventSink {
  Q_OBJECT
 public:
  enum DrawMode { kUnbound = 0, kEffect = 1, kMic = 2, kMusic = 3, kOutput = 4 };
  // Channel codes of the notices: n for music input n, 0x300 + n for output n.
  static constexpr int kOutputCode = 0x300;
  // The music graph labels and hovers bands 1..15 only.
  static constexpr int kMusicElements = 15;
  static constexpr int kNoticeMs = 200;

  explicit CCFStatic(const lumora::PageServices& services, QWidget* parent = nullptr,
                     int nCtrlId = 0);
  ~CCFStatic() override;

  // A new parameter set, EQ-band mode or language shows at once; the band mode also lays the
  // channels out again (the hidden bands leave the plot or come back).
  void OnModelEvent(const lumora::ModelNotice& notice) override;

  int GetDlgCtrlID() const { return m_nCtrlId; }

  // The object that receives WM_GRAPH_BAND_CHANGED and WM_GRAPH_FOCUS_LOST.
  void SetNotifyWnd(QObject* pNotify) { m_pNotify = pNotify; }
  // The link badge's picture; the second argument is not used.
  bool LoadBadgeBitmap(int nId, int nUnused);
  // Binds the services' parameter set and lays every channel of the kind (3 music, 4 output)
  // out for this graph's plot.
  void AttachModel(int nType);
  void SelectMusicInput(int n);
  void SelectOutput(int n);
  void SetDrawMode(int nMode);
  int GetDrawMode() const { return m_nDrawMode; }
  // Highlights chain element nBand (0..30 a band, 31 / 32 the crossovers, -1 none: the filter
  // under the pointer stays highlighted) and repaints.
  void RedrawGraph(int nBand);
  virtual void EnableGraph(bool bEnable);
  void EnableAndRepaint(bool bEnable);
  // The band mode changed: every channel of the graph's kind is laid out on the plot again (the
  // hidden bands leave it or come back) and nothing stays grabbed.
  void LayoutForBandMode();

  // One tick of the notice timer (every 200 ms while the graph is laid out).
  void OnTimer();
  // Measures the notices' spacing on clock from now on, and stops the graph's own timer: the
  // caller (a test) calls OnTimer for each tick it wants.
  void UseClock(const lumora::platform::TickClock& clock);

  // Set when the left button went up over the graph, cleared when it goes down. The graph clears
  // it itself after the drag's last notice was handled; a page may clear it too.
  bool m_bReleased = false;

  // ---- State a page or a test reads.
  const lumora::panels::ResponseGraphLayout& Layout() const { return m_layout; }
  CFilter* ActiveFilter() const { return m_pActive; }
  int ReportedBand() const { return m_nReported; }
  int SelectedBand() const { return m_nSelected; }
  int ChannelCode() const { return m_nChannelCode; }
  int SelectedOutput() const { return m_nSelOutput; }
  bool IsHit() const { return m_bHit; }
  CKTVEQ* CurrentEq() const { return m_pEq; }
  int PaintCount() const { return m_nPaints; }
  Qt::CursorShape CursorShape() const;
  // Drops the cached layers, so the next paint draws the whole picture (benchmarks compare).
  void InvalidateLayers();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void LayoutGraph();
  void LayoutChannels();
  // Delivers a change not yet told (before the graph is bound elsewhere).
  void DeliverPendingChange();
  // Posts WM_GRAPH_BAND_CHANGED for the reported band and notes when.
  void TellChange();
  void Bind(CKTVEQ* pEq, int nKind, int nMode, int nCode);
  // Applies the selected band index: element nBand becomes the active filter.
  void ResolveSelection();
  int ElementLimit() const;
  bool IsShown(int i) const;
  int IndexOf(const CFilter* f) const;
  CFilter* Highlighted() const;
  bool Edits() const { return m_nDrawMode == kMusic || m_nDrawMode == kOutput; }
  // Scans the handles: the lowest shown index under the point becomes the active filter.
  void ScanHandles(lumora::platform::Point pt);
  void TrackMouse(lumora::platform::Point pt);
  void TrackCrossover(lumora::platform::Point pt);
  void Changed(bool bChanged);
  void Post(unsigned nMessage, std::uintptr_t wParam, std::intptr_t lParam);
  void UpdateCursor();

  // ---- Painting.
  void PaintBase(QImage& img) const;
  void PaintOverlay(QImage& img);
  bool OverlayStale();
  // Output n is in the shown output's link group (its curve follows the shown one's edits).
  bool IsLinkedPartner(int n) const;
  // The output's curve, recomputed, after pts.
  static void AppendCurve(CKTV_OutData& o, std::vector<QPointF>& pts);
  void PaintPlot(QPainter& p);
  void PaintLabels(QPainter& p);
  CKTV_OutData* SelectedOutputObject() const;
  CMusic_InData* SelectedMusicObject() const;

  lumora::PageServices m_services;
  QPointer<QObject> m_pNotify;
  CKTV_Data* m_pData = nullptr;  // the services' parameter set once attached
  CMusic_InData* m_pMusic = nullptr;
  CKTV_OutData* m_pOut = nullptr;
  CKTVEQ* m_pEq = nullptr;
  CFilter* m_pActive = nullptr;
  lumora::panels::ResponseGraphLayout m_layout;
  bool m_bHit = false;
  bool m_bLastDrag = false;
  bool m_bChangedSinceTick = false;
  // A drag of this press changed a filter; its end is told once.
  bool m_bDragChanged = false;
  bool m_bEndPending = false;
  int m_nReported = -1;
  int m_nSelected = -1;
  int m_nDrawMode = kUnbound;
  int m_nChannelKind = 0;
  int m_nChannelCode = 0;
  int m_nSelOutput = 0;
  int m_nCtrlId = 0;
  QPixmap m_badge;
  int m_nBadgeId = 0;
  QTimer m_timer;
  bool m_bOwnTimer = true;
  const lumora::platform::TickClock* m_pClock = &lumora::platform::SteadyClock();
  // When the page was last told of a change (or the ticks began).
  lumora::platform::TickClock::TimePoint m_tLastNotice{};
  int m_nPaints = 0;

  // Cached layers: the base (frame, labels, plot ground, logo) and the overlay laid over the
  // active band's area (grid and the other outputs' curves, on transparent).
  QImage m_imgBase;
  QImage m_imgOverlay;
  lumora::panels::CurveLayer m_partnerLayer, m_currentLayer;
  bool m_bBaseValid = false;
  bool m_bOverlayValid = false;
  struct OverlayKey {
    int nMode = -1, nOutput = -1, nWidth = 0, nHeight = 0;
    bool bOthers = false;
    std::array<bool, 8> bShown{};
    std::vector<float> curves;
    bool operator==(const OverlayKey&) const = default;
  };
  OverlayKey m_overlayKey;
};
