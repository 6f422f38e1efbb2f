#pragma once
// Header of the coloured report list: a grey gradient per column with its own titles and
// alignment digits, kept in the order the columns were inserted.
#include <QColor>
#include <QHeaderView>
#include <QStringList>

class CHeaderCtrlCl : public QHeaderView {
  Q_OBJECT
 public:
  explicit CHeaderCtrlCl(QWidget* parent = nullptr);

  QStringList m_titles;
  QString m_strAlign;  // one digit per column: '0' left, '1' centre, '2' right
  int m_nRed = 180;
  int m_nGreen = 179;
  int m_nBlue = 179;
  int m_nStep = 3;
  float m_fHeightFactor = 1.0f;
  QColor m_clrText{0, 0, 0};

  QSize sizeHint() const override;
  // The gradient's colour n lines below the top.
  QColor GradientLine(int n) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintGradient(QPainter& p, int left, int right) const;
};

// Alignment for a column's digit; centre for anything but '0' and '2'.
Qt::Alignment AlignmentFromDigit(QChar digit);
