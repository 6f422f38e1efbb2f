#pragma once
// The output page: one output's 31 bands and crossovers under its response graph, the master
// block, the page-wide buttons and (later) the eight output strips and the curve toggles. It is
// built from the layout table (OutputLayout.h) and reloaded from the current output by
// SelectOutputChannel; it writes the model and never builds a frame.
#include <QWidget>
#include <array>

#include "model/OutputGroupEdits.h"
#include "panels/BandColumn.h"
#include "panels/NumField.h"
#include "panels/PageInterfaces.h"
#include "panels/PageServices.h"
#include "panels/output/SpeakerMap.h"

class CBitButton;
class CCrossoverEditor;
class CEqEditor;
class CMasterControls;
class CBitmapSlider;
class CChangnal_Line;
class COutRoute_Dlg;
class CCFStatic;
class CComBoxBtn;
class CFontStatic;
class CKTV_Data;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;
class CXPButton;

class COutputDlg : public QWidget,
                   public OutputPage,
                   public lumora::ModelEventSink,
                   public lumora::panels::SpeakerMapPage {
  Q_OBJECT
 public:
  explicit COutputDlg(const lumora::PageServices& services, QWidget* parent = nullptr);
  ~COutputDlg() override;

  // ---- OutputPage.
  QWidget* Widget() override { return this; }
  void ShowPanel(int nCmdShow) override;
  void RefreshAll() override;
  void SelectOutputChannel() override;
  void SetPanelLanguage() override;
  void EnsureEditFocus() override;
  void ShowMasterVolume() override;
  void SetEncryptedView(bool bLocked) override;
  void RefreshLinkedOutputs(int nOutput) override;
  void ApplyMapLock() override;
  void SetEqMode(bool bTenBands) override;
  void RefreshBands() override;
  void ValidateMapLock() override;
  void LoadSpeakerRoles() override;
  void SetEqModeButton(bool bToggled) override;
  void SetCurveBarEqMode(bool bToggled) override;
  void SetLinkButton(bool bToggled) override;
  void RedrawGraph(int nBand) override;
  void LayoutGraphCurves() override;
  QRect GraphRect() const;

  void OnModelEvent(const lumora::ModelNotice& notice) override;
  void OnModelEventsDone() override;

  // ---- SpeakerMapPage.
  QWidget* PageControl(int nId) const override { return Control(nId); }
  void ReloadCurrentOutput() override { SelectOutputChannel(); }
  void DelayChanged(int n) override { OnDelayChanged(n); }
  void HighlightBand(int nBand) override;
  void ClearBandHighlight() override { ClearBandFocus(); }
  QRect GraphScreenRect() const override;
  void EnableStrip(int n, bool bEnable) override;
  void RefreshStripRole(int n) override;
  void SetStripSelected(int n, bool bSelected) override;
  void ShowStripLevel(int n) override;
  bool StripEnabled(int n) const override;
  QWidget* StripLevelEdit(int n) const override;
  QWidget* StripDelayEdit(int n) const override;
  int FocusStrip() const override;
  CSpeakerMap& SpeakerMap() const { return *m_pMap; }

  // Makes output n current and reloads the page; nothing when n is already current.
  void SelectOutput(int n);
  // The view's selection: the shown output, the shown input, the delay unit.
  lumora::ViewState& View() const { return m_services.view; }
  // The band-number and edit highlights every editor uses (which: 0 frequency, 1 bandwidth,
  // 2 gain).
  void HighlightBandLabel(int nBand, bool bOn);
  void HighlightBandEdit(int nBand, int nWhich, bool bOn);
  void ClearBandFocus();

  // ---- What the strips and the curve toggles reach on the page.
  COutRoute_Dlg* Strip(int n) const { return m_strips[static_cast<std::size_t>(n)]; }
  CChangnal_Line* CurveBar() const { return m_pCurveBar; }
  // A role chosen from strip nOutput's menu: roles, the output's mix defaults and (for the
  // current output) the default crossover.
  void OnSpeakerRoleSet(int nOutput, int nRole);
  // A confirmed paste of output nFrom onto nTo; the page then shows the current output again.
  void OnStripPaste(int nFrom, int nTo);
  // Strip nOutput's level field or fader: the output and the same change on its link group;
  // false when the output already holds nLevel.
  bool SetOutputLevel(int nOutput, int nLevel);
  // Strip nOutput's delay field changed: the output and the same change on its link group.
  void OnDelayChanged(int nOutput);
  // A subwoofer output's level changed: the subwoofer fader and field show the lowest of them.
  void OnStripSubLevel();
  // Every strip's phase key and the page's own, after a phase changed.
  void RefreshPhases();
  // Where Left from the first strip's level goes (the subwoofer level when shown, else master).
  QWidget* LevelLeftOfStrips() const;

  // The control with a template id, for the tests and the screenshots.
  QWidget* Control(int nId) const;
  // Band i's column (0..30), for the editors that bind to it.
  const lumora::panels::BandColumn& BandColumnOf(int i) const {
    return m_bands[static_cast<std::size_t>(i)];
  }
  int ReloadCount() const { return m_nReloads; }
  // A spin clamped a value: the view's data-error notice, once after a reload.
  void OnSpinClamped();
  // The editors bound to the page's controls (children of the page).
  CCrossoverEditor* CrossoverEditor() const { return m_pCrossover; }
  CEqEditor* EqEditor() const { return m_pEq; }
  CMasterControls* MasterControls() const { return m_pMaster; }
  // The link-group edits the page and its editors make; their notices name the page.
  lumora::model::OutputGroupEdits& GroupEdits() { return m_groupEdits; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  using Field = lumora::panels::NumField;
  using Band = lumora::panels::BandColumn;

  void BuildControls();
  void BuildStrips();
  // Step 4 of the reload: each strip selected or not, its role and values.
  void RefreshStrips();
  void LightLinkedOutputs();
  void BuildBands();
  Field MakeField(int nEditId, int nSpinId, NumKind nKind, double dScale, double dOffset,
                  int nLower, int nUpper, const QFont& font);
  // A field's clamp notice and its arrow and Enter keys reach the page.
  void BindField(const Field& fd);
  // Places the six controls of every band for the current output, and shows or hides them.
  void LayoutBands(int nShown);
  void RefreshBandValues();
  void RefreshShelfShapes(int nShown);
  void RefreshCrossover();
  void FillLists();
  CKTV_OutData& Current() const;
  bool TenBandMode() const;
  bool Locked() const;
  // The shown output is nOutput or in its link group.
  bool ShowsLinkGroupOf(int nOutput) const;
  // Every band of every output but nKeep (-1: all) lets go of its fader.
  void DetachFaders(int nKeep);

  lumora::PageServices m_services;
  CKTV_Data& m_data;
  lumora::model::OutputGroupEdits m_groupEdits;
  CCFStatic* m_pGraph = nullptr;
  CSpeakerMap* m_pMap = nullptr;
  std::array<Band, 31> m_bands{};
  CBitButton* m_pShapeFirstShelf = nullptr;  // 2818
  CBitButton* m_pShapeFirstPeak = nullptr;   // 2820
  CBitButton* m_pShapeLastPeak = nullptr;    // 2821
  CBitButton* m_pShapeLastShelf = nullptr;   // 2822
  CComBoxBtn* m_pShelfFirst = nullptr;       // 2823
  CComBoxBtn* m_pShelfBand8 = nullptr;       // 9578
  CComBoxBtn* m_pShelfBand10 = nullptr;      // 2824
  Field m_hpFreq, m_lpFreq, m_master;
  CComBoxBtn* m_pHpType = nullptr;
  CComBoxBtn* m_pLpType = nullptr;
  CComBoxBtn* m_pHpSlope = nullptr;
  CComBoxBtn* m_pLpSlope = nullptr;
  CBitmapSlider* m_pMasterSlider = nullptr;
  CBitButton* m_pMasterMute = nullptr;
  CBitButton* m_pPhase = nullptr;
  CXPButton* m_pAllBypass = nullptr;
  CXPButton* m_pGeq = nullptr;
  CXPButton* m_pEqReset = nullptr;
  std::array<COutRoute_Dlg*, 8> m_strips{};
  CChangnal_Line* m_pCurveBar = nullptr;
  int m_nLabelLit = -1;
  CNumEdit* m_pEditLit = nullptr;
  // A spin clamped a model value while the page reloaded: one notice after the reload.
  bool m_bReloading = false;
  bool m_bClamped = false;
  int m_nReloads = 0;
  // What the notices of the change under way ask to reload, the most wins.
  enum class PendingReload { kNone, kChannel, kAll };
  PendingReload m_pendingReload = PendingReload::kNone;
  CCrossoverEditor* m_pCrossover = nullptr;
  CEqEditor* m_pEq = nullptr;
  CMasterControls* m_pMaster = nullptr;
};
