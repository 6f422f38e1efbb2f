#pragma once
// The input EQ page: which music input the processor plays and that input's EQ. The response
// graph of the selected input across the top, 15 band columns (frequency, Q and gain with their
// spins, a gain fader and a bypass), the page-wide bypass, reset and PEQ/GEQ buttons, the left
// column with the input buttons, the mixer-source pop-up and the AUX-mode buttons, and the input
// strip below. Built from the layout table (InputLayout.h). It writes the model and asks the
// senders for system items and whole-input transfers; it never builds a frame.
#include <QWidget>
#include <array>
#include <memory>

#include "panels/BandColumn.h"
#include "panels/NumField.h"
#include "panels/PageInterfaces.h"
#include "panels/PageServices.h"
#include "panels/input/InputLayout.h"

class CBitButton;
class CBitmapSlider;
class CCFStatic;
class CFilter;
class CFontStatic;
class CInMode_Dlg;
class CKTV_Data;
class CMusic_InData;
class CNumEdit;
class CXPButton;
class QMenu;

class CInPutDlg : public QWidget, public InputPage, public lumora::ModelEventSink {
  Q_OBJECT
 public:
  explicit CInPutDlg(const lumora::PageServices& services, QWidget* parent = nullptr);
  ~CInPutDlg() override;

  // ---- InputPage.
  QWidget* Widget() override { return this; }
  void RefreshFromData() override;
  void ShowInputTitle() override;
  void RefreshInputSelection() override;

  void OnModelEvent(const lumora::ModelNotice& notice) override;
  void OnModelEventsDone() override;

  // Variant buttons, strip connectors and input buttons for the current input and variant, then
  // RefreshFromData.
  void RefreshPage();
  int RefreshCount() const { return m_nRefreshes; }
  // The source row of (input, variant); the pop-up key shows OFF when the source fell back.
  void ApplySourceRow(int nInput, int nVariant);
  // The level page's refresh message: the input is shown, nothing is sent.
  void SetCurrentInput(int nInput);
  // Both set, item 2 sent, the page refreshed.
  void SelectInputAndVariant(int nVariant, int nInput);
  // The system flag and the selected input decide what may be edited.
  void UpdateEditEnable();
  // Skins and texts of the current interface language.
  void ApplyLanguage();
  // Focus to the first field of the ring when no edit has it.
  void FocusFirstField();

  // The mixer-source pop-up, its texts and enabled items set for now (items 174..180).
  QMenu& PrepareSourceMenu();
  // The control with a template id, for the tests and the screenshots.
  QWidget* Control(int nId) const;
  CCFStatic& Graph() const { return *m_pGraph; }
  CInMode_Dlg& Strip() const { return *m_pStrip; }
  bool GeqMode() const { return m_bGeqMode; }
  int LitLabel() const { return m_nLitLabel; }

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* pWatched, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  using Field = lumora::panels::NumField;
  using Band = lumora::panels::BandColumn;

  void BuildControls();
  void BuildBands();
  void ApplyInputButtonLayout();
  // The shown input's button (an input without one: none) no longer lit.
  void ReleaseShownInputButton();
  CBitButton* MakeButton(int nId, const QRect& rc);

  // ---- Input, variant and source.
  void OnInputButton(int nInput);
  void OnInputSelected(int nInput);
  void ChangeInput(int nInput);
  void NotifySourceChanged();
  void OnSourceChanged(int nFlag, int nInput);
  void SelectVariant(int nVariant);
  void OnSourcePopup();
  void SelectSource(int nSource);
  void ShowInputName();
  bool SystemFlag() const;

  // ---- Bands.
  void OnBandFreqChanged(int n);
  void OnBandQChanged(int n);
  void OnBandGainChanged(int n);
  void OnBandSliderMoved(int n, bool bMoved);
  void OnBandBypass(int n);
  void ShowBandBypass(bool bBypassed, int n);
  void UpdateBypassAllButton();
  void ReloadBand(int n);
  void BandTouched(int n, int nField);
  CFilter* BandOf(int n) const;
  bool Editable() const;
  // Every music input's bands let go of the faders except the shown input's.
  void DetachFaders(int nKeep);

  // ---- Page-wide buttons.
  void OnBypassAll();
  void OnResetAll();
  void OnEqModeSwitch();
  void ApplyEqModeLayout(bool bGeq);
  int Ask(const char* pszEn, const char* pszCn);

  // ---- Highlights and keyboard.
  void HighlightBandLabel(int n, bool bOn);
  void HighlightBandEdit(int n, int nField, bool bOn);
  void SelectBand(int n);
  void ClearBandFocus();
  CNumEdit* FieldEdit(int nRing) const;
  int RingOf(int nCtrlId) const;
  int RingSize() const;
  void OnCtrlNavKey(int nCtrlId, int nVirtualKey);
  void OnEditEnterKey(int nCtrlId);
  void FocusRing(int nRing);

  lumora::PageServices m_services;
  CKTV_Data& m_data;
  CMusic_InData* m_pInput = nullptr;
  CFilter* m_pBand = nullptr;
  CCFStatic* m_pGraph = nullptr;
  int m_nFreq = 0, m_nQIndex = 0, m_nGainCode = 0;
  bool m_bBandBypass = false;
  bool m_bAllBypass = false;
  bool m_bGeqMode = false;
  int m_nLitLabel = -1;
  CNumEdit* m_pLitEdit = nullptr;
  CInMode_Dlg* m_pStrip = nullptr;
  std::array<Band, lumora::panels::input::kPageBands> m_bands{};
  std::array<CBitButton*, lumora::panels::input::kInputs> m_pInputBtn{};
  std::array<CBitButton*, lumora::panels::input::kVariants> m_pVariantBtn{};
  CBitButton* m_pEqMode = nullptr;     // 3940
  CBitButton* m_pBypassAll = nullptr;  // 3950
  CBitButton* m_pReset = nullptr;      // 3951
  CBitButton* m_pName = nullptr;       // 3953
  CBitButton* m_pSource = nullptr;     // 3967
  CBitButton* m_pOneWay = nullptr;     // 3980
  CBitButton* m_pTwoWay = nullptr;     // 3981
  CBitButton* m_pGeqLabel = nullptr;   // 3881
  std::unique_ptr<QMenu> m_menuSource;
  int m_nRefreshes = 0;
  // What the change under way reloads: the input's data, or the whole page with it.
  enum class Reload { kNone, kData, kPage };
  lumora::DeferredReload<Reload> m_reload;
};
