#pragma once
// Group box that paints its own etched frame with a gap in the top line for its caption.
#include <QColor>
#include <QFont>
#include <QWidget>

#include "controls/core/GroupBoxGeometry.h"

// A font as the group box describes it: a point size in tenths, a weight, italic and a face.
struct CSxLogFont {
  int nPointTenths = 100;
  int nWeight = 400;
  bool bItalic = false;
  QString strFace;
  QFont ToFont() const;
};

// The look a group box takes from its dialog template when it is attached.
struct SxGroupBoxTemplate {
  QString strCaption;
  int nAlign = lumora::controls::kGroupAlignCentre;  // the dialogs' group boxes are centred
  bool bClientEdge = false;
  bool bStaticEdge = false;
  bool bModalFrame = false;
  bool bHideCaption = false;
};

class CSxGroupBox : public QWidget {
  Q_OBJECT
 public:
  enum BoxStyle { kEtched = 11, kDoubleOuter = 12, kFlat = 0x8000 };

  explicit CSxGroupBox(QWidget* parent = nullptr);

  // Attaches the box to its template look; also what Refresh runs again.
  void PreSubclassWindow(const SxGroupBoxTemplate& t);
  void SetText(const QString& strText, bool bRedraw);
  QString GetText() const { return m_strCaption; }
  // An invalid colour stands for the disabled colour of that line.
  void SetLineColors(const QColor& clrDark, const QColor& clrLight, bool bRedraw);
  void GetLineColors(QColor& clrDark, QColor& clrLight) const;
  void SetTextColor(const QColor& clr, bool bRedraw);
  // Null means an 8-point regular sans face.
  void SetFont(const CSxLogFont* pFont);
  void SetAlignment(int nAlign);
  void SetTextOffset(int x, int y);
  void SetBoxStyle(int nStyle);
  void Refresh();

  // The caption's gap in the top line, in the box's coordinates.
  lumora::controls::CaptionGap CaptionGapNow() const;
  // The y of the top line.
  int CaptionLineY() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ComputeBoxRect();

  QColor m_clrDark, m_clrLight, m_clrDisabledDark, m_clrDisabledLight;
  bool m_bHideCaption = false;
  int m_nLineWidth = 1;
  QColor m_clrText{0, 0, 0};
  QFont m_fontCaption;
  QString m_strCaption;
  int m_nAlign = lumora::controls::kGroupAlignLeft;
  int m_nOffsetX = 8;
  int m_nOffsetY = 0;
  int m_nBoxStyle = kEtched;
  SxGroupBoxTemplate m_template;
  QRect m_rcBox;
};
