#pragma once
// The advanced settings dialog: the limiter of every output in a list with a transfer graph, the
// mixer source and threshold, two system values of the input side, the WiFi module's address
// with Apply (kept in the settings so the next start uses it) and its defaults key, and the
// other-curves option. Values live in the model and the globals; the dialog keeps only the
// current output, the port being typed and the Apply state. Enter and Escape do not close it.
//
// Fields that nothing stores (the mixer's attenuation and release) are shown disabled, and the
// focus ring passes over disabled entries.
#include <QDialog>
#include <array>
#include <memory>

#include "panels/NumField.h"
#include "panels/PageServices.h"

class CBitButton;
class CCOM_EXT_LIMStatic;
class CFontStatic;
class CListCtrlCl;
class CKTV_OutData;
class QLineEdit;
class QMenu;

class CAdv_Seting : public QDialog, public lumora::ModelEventSink {
  Q_OBJECT
 public:
  // The backdrop's size, and the dialog's: its width plus 6, its height plus 28.
  static constexpr int kClientWidth = 660, kClientHeight = 334;
  // The focus ring, in its order.
  static constexpr int kFocusRing[10] = {2731, 2791, 2792, 2734, 2765,
                                         2741, 2759, 2760, 2758, 2778};

  explicit CAdv_Seting(const lumora::PageServices& services, QWidget* parent = nullptr);
  ~CAdv_Seting() override;

  // A complete device read refreshes the dialog; the worker's start and stop enable the WiFi
  // defaults key; the defaults reply shows the module's address.
  void OnModelEvent(const lumora::ModelNotice& notice) override;

  void RefreshFromData();
  void EnableNetDefaultsButton(bool bEnable);
  void ShowNetworkAddress();
  void SelectLimiterChannel(int n);
  void ShowChannelMap();
  void SetMixerSource(int k);

  // ---- Handlers.
  void OnLimiterDbu();
  void OnLimiterLevel();
  void OnLimiterAttack();
  void OnLimiterRelease();
  void OnMusicGroupDelay();
  void OnNoiseThreshold();
  void OnMixerThreshold();
  void OnMixerSourceButton();
  void OnPortChange();
  void OnPortKillFocus();
  void OnIpChanged();
  void OnApplyNetwork();
  void OnNetDefaults();
  void OnShowOtherCurves();
  void OnListClick(int nRow);
  void OnCtrlNavKey(int nId, int nKey);

  int CurrentOutput() const { return m_nCurOut; }
  // The control with a template id, the source menu, for the tests and the screenshots.
  QWidget* Control(int nId) const;
  QMenu* SourceMenu() const { return m_pSourceMenu.get(); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* pWatched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  using Field = lumora::panels::NumField;
  void BuildControls();
  void SkinButtons();
  void SkinSourceButton();
  void FillSourceMenu();
  void LoadLimiter();
  void MarkLinked(int n, bool bMark);
  void HighlightsOff();
  // Apply is offered while the typed address is a whole IPv4 address and differs from the one
  // in use, or the port differs.
  void UpdateApply();
  void ShowInputOptions();
  void ShowMixerThreshold();
  CKTV_OutData& Out() const;

  lumora::PageServices m_services;
  int m_nCurOut = 0;
  int m_nPort = 10;
  Field m_threshold, m_attenuation, m_release, m_groupDelay, m_noise;
  Field m_limAttack, m_limRelease, m_limDbu, m_limLevel;
  CBitButton* m_btnSource = nullptr;
  CBitButton* m_btnApply = nullptr;
  CBitButton* m_btnNetDefaults = nullptr;
  CBitButton* m_btnCurves = nullptr;
  CBitButton* m_btnClose = nullptr;
  QWidget* m_comboSource = nullptr;
  QLineEdit* m_editIp = nullptr;
  QLineEdit* m_editPort = nullptr;
  CListCtrlCl* m_list = nullptr;
  CCOM_EXT_LIMStatic* m_graph = nullptr;
  CFontStatic* m_description = nullptr;
  std::unique_ptr<QMenu> m_pSourceMenu;
};
