#pragma once
// Progress bar painted as a red-to-blue gradient. The I/O worker moves it while a transfer runs:
// the bounds and the position are atomics, and a new position reaches the widget only as a
// queued repaint, so painting stays on the GUI thread and the worker never touches the widget.
#include <QColor>
#include <QWidget>
#include <atomic>

#include "controls/core/ProgressBands.h"
#include "platform/qt/ThreadMailbox.h"

class CGradientProgressCtrl : public QWidget {
  Q_OBJECT
 public:
  explicit CGradientProgressCtrl(QWidget* parent = nullptr);

  // GUI thread. Sets both bounds and puts the position at the lower one.
  void SetRange(int nLower, int nUpper);
  // Any thread.
  int GetRangeUpper() const { return m_nUpper.load(); }
  int GetPos() const { return m_nPos.load(); }
  // Any thread. Clamps to the upper bound (not to the lower one) and queues a repaint.
  void SetPos(int nPos);

  // GUI thread.
  void SetStep(int nStep) { m_nStep = nStep; }
  int StepIt();
  void SetBkColor(const QColor& clr);
  void SetShowPercent(bool bShow);
  void SetVertical(bool bVertical);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  lumora::controls::ProgressState State() const;

  std::atomic<int> m_nLower{0};
  std::atomic<int> m_nUpper{100};
  std::atomic<int> m_nPos{0};
  int m_nStep = 10;
  QColor m_clrStart{255, 0, 0};
  QColor m_clrEnd{0, 0, 255};
  QColor m_clrBk;
  QColor m_clrText{0, 0, 0};
  bool m_bShowPercent = false;
  bool m_bVertical = false;
  lumora::platform::ThreadMailbox m_repaints;  // last: gone before what a repaint reads
};
