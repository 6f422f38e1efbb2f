#pragma once
// The output page's controls that are not filters: the master volume and mute of the active
// input source, the delay unit, the phase of the current output with its labels, and the
// level-page button; each shows what the model holds. The master values
// go into the system block through the model's system values and reach the device through the
// senders; output values through the output's setters.
#include <QObject>

#include "panels/PageServices.h"

class CBitButton;
class CBitmapSlider;
class QLabel;
class CNumEdit;
class CNumSpin;
class COutputDlg;

class CMasterControls : public QObject {
  Q_OBJECT
 public:
  CMasterControls(COutputDlg& page, const lumora::PageServices& services);

  void OnMasterVolume();
  void OnMasterSlider(bool bMoved);
  void OnMasterMute();
  // The active source's volume and the master on byte; the volume controls are disabled for
  // the source types that keep no volume.
  void ShowMasterVolume();
  void SetDelayUnit(int nUnit);
  void OnPhase();
  void ShowPhaseLabel(bool bInverted);
  // The phase key and its label from the current output.
  void ShowPhase();
  void OnLevelPageButton();
  // After the page showed another output: its phase.
  void AfterReload();

 signals:
  // The strips' delay edits show the new unit (1 ms, 2 cm, 3 inch).
  void delayUnitChanged(int nUnit);

 private:
  void StoreVolume(int nValue);

  COutputDlg& m_page;
  lumora::PageServices m_services;
  CNumEdit* m_pMasterEdit = nullptr;
  CNumSpin* m_pMasterSpin = nullptr;
  CBitmapSlider* m_pMasterSlider = nullptr;
  CBitButton* m_pMasterOn = nullptr;
  CBitButton* m_pPhase = nullptr;
  QLabel* m_pPhaseNormal = nullptr;    // 5084
  QLabel* m_pPhaseInverted = nullptr;  // 5085
  CBitButton* m_units[3] = {};
};
