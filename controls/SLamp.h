#pragma once
// A row of twelve lamps set from a bit mask: nine level lamps and three flag lamps.
#include <QWidget>

#include "controls/core/LampRow.h"

class CSLamp : public QWidget {
  Q_OBJECT
 public:
  explicit CSLamp(QWidget* parent = nullptr);

  // Lays the lamps out over the client area; the owner calls it once after placing the row.
  void CalcLayout();
  void SetLampMask(unsigned nMask);
  void ClearLamps();
  bool IsLit(int i) const { return m_state.IsLit(i); }

  QRect m_rcClient;
  QSize m_sizeLamp;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  CLampRowState m_state;
};
