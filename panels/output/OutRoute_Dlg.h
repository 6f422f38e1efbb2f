#pragma once
// One output's strip on the output page: on/off, phase, level and delay of the output, its
// speaker role and the role menu, the select button, and Copy/Paste of a whole output. The strip
// writes its output through the model's setters; what reaches other outputs (the link group,
// the subwoofer level, a pasted EQ, a role) goes to the page as a queued call, as the page's
// own message handlers.
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "model/SpeakerRoles.h"
#include "panels/NumField.h"
#include "panels/PageServices.h"

class CBitButton;
class CBitmapSlider;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;
class COutputDlg;
class QMenu;

namespace lumora::panels {

// Where a strip's controls lie in its 106 x 212 picture, and the captions painted for them.
inline constexpr int kStripW = 106, kStripH = 212;
struct StripItem {
  int nId;  // 0 for a caption only
  QRect rc;
  const char* pszCaptionEn;
  const char* pszCaptionCn;
};
std::span<const StripItem> StripItems();
QRect StripItemRect(int nId);

}  // namespace lumora::panels

class COutRoute_Dlg : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kNameButton = 2815, kRoleButton = 2636, kMuteButton = 1001,
                       kPhaseButton = 4001, kLevelEdit = 4002, kLevelSpin = 4003, kDelayEdit = 4004,
                       kLevelSlider = 4005, kDelaySpin = 4006;
  static constexpr int kMenuCopy = 200, kMenuPaste = 201;

  COutRoute_Dlg(const lumora::PageServices& services, COutputDlg* pPage, QWidget* parent);
  ~COutRoute_Dlg() override;

  // The strip's size comes from its background picture.
  void LoadSkinBitmaps(int nBitmapId);
  void SetOutputIndex(int n);
  int OutputIndex() const { return m_nOutput; }
  void RefreshStrip();
  void RefreshPhase();
  void RefreshLevel();
  void RefreshDelay();
  void RefreshRoleCaption();
  void ApplyStripLanguage();
  void SetSelected(bool bSelected);
  bool IsSelected() const { return m_bSelected; }
  // Map locked (false) or unlocked (true): an output without a role is greyed whole, one with
  // a role keeps all but its role button.
  virtual void EnableStrip(bool bEnable);
  // The delay unit of the page: value kind 0 ms, 1 cm, 2 inch; the field then shows the output's
  // delay in it.
  void SetDelayKind(int nKind);

  // The role menu (the program's shared one) prepared for this output: own role ticked and
  // enabled, taken roles ticked and greyed, excluded ones greyed. Tests read it without exec.
  QMenu* PrepareRoleMenu();
  // The Copy/Paste menu as a right click shows it.
  QMenu* PrepareContextMenu();
  // What a chosen role-menu entry does (4100 + role).
  void OnRoleCommand(int nCommand);
  void Copy();
  // Pastes the copy source onto this output after the question; with bSelectAfter the output
  // becomes current too.
  void Paste(bool bSelectAfter);

  int DelayPos() const;
  CNumEdit* LevelEdit() const { return m_level.edit; }
  CNumEdit* DelayEdit() const { return m_delay.edit; }
  QWidget* Control(int nId) const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* obj, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  CKTV_OutData* Output() const;
  int Role() const;
  void OnMute();
  void OnPhase();
  // A level from the field (bFromSlider false) or the fader.
  void OnLevel(int nLevel, bool bFromSlider);
  void OnSelect();
  void OnRoleButton();
  void OnNavKey(int nCtrlId, int nVirtualKey);
  // Ctrl+C, Ctrl+V and Escape anywhere in the strip; true when taken.
  bool HandleStripKey(const QKeyEvent& e);
  // Posted as the strip's own messages: they run after the current handler.
  void Post(std::function<void()> fn);

  lumora::PageServices m_services;
  COutputDlg* m_pPage;
  int m_nOutput = 0;
  // The output's values are read from the model whenever shown: the strip keeps no copy.
  bool m_bSelected = false;
  CBitButton* m_pName = nullptr;
  CBitButton* m_pRole = nullptr;
  CBitButton* m_pMute = nullptr;
  CBitButton* m_pPhase = nullptr;
  CBitmapSlider* m_pSlider = nullptr;
  lumora::panels::NumField m_level;
  lumora::panels::NumField m_delay;
  std::unique_ptr<QMenu> m_pContextMenu;
  int m_nBackground = 844;
};
