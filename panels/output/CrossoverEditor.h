#pragma once
// The crossover block of the output page: characteristic and slope (or OFF) lists and the
// frequency of the current output's high-pass and low-pass. Edits go through the model's
// link-group edits: characteristic, slope, OFF and frequency reach the current output and its
// link group, whose filters mark them for the worker. The high-pass never passes the low-pass.
#include <QObject>
#include <functional>

#include "panels/PageServices.h"

class CComBoxBtn;
class CFilter;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;
class COutputDlg;

class CCrossoverEditor : public QObject {
  Q_OBJECT
 public:
  // Binds to the page's lists 1010-1013, edits 1004/1005 and spins 1351/1352.
  CCrossoverEditor(COutputDlg& page, const lumora::PageServices& services);

  // Runs after every crossover frequency change (the pass-band look of the GEQ faders).
  void SetPassBandChanged(std::function<void()> fn) { m_passBandChanged = std::move(fn); }

  void OnHighPassType(int nSel);
  void OnLowPassType(int nSel);
  void OnHighPassSlope(int nSel);
  void OnLowPassSlope(int nSel);
  void OnHighPassFreq();
  void OnLowPassFreq();
  // A crossover handle dragged on the graph (band 31 high-pass, 32 low-pass) of output n: the
  // frequency goes to the group, and to the spin when n is shown; bReleased ends the drag.
  void OnGraphCrossover(int nBand, int nOutput, bool bReleased);

 private:
  struct Side;
  void OnType(const Side& s, int nSel);
  void OnSlope(const Side& s, int nSel);
  void OnFreq(const Side& s);
  const Side& High() const;
  const Side& Low() const;
  CKTV_OutData& Current() const;

  COutputDlg& m_page;
  lumora::PageServices m_services;
  std::function<void()> m_passBandChanged;
  struct Side {
    bool bHigh;
    CComBoxBtn* type;
    CComBoxBtn* slope;
    CNumEdit* edit;
    CNumSpin* spin;
    int nOffHz;
    int nBand;
  };
  Side m_high{}, m_low{};
};
