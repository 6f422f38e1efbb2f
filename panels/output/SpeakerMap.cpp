/*
 * Draws a top view of the car with one image button per place and keeps those buttons in step with
 * the role each of the eight outputs holds. The buttons also follow which output is current and
 * whether the map is locked, linked or shown encrypted. Role changes from the strips, the reset,
 * load, lock and L/R link keys rebuild the buttons through UpdateSpeakerMap or
 * RefreshSpeakerPositions, and most of them then reload the page. A subwoofer level field and
 * fader take the master level's place while the SUB toggle is on. Arrow, Tab and Enter keys of the
 * page's fields go through the shared navigation rules.
 */
#include "panels/output/SpeakerMap.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <array>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/BtnPng.h"
#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SharedResources.h"
#include "controls/Skin.h"
#include "controls/VirtualKey.h"
#include "controls/core/NumValue.h"
#include "controls/core/SkinCatalog.h"
#include "controls/dialogs/MessageBox.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputGroupEdits.h"
#include "model/OutputLinks.h"
#include "model/PresetRoles.h"
#include "model/SpeakerGroups.h"
#include "model/SpeakerRoles.h"
#include "model/SystemItems.h"
#include "model/SystemValues.h"
#include "panels/CarMap.h"
#include "panels/CarPicture.h"
#include "panels/output/All_Link_Dlg.h"
#include "panels/output/MapDelayFields.h"
#include "panels/output/OutputLayout.h"
#include "panels/output/PageControls.h"

using lumora::panels::kMapPositionFirst;
using lumora::panels::PlaceOfRole;

namespace {

// Control ids of keys that belong to the page. They are always found through m_page.PageControl,
// and a missing one is skipped.
constexpr int kLockButton = 4700, kLinkButton = 4701, kResetButton = 4702, kLoadButton = 4703,
              kSaveButton = 4704;
constexpr int kMasterSlider = 2571, kMasterEdit = 2572, kMasterSpin = 2573;
constexpr int kSubSlider = 2835, kSubToggle = 2836, kSubEdit = 2837, kSubSpin = 2838;
constexpr int kBadgeFirst = 5080;
// This is the top of the subwoofer fader's range and the value shown when no output holds a
// subwoofer role. OnSubLevel clamps every input to 0..kSubLevelNone.
constexpr int kSubLevelNone = 600;

// Places of the position buttons 4600..4624 on the car (map coordinates, front at the top).
constexpr QPoint kPlace[25] = {
    {92, 26},  {74, 26},   {83, 46},  {30, 86},   {30, 63},   {30, 40},  {30, 63},
    {30, 63},  {30, 63},   {138, 86}, {138, 63},  {138, 40},  {138, 63}, {138, 63},
    {138, 63}, {30, 140},  {30, 118}, {138, 140}, {138, 118}, {30, 140}, {138, 140},
    {54, 138}, {110, 138}, {82, 138}, {82, 100},
};
// Images of 4600..4624 (normal; hover and down follow, down is also the lit look).
constexpr int kPng[25] = {7123, 7120, 7123, 7106, 7103, 7100, 7103, 7103, 7103,
                          7116, 7113, 7110, 7113, 7113, 7113, 7106, 7100, 7116,
                          7110, 7106, 7116, 585,  588,  582,  7123};

// Roles above 21 count as subwoofers: 22 does and 21 does not. The subwoofer level and the default
// reset both decide by this test.
bool IsSubRole(int nRole) { return nRole > 21; }

int RoleOf(int n) { return OutputRole(n); }

// The map's keys in both languages: lock, link, reset, load, save and the subwoofer toggle.
using enum SkinLook;
constexpr SkinKind B = SkinKind::Bitmap;
constexpr SkinLang E = SkinLang::English;
constexpr SkinLang Z = SkinLang::Chinese;
constexpr const char* kGroup = "Output page: speaker map";
// Each key has a row per look and language. The table reaches the skin catalogue through
// kMapRegistrar when this file's globals are constructed.
const SkinEntry kMapSkins[] = {
    {600, B, 35, 20, kShapeButton, Normal, E, "Lock", "锁定", kGroup},
    {599, B, 35, 20, kShapeButton, Hover, E, "Lock", "锁定", kGroup},
    {597, B, 35, 20, kShapeButton, Toggled, E, "Lock", "锁定", kGroup},
    {4412, B, 35, 20, kShapeButton, Toggled, E, "Lock", "锁定", kGroup},
    {607, B, 35, 20, kShapeButton, ToggledHover, E, "Lock", "锁定", kGroup},
    {4394, B, 35, 20, kShapeButton, Normal, Z, "Lock", "锁定", kGroup},
    {4392, B, 35, 20, kShapeButton, Hover, Z, "Lock", "锁定", kGroup},
    {4390, B, 35, 20, kShapeButton, Down, Z, "Lock", "锁定", kGroup},
    {4411, B, 35, 20, kShapeButton, Toggled, Z, "Lock", "锁定", kGroup},
    {4393, B, 35, 20, kShapeButton, ToggledHover, Z, "Lock", "锁定", kGroup},
    {604, B, 35, 20, kShapeButton, Normal, E, "L/R", "联调", kGroup},
    {603, B, 35, 20, kShapeButton, Hover, E, "L/R", "联调", kGroup},
    {601, B, 35, 20, kShapeButton, Toggled, E, "L/R", "联调", kGroup},
    {4414, B, 35, 20, kShapeButton, Toggled, E, "L/R", "联调", kGroup},
    {608, B, 35, 20, kShapeButton, ToggledHover, E, "L/R", "联调", kGroup},
    {4399, B, 35, 20, kShapeButton, Normal, Z, "L/R", "联调", kGroup},
    {4397, B, 35, 20, kShapeButton, Hover, Z, "L/R", "联调", kGroup},
    {4413, B, 35, 20, kShapeButton, Toggled, Z, "L/R", "联调", kGroup},
    {4398, B, 35, 20, kShapeButton, ToggledHover, Z, "L/R", "联调", kGroup},
    {4407, B, 35, 20, kShapeButton, Normal, E, "Reset", "重置", kGroup},
    {4406, B, 35, 20, kShapeButton, Hover, E, "Reset", "重置", kGroup},
    {4403, B, 35, 20, kShapeButton, Normal, Z, "Reset", "重置", kGroup},
    {4402, B, 35, 20, kShapeButton, Hover, Z, "Reset", "重置", kGroup},
    {4940, B, 35, 20, kShapeButton, Normal, E, "Load", "读取", kGroup},
    {4941, B, 35, 20, kShapeButton, Hover, E, "Load", "读取", kGroup},
    {4942, B, 35, 20, kShapeButton, Down, E, "Load", "读取", kGroup},
    {4930, B, 35, 20, kShapeButton, Normal, Z, "Load", "读取", kGroup},
    {4931, B, 35, 20, kShapeButton, Hover, Z, "Load", "读取", kGroup},
    {4932, B, 35, 20, kShapeButton, Down, Z, "Load", "读取", kGroup},
    {4943, B, 35, 20, kShapeButton, Normal, E, "Save", "保存", kGroup},
    {4944, B, 35, 20, kShapeButton, Hover, E, "Save", "保存", kGroup},
    {4945, B, 35, 20, kShapeButton, Down, E, "Save", "保存", kGroup},
    {4933, B, 35, 20, kShapeButton, Normal, Z, "Save", "保存", kGroup},
    {4934, B, 35, 20, kShapeButton, Hover, Z, "Save", "保存", kGroup},
    {4935, B, 35, 20, kShapeButton, Down, Z, "Save", "保存", kGroup},
    {786, B, 48, 18, kShapeButton, Normal, Z, "SUB", "低音", kGroup},
    {787, B, 48, 18, kShapeButton, Hover, Z, "SUB", "低音", kGroup},
    {799, B, 48, 18, kShapeButton, Toggled, Z, "SUB", "低音", kGroup},
    {798, B, 48, 18, kShapeButton, ToggledHover, Z, "SUB", "低音", kGroup},
    {809, B, 48, 18, kShapeButton, Normal, E, "SUB", "低音", kGroup},
    {808, B, 48, 18, kShapeButton, Hover, E, "SUB", "低音", kGroup},
    {811, B, 48, 18, kShapeButton, Toggled, E, "SUB", "低音", kGroup},
    {810, B, 48, 18, kShapeButton, ToggledHover, E, "SUB", "低音", kGroup},
};
const CSkinTableRegistrar kMapRegistrar(kMapSkins);

// The default pointer seam, which reads and moves the real screen cursor. SetPointerSeam can
// replace it.
class CursorPointer : public lumora::panels::PointerSeam {
 public:
  QPoint Pos() const override { return QCursor::pos(); }
  void MoveTo(QPoint pt) override { QCursor::setPos(pt); }
};

}  // namespace

// The order of steps matters here. RefreshSpeakerPositions runs last because it needs both
// m_positions and m_pDelays, and UpdateSpeakerMap binds the delay fields before it touches any
// button.
CSpeakerMap::CSpeakerMap(const lumora::PageServices& services, lumora::panels::SpeakerMapPage& page,
                         QWidget* pPage)
    : QWidget(pPage),
      m_services(services),
      m_page(page),
      m_pPointer(std::make_unique<CursorPointer>()) {
  setGeometry(kMapRect);
  lumora::controls::SetControlId(*this, 4599);
  // The centre pair's places: side by side when both show, the middle when alone.
  m_ptWooferTogether = kPlace[0];
  m_ptTweeterTogether = kPlace[1];
  // When a centre button stands alone it goes to the midpoint of the pair: ((92 + 74) / 2, 26) =
  // (83, 26).
  m_ptWooferAlone = m_ptTweeterAlone = QPoint((kPlace[0].x() + kPlace[1].x()) / 2, kPlace[0].y());
  BuildButtons();
  BuildSubLevel(pPage);
  m_pDelays = new CMapDelayFields(services.data, pPage, services.view.DelayUnit(),
                                  [this](int n) { m_page.DelayChanged(n); });
  // Connects a page key's command to a member function. A control that is absent or is not a bit
  // button is left unconnected.
  const auto hook = [this](int nId, void (CSpeakerMap::*fn)()) {
    if (auto* b = qobject_cast<CBitButton*>(m_page.PageControl(nId)))
      connect(b, &CBitButton::command, this, [this, fn](int) { (this->*fn)(); });
  };
  hook(kLockButton, &CSpeakerMap::OnLockOutputMap);
  hook(kLinkButton, &CSpeakerMap::OnLinkLeftRight);
  hook(kResetButton, &CSpeakerMap::OnResetOutputMap);
  hook(kLoadButton, &CSpeakerMap::OnLoadOutputMap);
  hook(kSaveButton, &CSpeakerMap::OnSaveOutputMap);
  if (auto* b = qobject_cast<CBitButton*>(m_page.PageControl(kLockButton))) {
    b->SetBitmaps(600, 599, 599, 597, 597, 597);
    b->SetToggled(OutputMapLocked());
  }
  if (auto* b = qobject_cast<CBitButton*>(m_page.PageControl(kLinkButton)))
    b->SetBitmaps(604, 603, 603, 601, 601, 601);
  if (auto* b = qobject_cast<CBitButton*>(m_page.PageControl(kResetButton)))
    b->SetBitmaps(4407, 4406, 4406, 4407, 4406, 4406);
  if (auto* b = qobject_cast<CBitButton*>(m_page.PageControl(kLoadButton)))
    b->SetBitmaps(4940, 4941, 4942, 4940, 4941, 4942);
  if (auto* b = qobject_cast<CBitButton*>(m_page.PageControl(kSaveButton)))
    b->SetBitmaps(4943, 4944, 4945, 4943, 4944, 4945);
  RefreshSpeakerPositions();
}

CSpeakerMap::~CSpeakerMap() = default;

// Creates 25 buttons with ids kMapPositionFirst + j. Each uses kPng[j], +1 and +2 as its normal,
// hover and down images, and the down image also serves as every checked look. All start hidden
// until a role shows them.
void CSpeakerMap::BuildButtons() {
  for (int j = 0; j < 25; ++j) {
    auto* b = new CBtnPng(this, kMapPositionFirst + j);
    b->LoadPngImages(kPng[j], kPng[j] + 1, kPng[j] + 2);
    b->LoadCheckedPngImages(kPng[j] + 2, kPng[j] + 2, kPng[j] + 2);
    // Only the three entries below 600 get the larger 16x20 size; all other buttons are 14x14.
    const bool bSub = kPng[j] < 600;
    b->setFixedSize(bSub ? QSize(16, 20) : QSize(14, 14));
    b->move(kPlace[j]);
    b->hide();
    const int nId = kMapPositionFirst + j;
    connect(b, &CBtnPng::command, this, [this, nId](int) { OnPositionButton(nId); });
    m_positions[static_cast<std::size_t>(j)] = b;
  }
  // The three link badges stack 16 px apart, at y = 4, 20 and 36. They stay hidden until
  // ShowLinkBadges turns them on.
  for (int k = 0; k < 3; ++k) {
    auto* l = new QLabel(this);
    l->setPixmap(CSkin::Pixmap(708));
    l->setGeometry(154, 4 + 16 * k, 26, 13);
    lumora::controls::SetControlId(*l, kBadgeFirst + k);
    l->hide();
    m_badges[static_cast<std::size_t>(k)] = l;
  }
}

// The subwoofer field, spin and fader are created on the page over the master controls and start
// hidden. OnSubwooferToggle swaps the two sets. The fader and edit are buddies, so each follows
// the other.
void CSpeakerMap::BuildSubLevel(QWidget* pPage) {
  QWidget* pMasterSlider = m_page.PageControl(kMasterSlider);
  QWidget* pMasterEdit = m_page.PageControl(kMasterEdit);
  QWidget* pMasterSpin = m_page.PageControl(kMasterSpin);
  m_sub = lumora::panels::MakeNumField(pPage, kSubEdit, kSubSpin, NumKind::kLevel, 0.1, 60.0,
                                       QString(), 0, kSubLevelNone);
  m_sub.edit->setFont(g_fontArial14);
  m_sub.edit->SetLimitText(6);
  m_pSubSlider = new CBitmapSlider(pPage, kSubSlider);
  m_pSubSlider->LoadTrackBitmaps(539, 539);
  m_pSubSlider->LoadThumbBitmaps(538, 282, true);
  m_pSubSlider->SetThumbMaskBitmap(4410);
  m_pSubSlider->SetRange(0, kSubLevelNone);
  m_pSubSlider->SetMargins(5, 0, 1, 2);
  m_pSubSlider->SetBuddyEdit(m_sub.edit);
  m_sub.edit->SetBuddySlider(m_pSubSlider);
  // Only the position is copied; the fader keeps its own size.
  if (pMasterSlider) m_pSubSlider->move(pMasterSlider->pos());  // at its own track's size
  if (pMasterEdit) m_sub.edit->setGeometry(pMasterEdit->geometry());
  if (pMasterSpin) m_sub.spin->setGeometry(pMasterSpin->geometry());
  m_sub.edit->hide();
  m_sub.spin->hide();
  m_pSubSlider->hide();
  // The toggle stands beside the master caption.
  m_pSubToggle = new CBitButton(pPage, kSubToggle);
  m_pSubToggle->SetBitmaps(786, 787, 799, 799, 798, 786);
  if (const auto* item = lumora::panels::FindItem(kSubToggle)) m_pSubToggle->setGeometry(item->rc);
  connect(m_pSubToggle, &CBitButton::command, this, [this](int) { OnSubwooferToggle(); });
  // All four sources funnel into OnSubLevel, which drops notices that leave the shown level
  // unchanged.
  connect(m_sub.spin, &CNumSpin::command, this, [this](int) { OnSubLevel(m_sub.spin->GetPos()); });
  connect(m_sub.edit, &CNumEdit::command, this, [this](int) { OnSubLevel(m_sub.spin->GetPos()); });
  connect(m_pSubSlider, &CBitmapSlider::sliderMoving, this,
          [this](int, int) { OnSubLevel(m_pSubSlider->GetValue()); });
  connect(m_pSubSlider, &CBitmapSlider::sliderMoved, this,
          [this](int, int) { OnSubLevel(m_pSubSlider->GetValue()); });
  connect(m_sub.edit, &CNumEdit::ctrlNavKey, this,
          [this](int nId, int nKey) { OnCtrlNavKey(nId, nKey); });
  // The filter is parented to the edit, so it is destroyed with the edit. Tab is turned into a
  // posted right move.
  m_sub.edit->installEventFilter(
      new lumora::panels::TabAsRight(m_sub.edit, [this](int nId) { OnCtrlNavKey(nId, VK_RIGHT); }));
}

// Converts a button id to an index. Ids outside the 25 give null: kMapPositionFirst + 25 returns
// nullptr.
CBtnPng* CSpeakerMap::PositionButton(int nButton) const {
  const int j = nButton - kMapPositionFirst;
  return j >= 0 && j < 25 ? m_positions[static_cast<std::size_t>(j)] : nullptr;
}

QPoint CSpeakerMap::CentrePlace(int nButton) const {
  const CBtnPng* b = PositionButton(nButton);
  // A missing button gives the point (0, 0).
  return b ? b->pos() : QPoint();
}

// ---- The roles on the car.

void CSpeakerMap::PlaceCentre() {
  // Both centre ids must lie inside the 25. Each button's place depends on whether the other one
  // is showing.
  CBtnPng* pTweeter = PositionButton(lumora::panels::kCentreTweeterButton);
  CBtnPng* pWoofer = PositionButton(lumora::panels::kCentreWooferButton);
  const bool bTweeter = !pTweeter->isHidden(), bWoofer = !pWoofer->isHidden();
  using lumora::panels::CentrePlace;
  pTweeter->move(lumora::panels::CentreTweeterPlace(bWoofer) == CentrePlace::kTogether
                     ? m_ptTweeterTogether
                     : m_ptTweeterAlone);
  pWoofer->move(lumora::panels::CentreWooferPlace(bTweeter) == CentrePlace::kTogether
                    ? m_ptWooferTogether
                    : m_ptWooferAlone);
}

// The delay fields are bound even for role 0, and only after that does a role-less output return.
// The button becomes lit when the output is current, remembers the output as its index, and shows
// unless the data is locked or the view is encrypted.
void CSpeakerMap::UpdateSpeakerMap(int nRole, bool bLit, int nOutput) {
  m_pDelays->Bind(nRole, nOutput);
  if (nRole <= 0) return;
  CBtnPng* b = PositionButton(PlaceOfRole(nRole).nMapButton);
  if (!b) return;
  b->SetToggled(bLit);
  b->SetIndex(nOutput);
  b->SetPartnerButtons(nullptr, nullptr);
  b->setVisible(!g_bDataLocked && !m_bEncrypted);
  // Roles 19 and 20 re-place the centre pair, because either one appearing changes where both
  // stand.
  if (nRole == 19 || nRole == 20) PlaceCentre();
}

void CSpeakerMap::SetPositionLit(int nRole, bool bLit) {
  if (CBtnPng* b = PositionButton(PlaceOfRole(nRole).nMapButton)) b->SetToggled(bLit);
}

void CSpeakerMap::ShowPosition(int nRole, bool bShow) {
  CBtnPng* b = PositionButton(PlaceOfRole(nRole).nMapButton);
  if (!b) return;
  b->setVisible(bShow);
  if (nRole == 19 || nRole == 20) PlaceCentre();
}

void CSpeakerMap::HidePosition(int nRole) { ShowPosition(nRole, false); }

// Hides each output's current button after releasing its role. The roles stay stored, so callers
// set the new ones afterwards.
void CSpeakerMap::ClearSpeakerMap() {
  for (int n = 0; n < 8; ++n) {
    ReleaseRole(RoleOf(n), n);
    HidePosition(RoleOf(n));
  }
}

// Every button is first unlit and hidden. Outputs with role 0 then stay hidden, because
// UpdateSpeakerMap returns before touching a button for them.
void CSpeakerMap::RefreshSpeakerPositions() {
  for (CBtnPng* b : m_positions) {
    b->SetToggled(false);
    b->hide();
  }
  for (int n = 0; n < 8; ++n) UpdateSpeakerMap(RoleOf(n), n == m_services.view.CurrentOutput(), n);
  m_pDelays->ShowDelays();
  if (LeftRightLinkOn()) LightLinkedOutputs(m_services.view.CurrentOutput());
}

// The flag is read by UpdateSpeakerMap, so the refresh is what actually hides or restores the
// buttons.
void CSpeakerMap::SetEncryptedView(bool bLocked) {
  m_bEncrypted = bLocked;
  // Unlocked, the roles decide which buttons show, as after any change of the map.
  RefreshSpeakerPositions();
}

void CSpeakerMap::SetRoleOfOutput(int nOutput, int nRole) { SetOutputRole(nOutput, nRole); }

// Outputs outside 0..7 are ignored. The old role must be hidden before the new one is set, because
// HidePosition finds the button through the role.
void CSpeakerMap::OnSpeakerRoleSet(int nOutput, int nRole) {
  if (nOutput < 0 || nOutput >= 8) return;
  const int nOld = RoleOf(nOutput);
  ReleaseRole(nOld, nOutput);
  HidePosition(nOld);
  SetRoleOfOutput(nOutput, nRole);
  UpdateSpeakerMap(nRole, nOutput == m_services.view.CurrentOutput(), nOutput);
  TakeRole(nRole, 0);
  m_page.RefreshStripRole(nOutput);
  m_services.senders.SendSpeakerRoles(nOutput, 0);
  // Only the current output needs the page reloaded.
  if (nOutput == m_services.view.CurrentOutput()) m_page.ReloadCurrentOutput();
  g_SpeakerGroups.Resolve(nullptr);
  m_services.senders.SetOutputMixDefaults(nOutput, nRole);
  m_page.RedrawGraph(-1);
}

// ---- The map as a whole.

void CSpeakerMap::SetLockButton(bool bToggled) {
  if (auto* b = qobject_cast<CBitButton*>(m_page.PageControl(kLockButton))) b->SetToggled(bToggled);
}

void CSpeakerMap::SetLinkButton(bool bToggled) {
  if (auto* b = qobject_cast<CBitButton*>(m_page.PageControl(kLinkButton))) b->SetToggled(bToggled);
}

void CSpeakerMap::UnlockAfterReset() {
  if (OutputMapLocked()) SetOutputMapLocked(false, m_services.events);
}

// Cancelling changes nothing. Otherwise every output gets its default role, or 0 when emptying,
// together with its speaker type and mix defaults. ClearSpeakerMap runs first so that the old
// buttons are hidden.
void CSpeakerMap::OnResetOutputMap() {
  const lumora::RemapChoice choice = m_services.prompts.AskRemap(window());
  if (choice == lumora::RemapChoice::kNothing) return;
  const bool bDefault = choice == lumora::RemapChoice::kDefaultMap;
  ClearSpeakerMap();
  for (int n = 0; n < 8; ++n) {
    const int nRole = bDefault ? DefaultOutputRole(n) : 0;
    SetRoleOfOutput(n, nRole);
    UpdateSpeakerMap(nRole, n == m_services.view.CurrentOutput(), n);
    TakeRole(nRole, 0);
    m_page.RefreshStripRole(n);
    Data().GetOutput(n)->SetSpeakerType(static_cast<std::uint8_t>(nRole));
    m_services.senders.SetOutputMixDefaults(n, nRole);
  }
  // Only a default map can hold subwoofer roles, so only then are the sub field and the subwoofer
  // strips' levels refreshed.
  if (bDefault) {
    ShowSubLevel();
    for (int n = 0; n < 8; ++n)
      if (IsSubRole(RoleOf(n))) m_page.ShowStripLevel(n);
  }
  // Only the current output gets its high- and low-pass off flags set to 0.
  CKTV_OutData* cur = Data().GetOutput(m_services.view.CurrentOutput());
  cur->SetHighPassOff(0);
  cur->SetLowPassOff(0);
  g_SpeakerGroups.Resolve(nullptr);
  m_page.ReloadCurrentOutput();
  m_services.senders.SendSpeakerRoles(0, 1);
  // A reset or load always leaves the map unlocked.
  UnlockAfterReset();
}

void CSpeakerMap::OnLoadOutputMap() {
  // A refused or cancelled file changes nothing.
  if (!m_services.host.LoadOutputMapFile()) return;
  ClearSpeakerMap();
  // The file's roles are resolved as a device read resolves them: a byte that is no role
  // becomes none, and a role an earlier output holds is not taken twice.
  std::array<std::uint8_t, 8> roles{};
  for (int n = 0; n < 8; ++n)
    roles[static_cast<std::size_t>(n)] =
        static_cast<std::uint8_t>(lumora::model::ReadSpeakerRole(n));
  AdoptOutputRoles(roles.data());
  for (int n = 0; n < 8; ++n) {
    const int nRole = roles[static_cast<std::size_t>(n)];
    SetRoleOfOutput(n, nRole);
    UpdateSpeakerMap(nRole, n == m_services.view.CurrentOutput(), n);
    TakeRole(nRole, 0);
    m_page.RefreshStripRole(n);
    CKTV_OutData* out = Data().GetOutput(n);
    out->SetSpeakerType(static_cast<std::uint8_t>(nRole));
    // Each output's role is stored together with its 8-byte crossover record taken from
    // g_OutMapXover.
    std::uint8_t rec[8];
    g_OutMapXover[n].ToItem(rec);
    out->SetSpeakerTypeAndCrossover(static_cast<std::uint8_t>(nRole), rec);
  }
  g_SpeakerGroups.Resolve(nullptr);
  m_page.ReloadCurrentOutput();
  m_services.senders.SendSpeakerRoles(0, 1);
  UnlockAfterReset();
}

void CSpeakerMap::OnSaveOutputMap() { m_services.host.SaveOutputMapFile(); }

// Locking is refused, with a message, while no output has a role. Any other change asks first, and
// No leaves the state as it is.
void CSpeakerMap::OnLockOutputMap() {
  const bool bCn = g_bChineseUi;
  const int nCaption = bCn ? CMessageBox::kCaptionPromptCn : CMessageBox::kCaptionPromptEn;
  if (!OutputMapLocked() && !AnyOutputHasRole()) {
    m_services.prompts.MessageBox(
        UiText("所有输出配置为空，输出配置不能锁定。",
               "All output map is empty, the output map could not be locked."),
        CMessageBox::kOk, nCaption);
    return;
  }
  const QString strAsk = OutputMapLocked()
                             ? UiText("是否解锁输出配置?", "Whether unlocked output map?")
                             : UiText("是否锁定输出配置?", "Whether locking output map?");
  if (m_services.prompts.MessageBox(strAsk, CMessageBox::kYesNo, nCaption) == CMessageBox::kIdNo)
    return;
  SetOutputMapLocked(!OutputMapLocked(), m_services.events);
}

// Returns false when the current output already has a role or no output has one. Otherwise it
// selects the lowest-numbered output with a role: with output 0 role-less and outputs 3 and 5
// holding roles, output 3 becomes current and true is returned.
bool CSpeakerMap::ShowFirstRoleOutput() {
  if (RoleOf(m_services.view.CurrentOutput()) != 0) return false;
  for (int n = 0; n < 8; ++n)
    if (RoleOf(n) != 0) {
      SetPositionLit(RoleOf(m_services.view.CurrentOutput()), false);
      m_services.view.SelectOutput(n);
      SetPositionLit(RoleOf(n), true);
      return true;
    }
  return false;
}

// Strips are enabled exactly when the map is unlocked. Unlocking drops the output links and
// redraws the buttons. Locking moves the selection onto an output that has a role and reloads only
// if the selection changed.
void CSpeakerMap::ApplyMapLock() {
  for (int n = 0; n < 8; ++n) m_page.EnableStrip(n, !OutputMapLocked());
  if (!OutputMapLocked()) {
    m_services.host.ClearOutputLinks();
    // The buttons show the roles again, whatever showed while locked.
    RefreshSpeakerPositions();
    return;
  }
  if (ShowFirstRoleOutput()) m_page.ReloadCurrentOutput();
}

// A lock with no roles left removes itself. The return value says whether the selection moved, so
// the caller knows whether to reload.
bool CSpeakerMap::FollowRolesUnderLock() {
  if (!OutputMapLocked()) return false;
  if (!AnyOutputHasRole()) {
    SetOutputMapLocked(false, m_services.events);
    return false;
  }
  // A strip's locked state depends on its role: an output without one takes no edit.
  for (int n = 0; n < 8; ++n) m_page.EnableStrip(n, false);
  return ShowFirstRoleOutput();
}

void CSpeakerMap::ValidateMapLock() {
  if (FollowRolesUnderLock()) m_page.ReloadCurrentOutput();
}

// Turning the link off also unlocks the map and clears the links. Turning it on needs at least one
// pair and an accepted dialog. Linking locks the map, and the link is marked on even when applying
// the ordered pairs fails.
void CSpeakerMap::OnLinkLeftRight() {
  if (LeftRightLinkOn()) {
    SetLinkButton(false);
    SetLeftRightLinkOn(false);
    SetOutputMapLocked(false, m_services.events);
    m_services.host.ClearOutputLinks();
    return;
  }
  if (!BuildLinkPairs()) {
    m_services.prompts.MessageBox(
        UiText("没有左右通道可以联调!", "No link L&R output !"), CMessageBox::kOk,
        g_bChineseUi ? CMessageBox::kCaptionPromptCn : CMessageBox::kCaptionPromptEn);
    return;
  }
  CAll_Link_Dlg dlg(window());
  if (m_services.prompts.RunModal(dlg) != QDialog::Accepted) return;
  if (!OutputMapLocked()) SetOutputMapLocked(true, m_services.events);
  if (BuildOrderedLinkPairs() && m_services.host.ApplyLinkPairs(dlg.m_nDirection))
    m_page.ReloadCurrentOutput();
  SetLeftRightLinkOn(true);
  SetLinkButton(true);
  LightLinkedOutputs(m_services.view.CurrentOutput());
}

void CSpeakerMap::ShowLinkBadges(bool bShow) {
  for (QLabel* l : m_badges) l->setVisible(bShow);
}

void CSpeakerMap::LightLinkedOutputs(int nOutput) { ShowLinkedOutputs(nOutput, true); }

void CSpeakerMap::RefreshLinkedOutputs(int nOutput) { ShowLinkedOutputs(nOutput, false); }

// A lone output only hides the badges when lighting. Otherwise every partner's strip and car place
// are set together, and the graph is redrawn.
void CSpeakerMap::ShowLinkedOutputs(int nOutput, bool bLit) {
  const std::vector<int> partners = lumora::model::LinkedOutputs(nOutput);
  if (partners.empty()) {
    // An output alone: no badge, whatever a group undone elsewhere (a device read) left shown.
    if (bLit) ShowLinkBadges(false);
    return;
  }
  // Strip, car position and badges together: whoever selects an output, all three follow.
  for (int n : partners) {
    m_page.SetStripSelected(n, bLit);
    SetPositionLit(RoleOf(n), bLit);
  }
  ShowLinkBadges(bLit);
  m_page.RedrawGraph(-1);
}

// Only the buttons and strip roles are refreshed here. The roles themselves come from the preset
// image through the model, so no TakeRole or SetRoleOfOutput call is made.
void CSpeakerMap::LoadSpeakerRoles() {
  ClearSpeakerMap();
  // The roles the preset image's outputs carry, taken over by the model.
  const std::array<std::uint8_t, 8> roles = lumora::model::TakePresetRoles(&Data());
  for (int n = 0; n < 8; ++n) {
    UpdateSpeakerMap(roles[static_cast<std::size_t>(n)], n == m_services.view.CurrentOutput(), n);
    m_page.RefreshStripRole(n);
  }
  // The page reloads with the rest of the change (the reset announces the whole image).
}

// The button's index is the output it stands for, and an index outside 0..7 is ignored. Button
// 4623, when lit, and the lit button of the current output are both no-ops. Otherwise the old
// output and its partners are unlit before the new one is selected and lit.
void CSpeakerMap::OnPositionButton(int nButton) {
  CBtnPng* b = PositionButton(nButton);
  if (!b) return;
  const int n = b->GetIndex();
  if (n < 0 || n >= 8) return;
  if (nButton == 4623 && b->IsToggled()) return;
  if (b->IsToggled() && n == m_services.view.CurrentOutput()) {
    return;
  }
  SetPositionLit(RoleOf(m_services.view.CurrentOutput()), false);
  RefreshLinkedOutputs(m_services.view.CurrentOutput());
  m_services.view.SelectOutput(n);
  b->SetToggled(true);
  // The reload lights the new output's link partners.
  m_page.ReloadCurrentOutput();
  update();
}

// ---- Subwoofer level.

int CSpeakerMap::GetLowestSubLevel() const {
  int nLowest = -1;
  for (int n = 0; n < 8; ++n) {
    if (!IsSubRole(RoleOf(n))) continue;
    const int nLevel = Data().GetOutput(n)->GetLevel();
    if (nLowest < 0 || nLevel < nLowest) nLowest = nLevel;
  }
  return nLowest;
}

bool CSpeakerMap::SubToggleOn() const { return m_pSubToggle->IsToggled(); }

void CSpeakerMap::OnSubwooferToggle() {
  // bOn is the state the toggle is about to enter. While it is on, the master controls hide and
  // the subwoofer controls show; when it is off, the reverse.
  const bool bOn = !m_pSubToggle->IsToggled();
  for (int nId : {kMasterSlider, kMasterEdit, kMasterSpin})
    if (QWidget* w = m_page.PageControl(nId)) w->setVisible(!bOn);
  m_pSubSlider->setVisible(bOn);
  m_sub.edit->setVisible(bOn);
  m_sub.spin->setVisible(bOn);
  // The level is filled in before the toggle changes state, so the field never shows a stale
  // value.
  if (bOn) ShowSubLevel();
  m_pSubToggle->SetToggled(bOn);
}

// No subwoofer output means -1, which is shown as kSubLevelNone.
int CSpeakerMap::SubLevelShown() const {
  const int nLowest = GetLowestSubLevel();
  return nLowest < 0 ? kSubLevelNone : nLowest;
}

void CSpeakerMap::ShowSubLevel() {
  const int nLevel = SubLevelShown();
  // The flag makes OnSubLevel ignore any notice raised by setting the fader and spin here, so
  // showing a level never writes it back.
  m_bShowingSub = true;
  m_pSubSlider->SetValue(nLevel);
  m_sub.spin->SetPos(nLevel);
  m_bShowingSub = false;
}

// With subwoofers at 380 and 420, 380 is shown. Moving the fader to 400 sets both outputs to 400,
// while a notice that reports 380 changes nothing.
void CSpeakerMap::OnSubLevel(int nLevel) {
  if (m_bShowingSub) return;
  nLevel = std::clamp(nLevel, 0, kSubLevelNone);
  // The field and fader show the lowest subwoofer level: a notice that leaves it there (a click
  // into the field, a fader let go where it was) must not give every subwoofer that level.
  if (nLevel == SubLevelShown()) return;
  if (m_sub.spin->GetPos() != nLevel) m_sub.spin->SetPos(nLevel);
  if (m_pSubSlider->GetValue() != nLevel) m_pSubSlider->SetValue(nLevel);
  // Every subwoofer output gets the same absolute level, whatever it had.
  for (int n = 0; n < 8; ++n) {
    if (!IsSubRole(RoleOf(n))) continue;
    Data().GetOutput(n)->SetLevel(static_cast<short>(nLevel));
    m_page.ShowStripLevel(n);
  }
}

// ---- Keyboard.

lumora::panels::NavContext CSpeakerMap::NavContextNow() const {
  lumora::panels::NavContext ctx;
  ctx.nOutput = m_services.view.CurrentOutput();
  ctx.bSubToggleOn = SubToggleOn();
  ctx.nFocusStrip = m_page.FocusStrip();
  ctx.visible = [this](int nId) {
    QWidget* w = m_page.PageControl(nId);
    return w && !w->isHidden();
  };
  ctx.stripEnabled = [this](int n) { return m_page.StripEnabled(n); };
  return ctx;
}

void CSpeakerMap::FocusNavTarget(const lumora::panels::NavMove& m) {
  // A target id of 0 means no move.
  if (m.nId == 0) return;
  QWidget* w = nullptr;
  // The higher range is checked first. Ids from kNavStripDelay up pick a strip's delay edit by
  // offset, and ids from kNavStripLevel up pick a level edit; this order assumes kNavStripDelay
  // lies above kNavStripLevel.
  if (m.nId >= lumora::panels::kNavStripDelay)
    w = m_page.StripDelayEdit(m.nId - lumora::panels::kNavStripDelay);
  else if (m.nId >= lumora::panels::kNavStripLevel)
    w = m_page.StripLevelEdit(m.nId - lumora::panels::kNavStripLevel);
  else
    w = m_page.PageControl(m.nId);
  if (m.bClearBand) m_page.ClearBandHighlight();
  if (m.nBand >= 0) m_page.HighlightBand(m.nBand);
  if (w) w->setFocus();
}

void CSpeakerMap::MovePointerOffGraph() {
  const QRect rc = m_page.GraphScreenRect();
  // rc.bottom() + 1 is the first row below the graph, so the pointer lands just outside it at its
  // left edge.
  if (rc.contains(m_pPointer->Pos())) m_pPointer->MoveTo(QPoint(rc.left(), rc.bottom() + 1));
}

void CSpeakerMap::OnCtrlNavKey(int nId, int nKey) {
  if (nKey == VK_LEFT)
    FocusNavTarget(lumora::panels::NavLeft(nId, NavContextNow()));
  else if (nKey == VK_RIGHT)
    FocusNavTarget(lumora::panels::NavRight(nId, NavContextNow()));
  // The pointer leaves the graph after every navigation key, including keys that are neither left
  // nor right.
  MovePointerOffGraph();
}

void CSpeakerMap::OnEditEnterKey(int nId) {
  FocusNavTarget(lumora::panels::NavEnter(nId, NavContextNow()));
}

void CSpeakerMap::EnsureEditFocus() {
  // Focus already in a numeric field is left where it is. Otherwise control 5200 gets focus, and
  // band 0 is highlighted in either case.
  if (qobject_cast<CNumEdit*>(QApplication::focusWidget())) return;
  // The car's delay fields never show on this page: the first band's frequency takes it.
  if (QWidget* w = m_page.PageControl(5200)) w->setFocus();
  m_page.HighlightBand(0);
}

// The mode argument is not used. Any change drops the L/R link and output links, lays the curves
// out again and reloads.
void CSpeakerMap::SetEqMode(bool) {
  SetLinkButton(false);
  SetLeftRightLinkOn(false);
  m_services.host.ClearOutputLinks();
  m_page.LayoutGraphCurves();
  m_page.ReloadCurrentOutput();
}

void CSpeakerMap::SetPointerSeam(std::unique_ptr<lumora::panels::PointerSeam> pSeam) {
  // The previous seam is destroyed by the unique_ptr.
  m_pPointer = std::move(pSeam);
}

void CSpeakerMap::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Only the car is painted here; the position buttons and badges are child widgets and paint
  // themselves.
  lumora::panels::PaintCarTopView(p, QRectF(18, 4, 146, 160));
}
