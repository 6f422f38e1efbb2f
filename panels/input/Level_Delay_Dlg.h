#pragma once
// The level and delay page: the system master and its on/off, the six source gains and the
// active source, the eight output columns (level, on/off, phase, role plate, lamps) and the car
// with one delay field per speaker place, bound to the outputs by their roles (CarMap.h), the
// delay unit and the speaker-group delay links. It reloads itself from the model when shown and
// after every reload, role change and language switch the view announces.
#include <QWidget>
#include <array>

#include "panels/NumField.h"
#include "panels/PageInterfaces.h"
#include "panels/PageServices.h"

class CBitButton;
class CBitmapSlider;
class CBtnPng;
class CKTV_Data;
class CSLamp;
enum class NumKind : int;

class CLevel_Delay_Dlg : public QWidget, public LevelPage, public lumora::ModelEventSink {
  Q_OBJECT
 public:
  explicit CLevel_Delay_Dlg(const lumora::PageServices& services, QWidget* parent = nullptr);
  ~CLevel_Delay_Dlg() override;

  // ---- LevelPage.
  QWidget* Widget() override { return this; }
  void ClearLevelLamps() override;

  void OnModelEvent(const lumora::ModelNotice& notice) override;
  void OnModelEventsDone() override;

  // Reloads every control from the model and binds each output's delay field by its role.
  void RefreshFromData();
  void ApplyLanguage();
  void RefreshLinkButtons();
  void SetDelayUnit(int nUnit);
  void SelectSource(int nSource);
  void OnSourceChanged(int nFlag, int nSource);

  // The output whose delay the field k (0..14) shows; -1 when none is bound.
  int DelayFieldOwner(int nField) const;
  int CurrentOutput() const { return m_nCurOutput; }
  // The control with a template id, for the tests and the screenshots.
  QWidget* Control(int nId) const;
  int RefreshCount() const { return m_nRefreshes; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* pWatched, QEvent* e) override;

 private:
  using Field = lumora::panels::NumField;
  struct Column {
    Field level;
    CBitmapSlider* slider = nullptr;
    CBitButton* on = nullptr;
    CBitButton* phase = nullptr;
    CBitButton* roleLabel = nullptr;
    CBitButton* rolePlate = nullptr;
    CSLamp* lamps = nullptr;
  };
  struct Source {
    Field gain;
    CBitmapSlider* slider = nullptr;
    CBitButton* button = nullptr;
  };
  struct DelayBinding {
    int nField = -1;  // 0..14
    CBtnPng* position = nullptr;
  };

  void BuildControls();
  void BuildDelayArea();
  Field MakeField(int nEditId, int nSpinId, NumKind nKind, double dScale, double dOffset,
                  int nLower, int nUpper, const QRect& rcPair);
  void BindDelayControls(int nOutput, int nRole);
  // Each bound field shows the delay its output holds.
  void ShowDelays();
  // The unit keys, the fields and the delays in the view's unit.
  void ShowDelayUnit();
  void ShowRoleColumns();
  void ShowVariantControls();
  void SkinSourceButtons();
  void ToggleSourceButtons();

  void OnMasterValue(int v, bool bFromSlider);
  void OnMasterMute();
  void OnSourceLevel(int i, int v, bool bFromSlider);
  void OnOutputLevel(int i, int v, bool bFromSlider);
  void OnOutputMute(int i);
  void OnOutputPhase(int i);
  void CommitDelay(int nOutput);
  void OnSpinDelta(int nSpinId, int nDelta);
  void OnSpeakerPosition(int nButton);
  void OnGroupLink(int nButton);
  void SetGroupDelayReadOnly(int nGroup);
  void OnSliderMoved(int nSliderId);
  void OnCtrlNavKey(int nId, int nKey);
  void OnFieldFocused(int nId);
  void ShowLinkedLevels(int nOutput);
  void SelectOutput(int n);
  void SelectOutputIfNew(int n);
  CBtnPng* PositionOf(int nOutput) const;

  lumora::PageServices m_services;
  CKTV_Data& m_data;
  Field m_master;
  CBitmapSlider* m_pMasterSlider = nullptr;
  CBitButton* m_pMasterOn = nullptr;
  std::array<Source, 6> m_sources{};
  std::array<Column, 8> m_columns{};
  std::array<CBitButton*, 3> m_units{};
  std::array<Field, 15> m_delays{};
  std::array<CBtnPng*, 24> m_positions{};  // 6040..6063
  std::array<CBtnPng*, 12> m_links{};      // 6800..6811
  QWidget* m_pLinkPicture = nullptr;       // 2771
  std::array<DelayBinding, 8> m_bindings{};
  int m_nCurOutput = -1;
  int m_nRefreshes = 0;
  bool m_bLoading = false;
  // Whether the change under way reloads the page.
  lumora::DeferredReload<bool> m_reload;
};
