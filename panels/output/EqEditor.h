#pragma once
// The band editors of the output page: each band's frequency, bandwidth and gain (edit, spin,
// fader), bypass, the shelf shapes and slopes, the all-band bypass, the PEQ/GEQ switch with its
// layout and pass-band thumbs, the EQ reset, and the response graph's drags. A band edit goes
// through the model's link-group edits (the current output's filter and the same band of every
// other output of the link group); whole-output changes go through the senders.
#include <QObject>
#include <array>

#include "panels/PageServices.h"

class CBitButton;
class CBitmapSlider;
class CCFStatic;
class CCrossoverEditor;
class CComBoxBtn;
class CFilter;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;
class COutputDlg;
class CXPButton;
class QEvent;
class QWidget;
namespace lumora::model {
class OutputGroupEdits;
}

class CEqEditor : public QObject {
  Q_OBJECT
 public:
  // Binds to the page's band controls, page-wide buttons and graph 4000 (whose notices it
  // receives from now on); crossover drags on the graph go to the crossover editor.
  CEqEditor(COutputDlg& page, const lumora::PageServices& services, CCrossoverEditor& crossover);

  void OnBandFrequency(int i);
  void OnBandBandwidth(int i);
  void OnBandGain(int i);
  void OnBandGainSlider(int i, bool bMoved);
  void OnBandBypass(int i);
  void OnAllBypass();
  void OnBandShape(int nBand, int nShape);
  void OnFirstShelfSlope(int nSel);
  void OnBand8ShelfSlope(int nSel);
  void OnLastShelfSlope(int nSel);
  // A graph notice: band 0..32 of the output with the channel code (0x300 + output).
  void OnGraphBandChanged(int nBand, int nChannelCode);
  void OnGraphBandEdited(int nBand, int nOutput);
  void OnGraphSelectBand(int nBand);
  void OnEqModeSwitch();
  void OnEqReset();
  void ApplyEqModeLayout(bool bGeq);
  void UpdateSliderPassBand();
  void UpdateBandBypassLook(bool bBypassed, int i);
  // After the page showed another output or reloaded: the GEQ layout and thumbs follow it.
  void AfterReload();
  // Whether the bands stand in the graphic-EQ layout.
  bool GeqLaidOut() const { return m_bGeqLaidOut; }

 protected:
  bool event(QEvent* e) override;

 private:
  struct Band {
    CNumEdit* freqEdit;
    CNumSpin* freqSpin;
    CNumEdit* qEdit;
    CNumSpin* qSpin;
    CNumEdit* gainEdit;
    CNumSpin* gainSpin;
    CBitmapSlider* fader;
    CXPButton* bypass;
  };
  lumora::model::OutputGroupEdits& Edits() const;
  CKTV_OutData& Current() const;
  CFilter* BandOf(int i) const;
  // Gain code g on band i of the current output and its group, with the looks that follow.
  void ApplyGain(int i, int g);
  void ShelfSlope(int nBand, int nSel);
  bool Ask(const char* pszEn, const char* pszCn);
  void UpdateAllBypassButton();

  COutputDlg& m_page;
  lumora::PageServices m_services;
  CCrossoverEditor& m_crossover;
  CCFStatic* m_pGraph = nullptr;
  std::array<Band, 31> m_bands{};
  CXPButton* m_pAllBypass = nullptr;
  CXPButton* m_pGeq = nullptr;
  CXPButton* m_pReset = nullptr;
  CBitButton* m_pFirstShelf = nullptr;   // 2818
  CBitButton* m_pFirstPeak = nullptr;    // 2820
  CBitButton* m_pLastPeak = nullptr;     // 2821
  CBitButton* m_pLastShelf = nullptr;    // 2822
  CComBoxBtn* m_pShelfFirst = nullptr;   // 2823
  CComBoxBtn* m_pShelfBand8 = nullptr;   // 9578
  CComBoxBtn* m_pShelfBand10 = nullptr;  // 2824
  QWidget* m_pGeqPicture = nullptr;      // 5311
  bool m_bGeqLaidOut = false;
};
