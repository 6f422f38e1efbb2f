#pragma once
// The level transfer graph of one output's limiter: output level against input level, 1:1 up to
// the limiter level and flat above it, with a handle at the knee. Both axes run over 420 units of
// 0.1 dB from -30 dB; the model's limiter level code is the knee's position. Dragging the knee
// writes the limiter level when a dBu field pair is bound (the dialogs bind theirs), so a drag is
// stored, copied to linked outputs and sent like any other edit.
#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "panels/PageServices.h"
#include "platform/Geometry.h"

class CKTV_Data;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;

class CCOM_EXT_LIMStatic : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kUnits = 420;

  // Shows the outputs of the services' parameter set until SetOutputRoute names another.
  explicit CCOM_EXT_LIMStatic(const lumora::PageServices& services, QWidget* parent = nullptr,
                              int nCtrlId = 0);

  int GetDlgCtrlID() const { return m_nCtrlId; }

  void SetOutputRoute(CKTV_Data* pData) { m_pOutRoute = pData; }
  void CalcLayout();
  // 0 draws nothing, 3 the limiter graph.
  void SetDrawMode(int nMode);
  // The field pairs that follow a knee drag: the limiter level in dBu, and the same level in
  // another unit. Either may be absent.
  void BindDbuControls(CNumSpin* pSpin, CNumEdit* pEdit);
  void BindLevelControls(CNumSpin* pSpin, CNumEdit* pEdit);
  void SelectChannel(int n);
  // Takes the channel's values again after an edit made elsewhere.
  void RefreshChannel();
  void Redraw() { update(); }

  // ---- What a dialog or a test reads.
  int KneeLevel() const;
  int Channel() const { return m_nChannel; }
  const lumora::platform::Rect& PlotRect() const { return m_rcPlot; }
  const lumora::platform::Rect& HandleRect() const { return m_rcHandle; }
  // The window point of a level on the plot's diagonal (the knee of that level).
  QPointF KneePoint(int nLevel) const;
  bool IsDragging() const { return m_bDragging; }

 signals:
  // A knee drag wrote a new limiter level to output nChannel.
  void limiterLevelDragged(int nChannel);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void CopyRecords();
  void UpdateHandle();
  bool OverHandle(QPoint pt) const;

  CKTV_Data* m_pOutRoute = nullptr;  // borrowed
  CKTV_OutData* m_pChannel = nullptr;
  std::uint8_t m_byAuxMix[8] = {};
  std::uint8_t m_byLimiter[8] = {};
  QPointF m_ptStart, m_ptKnee, m_ptEnd;
  double m_dScaleY = 0.0, m_dScaleX = 0.0;
  lumora::platform::Rect m_rcClient, m_rcPlot, m_rcHandle;
  int m_nDrawMode = 0;
  int m_nChannel = 0;
  bool m_bDragging = false;
  bool m_bOverHandle = false;
  QPointer<CNumSpin> m_pSpinDbu, m_pSpinLevel;
  QPointer<CNumEdit> m_pEditDbu, m_pEditLevel;
  QColor m_clrChannel;
  int m_nCtrlId = 0;
};
