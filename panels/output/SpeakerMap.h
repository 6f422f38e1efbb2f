#pragma once
// The output page's speaker map: the car with one position button per role, lit for the outputs
// that carry it; the map's lock, left/right link, reset, load and save; the subwoofer level that
// stands in the master's place; and the page's keyboard moves between its numeric fields. The
// page embeds it and lends it what only the page has (SpeakerMapPage).
#include <QPoint>
#include <QWidget>
#include <array>
#include <memory>

#include "panels/NumField.h"
#include "panels/PageServices.h"
#include "panels/output/OutputNavigation.h"

class CBitButton;
class CBitmapSlider;
class CBtnPng;
class CKTV_Data;
class CMapDelayFields;
class QLabel;

namespace lumora::panels {

// What the map asks of the page it sits on.
class SpeakerMapPage {
 public:
  virtual ~SpeakerMapPage() = default;
  // A control of the page by its template id.
  virtual QWidget* PageControl(int nId) const = 0;
  // Reloads every control from the current output (the view's shown output).
  virtual void ReloadCurrentOutput() = 0;
  virtual void RedrawGraph(int nBand) = 0;
  // Lays every output's curve out again on the graph's plot (the band mode changed).
  virtual void LayoutGraphCurves() = 0;
  // Highlights a band's number and redraws the graph for it; ClearBandHighlight undoes it.
  virtual void HighlightBand(int nBand) = 0;
  virtual void ClearBandHighlight() = 0;
  // The response graph's rectangle on the screen.
  virtual QRect GraphScreenRect() const = 0;
  // The strips (nothing until the page has them): enabled state, role caption, selected look,
  // level shown, and their level and delay edits for the keyboard moves.
  virtual void EnableStrip(int, bool) {}
  virtual void RefreshStripRole(int) {}
  virtual void SetStripSelected(int, bool) {}
  virtual void ShowStripLevel(int) {}
  virtual bool StripEnabled(int) const { return true; }
  virtual QWidget* StripLevelEdit(int) const { return nullptr; }
  virtual QWidget* StripDelayEdit(int) const { return nullptr; }
  // The strip whose edit has the focus; -1 for none.
  virtual int FocusStrip() const { return -1; }
  // The page's delay change of output n (a car delay field was committed).
  virtual void DelayChanged(int) {}
};

// Where the mouse pointer is and where it goes: the real cursor, or a test's.
class PointerSeam {
 public:
  virtual ~PointerSeam() = default;
  virtual QPoint Pos() const = 0;
  virtual void MoveTo(QPoint pt) = 0;
};

}  // namespace lumora::panels

class CSpeakerMap : public QWidget {
  Q_OBJECT
 public:
  // The map's rectangle on the page: the car at the top left, above the page-wide buttons.
  static constexpr QRect kMapRect{2, 2, 182, 168};

  CSpeakerMap(const lumora::PageServices& services, lumora::panels::SpeakerMapPage& page,
              QWidget* pPage);
  ~CSpeakerMap() override;

  // ---- The role on the car.
  void UpdateSpeakerMap(int nRole, bool bLit, int nOutput);
  void SetPositionLit(int nRole, bool bLit);
  void HidePosition(int nRole);
  void ShowPosition(int nRole, bool bShow);
  void ClearSpeakerMap();
  // Every button hidden and untoggled, then each output's role shown, the current one lit.
  void RefreshSpeakerPositions();
  // The map's side of a role chosen for output n on its strip (the strip's menu calls it).
  void OnSpeakerRoleSet(int nOutput, int nRole);
  // A locked preset hides the whole map; unlocked, the map shows the roles again.
  void SetEncryptedView(bool bLocked);

  // ---- The map as a whole.
  void OnResetOutputMap();
  void OnLoadOutputMap();
  void OnSaveOutputMap();
  void OnLockOutputMap();
  // After a preset file is loaded: the lock's rule for the roles it brought, the page reloaded.
  void ValidateMapLock();
  void ApplyMapLock();
  // Roles changed while the map stays locked: the strips take the state the lock gives their
  // roles, and the shown output moves onto one with a role (true: the caller reloads the page).
  // With no role left the map is unlocked.
  bool FollowRolesUnderLock();
  void OnLinkLeftRight();
  void RefreshLinkedOutputs(int nOutput);
  void LightLinkedOutputs(int nOutput);
  void ShowLinkBadges(bool bShow);
  // The roles the preset image carries, taken into the map; the caller reloads the page.
  void LoadSpeakerRoles();
  void SetLinkButton(bool bToggled);
  void SetLockButton(bool bToggled);
  void OnPositionButton(int nButton);

  // ---- Subwoofer level.
  int GetLowestSubLevel() const;
  // The subwoofer fader and field show the lowest subwoofer level the outputs hold (0.0 dB when
  // no output is a subwoofer).
  void ShowSubLevel();
  void OnSubwooferToggle();
  void OnSubLevel(int nLevel);
  bool SubToggleOn() const;

  // ---- Keyboard.
  void OnCtrlNavKey(int nId, int nKey);
  void OnEditEnterKey(int nId);
  void EnsureEditFocus();
  // The view flipped the 10-band flag: link off, curves laid out again, EQs reset.
  void SetEqMode(bool bReset);
  void SetPointerSeam(std::unique_ptr<lumora::panels::PointerSeam> pSeam);

  CBtnPng* PositionButton(int nButton) const;
  CMapDelayFields& DelayFields() const { return *m_pDelays; }
  // Where a centre button stands now (4600 or 4601), in map coordinates.
  QPoint CentrePlace(int nButton) const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void BuildButtons();
  void BuildSubLevel(QWidget* pPage);
  int SubLevelShown() const;
  void PlaceCentre();
  void SetRoleOfOutput(int nOutput, int nRole);
  void UnlockAfterReset();
  // The first output with a role becomes the shown one when the shown one has none; true when
  // it moved. The page is not reloaded.
  bool ShowFirstRoleOutput();
  // Output n's link partners: strips selected, car positions lit and badges shown, or none.
  void ShowLinkedOutputs(int nOutput, bool bLit);
  void FocusNavTarget(const lumora::panels::NavMove& m);
  lumora::panels::NavContext NavContextNow() const;
  void MovePointerOffGraph();
  CKTV_Data& Data() const { return m_services.data; }

  lumora::PageServices m_services;
  lumora::panels::SpeakerMapPage& m_page;
  std::array<CBtnPng*, 25> m_positions{};  // 4600..4624
  std::array<QLabel*, 3> m_badges{};       // 5080..5082
  QPoint m_ptTweeterAlone, m_ptTweeterTogether, m_ptWooferAlone, m_ptWooferTogether;
  CBitButton* m_pSubToggle = nullptr;
  CBitmapSlider* m_pSubSlider = nullptr;
  lumora::panels::NumField m_sub;
  std::unique_ptr<lumora::panels::PointerSeam> m_pPointer;
  CMapDelayFields* m_pDelays = nullptr;
  bool m_bEncrypted = false;
  // The subwoofer fields are being given a value to show, not an edit to apply.
  bool m_bShowingSub = false;
};
