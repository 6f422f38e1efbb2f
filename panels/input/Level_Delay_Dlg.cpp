/*
 * Lays out and drives a level-and-delay page: a master fader, six input-source faders with select
 * keys, eight output columns (level, on, phase, role label, lamps), and a car map of delay fields
 * with position and group-link buttons. Each fader is paired with a numeric edit and spin; a
 * change from either side is written to the model and mirrored to the other side, while m_bLoading
 * stops writes whenever the page sets positions itself. The constructor builds the controls and
 * subscribes to model events. Most events only ask for a reload, which OnModelEventsDone carries
 * out once per batch. During a reload each output binds the delay field of its role, recorded both
 * in m_bindings and in the spin's index. The selected output, m_nCurOutput, lights the position
 * buttons of that output and its link group.
 */
#include "panels/input/Level_Delay_Dlg.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/BtnPng.h"
#include "controls/ControlIds.h"
#include "controls/DrawText.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SLamp.h"
#include "controls/SharedResources.h"
#include "controls/Skin.h"
#include "controls/VirtualKey.h"
#include "controls/core/NumValue.h"
#include "controls/core/SkinCatalog.h"
#include "controls/dialogs/DialogUnits.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "model/SpeakerGroups.h"
#include "model/SpeakerRoles.h"
#include "model/SystemValues.h"
#include "panels/CarDelayFields.h"
#include "panels/CarMap.h"
#include "panels/CarPicture.h"
#include "panels/PageDialog.h"

using lumora::dialogs::DluRect;
using lumora::dialogs::kArial8;
using lumora::model::SystemValue;
using lumora::panels::CarGroup;
using lumora::panels::kDelayFields;

namespace {

constexpr int kPageW = 1248, kPageH = 652;
// Ids of repeated controls run consecutively from their base, e.g. source i's slider is
// kSourceSlider + i, and the slider handlers get the index back by subtracting the base.
constexpr int kMasterEdit = 2568, kMasterSpin = 2569, kMasterSlider = 2570, kMasterOn = 2755;
constexpr int kSourceEdit = 3000, kSourceSpin = 3010, kSourceSlider = 3020, kSourceButton = 4460;
constexpr int kOutEdit = 3030, kOutSpin = 3040, kOutSlider = 3050, kOutOn = 3060, kOutPhase = 3070;
constexpr int kRoleLabel = 2696, kRolePlate = 2791, kLampRow = 4800, kLinkPicture = 2771;
constexpr int kUnitMs = 2683;
// The master fields use a dB value kind; source gains and output levels share a plain level kind.
constexpr NumKind kKindMaster = NumKind::kLevelDb, kKindLevel = NumKind::kLevel;
// Slider and spin ranges: 0..kLevelMax for sources and outputs, 0..kMasterMax for the master.
constexpr int kLevelMax = 600, kMasterMax = 66;
// Left edges, in dialog units, of the eight output columns; every control of a column is kColumnW
// wide. The channel captions in paintEvent use the same x.
constexpr int kOutputX[8] = {322, 384, 447, 510, 572, 635, 697, 760};
constexpr int kColumnW = 40;

// The delay fields (dialog units) and the position buttons beside them. The three subwoofer
// fields are narrower, so that all three fit side by side when the map has every subwoofer.
constexpr QRect kDelayRect[kDelayFields] = {
    {22, 193, 44, 10},  {22, 215, 44, 10},  {22, 236, 44, 10},  {230, 193, 44, 10},
    {230, 215, 44, 10}, {230, 236, 44, 10}, {127, 150, 44, 10}, {127, 211, 44, 10},
    {22, 267, 44, 10},  {22, 289, 44, 10},  {230, 267, 44, 10}, {230, 289, 44, 10},
    {92, 347, 34, 10},  {164, 347, 34, 10}, {128, 347, 34, 10},
};
// Position buttons 6040..6063 in order (roles 1..24 on the car).
constexpr QRect kPositionRect[24] = {
    {69, 193, 10, 10},  {69, 215, 10, 10},  {69, 236, 10, 10},  {69, 215, 10, 10},
    {69, 215, 10, 10},  {69, 215, 10, 10},  {212, 193, 10, 10}, {212, 215, 10, 10},
    {212, 236, 10, 10}, {212, 215, 10, 10}, {212, 215, 10, 10}, {212, 215, 10, 10},
    {138, 174, 10, 10}, {138, 194, 10, 10}, {138, 194, 10, 10}, {69, 267, 10, 10},
    {69, 289, 10, 10},  {69, 289, 10, 10},  {212, 267, 10, 10}, {212, 289, 10, 10},
    {212, 289, 10, 10}, {104, 327, 10, 13}, {174, 327, 10, 13}, {139, 327, 10, 13},
};
// Images of the position buttons 6040..6063 (normal; hover and down follow).
constexpr int kPositionPng[24] = {7100, 7103, 7106, 7103, 7103, 7103, 7110, 7113,
                                  7116, 7113, 7113, 7113, 7120, 7123, 7123, 7100,
                                  7106, 7106, 7110, 7116, 7116, 585,  588,  582};
// Speaker-group links 6800..6811: places and first of six images.
// A front side's link stands between the tweeter and midrange rows or between the midrange and
// woofer rows; the four buttons of a side share the two places in id order.
constexpr QRect kLinkRect[12] = {
    {85, 199, 10, 10},  {85, 199, 10, 10},  {85, 221, 10, 10},  {85, 221, 10, 10},
    {199, 199, 10, 10}, {199, 199, 10, 10}, {199, 221, 10, 10}, {199, 221, 10, 10},
    {85, 273, 10, 10},  {199, 273, 10, 10}, {159, 181, 10, 10}, {123, 317, 10, 13},
};
// Each link button loads n, n+1 and n+2 as its unchecked looks and n+3..n+5 as its checked looks
// (BuildDelayArea).
constexpr int kLinkPng[12] = {7340, 7400, 7390, 7410, 7350, 7430,
                              7420, 7440, 7360, 7370, 7330, 7380};

// The car under the position buttons, and the frames and captions of the background.
constexpr QRect kCarRect{82, 140, 126, 200};
// A rounded frame drawn by paintEvent, with its caption taken from pszEn or pszCn by the UI
// language.
struct Frame {
  QRect rc;
  const char* pszEn;
  const char* pszCn;
};
// Frame rectangles are in dialog units, like every layout rectangle in this file, and are
// converted through Dlu when drawn.
constexpr Frame kFrames[] = {
    {{205, 2, 90, 120}, "MASTER", "总音量"},
    {{325, 2, 490, 120}, "INPUT", "输入"},
    {{5, 126, 290, 236}, "SET OUTPUT DELAY", "设置输出延时"},
    {{300, 126, 515, 236}, "OUTPUT", "输出"},
};

// The page colour also fills each caption's box, which hides the frame line behind the caption
// text.
const QColor kPageColour(27, 34, 50);
const QColor kFrameColour(70, 84, 111);
const QColor kCaptionColour(200, 200, 206);

// Converts a dialog-unit rectangle to pixels using Arial 8 metrics.
QRect Dlu(const QRect& r) { return DluRect(r.x(), r.y(), r.width(), r.height(), kArial8); }

// Fixed size rather than a layout, so the control keeps exactly its converted rectangle.
void Place(QWidget* w, const QRect& rcDlu) {
  const QRect rc = Dlu(rcDlu);
  w->setFixedSize(rc.size());
  w->move(rc.topLeft());
}

// A fader as wide as its track picture, centred in its column, the thumb over the groove. A
// fader shorter than its picture shows the picture's top; the thumb travels only over that part.
constexpr int kThumbW = 28;
// Worked case: for a track picture 40 px wide and the 28 px thumb, the side margins are (40 - 28)
// / 2 = 6. If the picture is 200 px tall and the fader only 150 px, 50 px are added to nBottom, so
// the thumb stops where the visible part of the track ends.
void PlaceFader(CBitmapSlider* s, const QRect& rcDlu, int nTrackId, int nTop, int nBottom) {
  const QRect rc = Dlu(rcDlu);
  const QSize track = CSkin::Pixmap(nTrackId).size();
  s->setFixedSize(track.width(), rc.height());
  s->move(rc.center().x() - track.width() / 2, rc.top());
  s->SetMargins((track.width() - kThumbW) / 2, nTop, 1,
                nBottom + std::max(0, track.height() - rc.height()));
}

// Every language choice on the page, for text and for image ids, goes through this global flag.
bool Chinese() { return g_bChineseUi; }

// A role name stands right of the label's tag (x 6 to 10 of 60). The Chinese names stay at 9
// pixels to be read; the English ones need 8, and more room, to fit "R-Subwoofer".
const QFont& RoleLabelFont(bool bChinese) {
  // Copies the shared Arial 12 font and changes only its pixel size.
  static const auto make = [](int nPixels) {
    QFont f = g_fontArial12;
    f.setPixelSize(nPixels);
    return f;
  };
  // Function statics, built once. Returning them by reference keeps the pointer valid that
  // SetDisabledFont receives in BuildControls and ApplyLanguage.
  static const QFont en = make(8), cn = make(9);
  return bChinese ? cn : en;
}
// Horizontal text offset for the role label: 8 px for Chinese, 12 px for English.
int RoleLabelOffsetX(bool bChinese) { return bChinese ? 8 : 12; }

// The delay fields' kind for a unit (1 ms, 2 cm, 3 inch).
NumKind DelayKind(int nUnit) {
  // Any unit other than 2 or 3, including 0 or an unknown value, falls back to milliseconds.
  return nUnit == 2 ? NumKind::kDelayCm : nUnit == 3 ? NumKind::kDelayInch : NumKind::kDelayMs;
}

// ---- Pictures of the page's own keys.
using enum SkinLook;
// Short names used by the key lambda in LevelPageSkins: every entry is a bitmap of this page's
// group.
constexpr SkinKind B = SkinKind::Bitmap;
constexpr const char* kGroup = "Level and delay page";

// The unit keys are 16 px tall: the shared key's caption (under half the height) leaves a
// Chinese unit too small to read, so theirs fills the key but for a pixel or two above and below.
enum : int { kShapeUnitKey = 380 };
// Draws the shared key background, then the caption at the key height less 5 px (11 px on a 16 px
// key).
void PaintUnitKey(QPainter& p, const QRect& r, const SkinEntry& e, bool bChinese) {
  skinpaint::Key(p, r, e.look);
  skinpaint::Caption(p, r, e, bChinese, r.height() - 5);
}
// Registration at static initialisation makes entries whose shape is kShapeUnitKey draw through
// PaintUnitKey.
const CSkinShapeRegistrar kUnitKeyShape(kShapeUnitKey, PaintUnitKey);

// Builds this page's skin table. Ids are laid out in blocks so code elsewhere can compute them:
// within a block, a look is 10 ids above the previous look, and the Chinese block sits 40 above
// the English one (sources) or 10 above it (master and units).
std::vector<SkinEntry> LevelPageSkins() {
  std::vector<SkinEntry> v;
  const auto key = [&v](int nId, int w, int h, SkinLook look, SkinLang lang, const char* en,
                        const char* cn, int nShape = kShapeButton) {
    v.push_back({nId, B, w, h, nShape, look, lang, en, cn, kGroup});
  };
  const char* const sourcesEn[6] = {"S/PDIF", "Hi.Level", "Phone", "AUX1", "AUX2", "AUX3"};
  const char* const sourcesCn[6] = {"数字", "高电平", "蓝牙", "AUX1", "AUX2", "AUX3"};
  for (int i = 0; i < 6; ++i) {
    const int w = 70;
    // English source keys use 4810..4849 and Chinese ones 4850..4889. Source i in look L is at
    // base + 10 * L, which SkinSourceButtons relies on.
    key(4810 + i, w, 18, Normal, SkinLang::English, sourcesEn[i], sourcesCn[i]);
    key(4820 + i, w, 18, Hover, SkinLang::English, sourcesEn[i], sourcesCn[i]);
    key(4830 + i, w, 18, Toggled, SkinLang::English, sourcesEn[i], sourcesCn[i]);
    key(4840 + i, w, 18, ToggledDisabled, SkinLang::English, sourcesEn[i], sourcesCn[i]);
    key(4850 + i, w, 18, Normal, SkinLang::Chinese, sourcesEn[i], sourcesCn[i]);
    key(4860 + i, w, 18, Hover, SkinLang::Chinese, sourcesEn[i], sourcesCn[i]);
    key(4870 + i, w, 18, Toggled, SkinLang::Chinese, sourcesEn[i], sourcesCn[i]);
    key(4880 + i, w, 18, ToggledDisabled, SkinLang::Chinese, sourcesEn[i], sourcesCn[i]);
  }
  // Master keys: the three untoggled looks say OFF and the three toggled looks say ON. These are
  // ids 4890..4895 (English) and 4900..4905 (Chinese), which ApplyLanguage passes to SetBitmaps as
  // nOn..nOn + 5.
  const SkinLook looks[6] = {Normal, Hover, Down, Toggled, ToggledHover, ToggledDown};
  for (int k = 0; k < 6; ++k) {
    const char* en = k < 3 ? "OFF" : "ON";
    const char* cn = k < 3 ? "关" : "开";
    key(4890 + k, 82, 18, looks[k], SkinLang::English, en, cn);
    key(4900 + k, 82, 18, looks[k], SkinLang::Chinese, en, cn);
  }
  const char* const unitsEn[3] = {"ms", "cm", "inch"};
  const char* const unitsCn[3] = {"毫秒", "厘米", "英寸"};
  // Three looks per unit, starting at 4320 + 3u, e.g. cm (u = 1) in English is 4323, 4324, 4325.
  // ApplyLanguage uses the third id for every toggled look.
  for (int u = 0; u < 3; ++u)
    for (int k = 0; k < 3; ++k) {
      const SkinLook look = k == 0 ? Normal : k == 1 ? Hover : Toggled;
      key(4320 + 3 * u + k, 70, 16, look, SkinLang::English, unitsEn[u], unitsCn[u], kShapeUnitKey);
      key(4330 + 3 * u + k, 70, 16, look, SkinLang::Chinese, unitsEn[u], unitsCn[u], kShapeUnitKey);
    }
  // Output on/off and phase keys: the strips' skin table draws the pictures both pages share;
  // only the pressed phase looks the strips do not use are drawn here.
  for (int k : {2, 5}) {
    // k = 2 gives the pressed look (4372 / 4382) and k = 5 the toggled pressed look (4375 / 4385).
    // They land at p + 2 and p + 5 of ApplyLanguage's phase bitmaps. Each language's entry carries
    // only its own caption.
    const SkinLook look = k == 2 ? Down : ToggledDown;
    key(4370 + k, 60, 23, look, SkinLang::English, k < 3 ? "0°" : "180°", "");
    key(4380 + k, 60, 23, look, SkinLang::Chinese, "", k < 3 ? "正相" : "反相");
  }
  // Role labels as disabled-look plates: English at 4200 + role, Chinese at 4230 + role.
  // RefreshFromData and ApplyLanguage pick these ids by role index.
  for (int r = 0; r < kRoleTexts; ++r) {
    v.push_back({4200 + r, B, 60, 23, kShapeLabel, Disabled, SkinLang::English, RoleText(r, false),
                 RoleText(r, true), kGroup});
    v.push_back({4230 + r, B, 60, 23, kShapeLabel, Disabled, SkinLang::Chinese, RoleText(r, false),
                 RoleText(r, true), kGroup});
  }
  return v;
}
// Built and registered once at load, before any page is constructed.
const std::vector<SkinEntry> kLevelSkins = LevelPageSkins();
const CSkinTableRegistrar kLevelRegistrar(kLevelSkins);

}  // namespace

// Order matters: both build steps must finish before the reload touches their controls.
// RefreshLinkButtons runs last because SetGroupDelayReadOnly reads m_bindings, which
// RefreshFromData fills.
CLevel_Delay_Dlg::CLevel_Delay_Dlg(const lumora::PageServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_data(services.data) {
  // The picture is 1248 x 652; the page fills the view's page area around it in its colour.
  setMinimumSize(kPageW, kPageH);
  resize(kPageW, kPageH);
  setFocusPolicy(Qt::ClickFocus);
  BuildControls();
  BuildDelayArea();
  m_services.events.Subscribe(this);
  ClearLevelLamps();
  RefreshFromData();
  ApplyLanguage();
  RefreshLinkButtons();
}

// Unsubscribes so the event source no longer calls a destroyed page.
CLevel_Delay_Dlg::~CLevel_Delay_Dlg() { m_services.events.Unsubscribe(this); }

// The edit and spin share rcPair: the spin takes its rightmost 10 px and the edit the rest.
// Ctrl+arrow navigation is deferred with a zero-delay timer, so focus moves only after the edit
// has finished handling its key.
CLevel_Delay_Dlg::Field CLevel_Delay_Dlg::MakeField(int nEditId, int nSpinId, NumKind nKind,
                                                    double dScale, double dOffset, int nLower,
                                                    int nUpper, const QRect& rcPair) {
  Field fd = lumora::panels::MakeNumField(this, nEditId, nSpinId, nKind, dScale, dOffset, QString(),
                                          nLower, nUpper);
  fd.edit->setFont(g_fontArial12);
  // Limits typed text to 6 characters.
  fd.edit->SetLimitText(6);
  const QRect rc = Dlu(rcPair);
  const int nSpinW = 10;
  fd.edit->setGeometry(rc.adjusted(0, 0, -nSpinW, 0));
  fd.spin->setGeometry(rc.right() - nSpinW + 1, rc.top(), nSpinW, rc.height());
  fd.edit->SetArrowSpin(fd.spin);
  // Routes Enter, Tab and Escape in this edit through eventFilter.
  fd.edit->installEventFilter(this);
  connect(fd.edit, &CNumEdit::ctrlNavKey, this, [this](int nId, int nKey) {
    QTimer::singleShot(0, this, [=, this] { OnCtrlNavKey(nId, nKey); });
  });
  return fd;
}

void CLevel_Delay_Dlg::BuildControls() {
  // Master.
  m_master = MakeField(kMasterEdit, kMasterSpin, kKindMaster, 1.0, 60.0, 0, kMasterMax,
                       QRect(228, 91, 58, 10));
  m_pMasterSlider = new CBitmapSlider(this, kMasterSlider);
  m_pMasterSlider->LoadTrackBitmaps(357, 357);
  m_pMasterSlider->LoadThumbBitmaps(358, 282, true);
  m_pMasterSlider->SetRange(0, kMasterMax);
  // Buddies both ways, so moving either one updates the other.
  m_pMasterSlider->SetBuddyEdit(m_master.edit);
  m_master.edit->SetBuddySlider(m_pMasterSlider);
  PlaceFader(m_pMasterSlider, QRect(231, 12, 50, 76), 357, 0, 2);
  m_pMasterOn = new CBitButton(this, kMasterOn);
  Place(m_pMasterOn, QRect(228, 105, 58, 12));
  // The spin and edit handlers both read the value from the spin, not from the edit's text.
  connect(m_master.spin, &CNumSpin::command, this,
          [this](int) { OnMasterValue(m_master.spin->GetPos(), false); });
  connect(m_master.edit, &CNumEdit::command, this,
          [this](int) { OnMasterValue(m_master.spin->GetPos(), false); });
  // A click on the master key flips its mute state through OnMasterMute.
  connect(m_pMasterOn, &CBitButton::command, this, [this](int) { OnMasterMute(); });

  // Sources.
  for (int i = 0; i < 6; ++i) {
    Source& s = m_sources[static_cast<std::size_t>(i)];
    // Source i's column starts 79 dialog units after the previous one, e.g. i = 2 gives x = 348 +
    // 158 = 506.
    s.gain = MakeField(kSourceEdit + i, kSourceSpin + i, kKindLevel, 0.1, 60.0, 0, kLevelMax,
                       QRect(348 + 79 * i, 91, 58, 10));
    s.slider = new CBitmapSlider(this, kSourceSlider + i);
    s.slider->LoadTrackBitmaps(357, 357);
    s.slider->LoadThumbBitmaps(358, 282, true);
    s.slider->SetRange(0, kLevelMax);
    s.slider->SetBuddyEdit(s.gain.edit);
    s.gain.edit->SetBuddySlider(s.slider);
    PlaceFader(s.slider, QRect(352 + 79 * i, 12, 50, 76), 357, 0, 2);
    s.button = new CBitButton(this, kSourceButton + i);
    Place(s.button, QRect(352 + 79 * i, 105, 50, 12));
    // Captures i by value, so each source's handlers work on their own entry.
    const auto level = [this, i](int) {
      OnSourceLevel(i, m_sources[static_cast<std::size_t>(i)].gain.spin->GetPos(), false);
    };
    connect(s.gain.spin, &CNumSpin::command, this, level);
    connect(s.gain.edit, &CNumEdit::command, this, level);
    // Clicking a source key makes that source current (SelectSource).
    connect(s.button, &CBitButton::command, this, [this, i](int) { SelectSource(i); });
  }

  // Output columns.
  for (int i = 0; i < 8; ++i) {
    Column& c = m_columns[static_cast<std::size_t>(i)];
    const int x = kOutputX[i];
    c.level = MakeField(kOutEdit + i, kOutSpin + i, kKindLevel, 0.1, 60.0, 0, kLevelMax,
                        QRect(x, 264, kColumnW, 10));
    c.slider = new CBitmapSlider(this, kOutSlider + i);
    c.slider->LoadTrackBitmaps(539, 539);
    c.slider->LoadThumbBitmaps(538, 282, true);
    c.slider->SetRange(0, kLevelMax);
    c.slider->SetBuddyEdit(c.level.edit);
    c.level.edit->SetBuddySlider(c.slider);
    // The output faders use a taller track picture and 4 px end margins, unlike the 0 / 2 of the
    // input faders.
    PlaceFader(c.slider, QRect(x, 147, kColumnW, 113), 539, 4, 4);
    c.on = new CBitButton(this, kOutOn + i);
    c.on->SetBitmaps(529, 530, 531, 526, 527, 528);
    c.on->SetDisabledBitmaps(4376, 4377);
    // Mouse-move notices let hovering over the on or phase key select its column (see below).
    c.on->EnableMouseMoveNotify(true);
    Place(c.on, QRect(x, 279, kColumnW, 14));
    c.phase = new CBitButton(this, kOutPhase + i);
    c.phase->EnableMouseMoveNotify(true);
    Place(c.phase, QRect(x, 297, kColumnW, 14));
    // The plate is shown instead of the column's controls when the output has no role
    // (ShowRoleColumns). It always shows the role-0 label image.
    c.rolePlate = new CBitButton(this, kRolePlate + i);
    c.rolePlate->SetDisabledBitmaps(4200, 4200);
    c.rolePlate->setEnabled(false);
    Place(c.rolePlate, QRect(x, 315, kColumnW, 14));
    // Disabled so it only draws: its text uses the disabled font, format and offset set below,
    // which ApplyLanguage replaces when the language changes.
    c.roleLabel = new CBitButton(this, kRoleLabel + i);
    c.roleLabel->setEnabled(false);
    c.roleLabel->SetDisabledTextColor(kCaptionColour);
    c.roleLabel->SetDisabledFont(&RoleLabelFont(Chinese()));
    c.roleLabel->SetDisabledTextFormat(DT_CENTER);
    c.roleLabel->SetDisabledTextOffsetX(RoleLabelOffsetX(Chinese()));
    Place(c.roleLabel, QRect(x, 325, kColumnW, 14));
    // The lamp row takes no id in its constructor, so the id is set separately. CalcLayout runs
    // after Place so the lamps are laid out in the final size.
    c.lamps = new CSLamp(this);
    lumora::controls::SetControlId(*c.lamps, kLampRow + i);
    Place(c.lamps, QRect(x, 349, kColumnW, 8));
    c.lamps->CalcLayout();
    const auto level = [this, i](int) {
      OnOutputLevel(i, m_columns[static_cast<std::size_t>(i)].level.spin->GetPos(), false);
    };
    connect(c.level.spin, &CNumSpin::command, this, level);
    connect(c.level.edit, &CNumEdit::command, this, level);
    connect(c.on, &CBitButton::command, this, [this, i](int) { OnOutputMute(i); });
    connect(c.phase, &CBitButton::command, this, [this, i](int) { OnOutputPhase(i); });
    // Hovering over either key selects its column and gives that key the focus.
    for (CBitButton* b : {c.on, c.phase})
      connect(b, &CBitButton::ctrlMouseMove, this, [this, i, b](int, int) {
        SelectOutput(i);
        b->setFocus();
      });
  }

  // Sliders tell the page while they move and when they stop.
  for (CBitmapSlider* s : findChildren<CBitmapSlider*>()) {
    // Runs after every slider above exists, so the master, the six sources and the eight outputs
    // all get these handlers, routed by id range. While the thumb moves, bFromSlider is true, so
    // only the edit side is updated.
    connect(s, &CBitmapSlider::sliderMoving, this, [this](int nId, int) {
      if (nId == kMasterSlider) OnMasterValue(m_pMasterSlider->GetValue(), true);
      if (nId >= kSourceSlider && nId < kSourceSlider + 6)
        OnSourceLevel(nId - kSourceSlider,
                      m_sources[static_cast<std::size_t>(nId - kSourceSlider)].slider->GetValue(),
                      true);
      if (nId >= kOutSlider && nId < kOutSlider + 8)
        OnOutputLevel(nId - kOutSlider,
                      m_columns[static_cast<std::size_t>(nId - kOutSlider)].slider->GetValue(),
                      true);
    });
    // When the thumb stops, OnSliderMoved writes the final value and focuses the buddy edit.
    connect(s, &CBitmapSlider::sliderMoved, this, [this](int nId, int) { OnSliderMoved(nId); });
  }

  // Delay unit.
  for (int u = 0; u < 3; ++u) {
    // Key u selects unit u + 1, matching DelayKind: 1 ms, 2 cm, 3 inch.
    auto* b = new CBitButton(this, kUnitMs + u);
    Place(b, QRect(231, 323 + 12 * u, 50, 9));
    connect(b, &CBitButton::command, this, [this, u](int) { SetDelayUnit(u + 1); });
    m_units[static_cast<std::size_t>(u)] = b;
  }

  // Shown while the left and right outputs are linked.
  auto* pLink = new QWidget(this);
  lumora::controls::SetControlId(*pLink, kLinkPicture);
  // Between the input and output frames: lower, the frame line would run through it.
  Place(pLink, QRect(740, 122, 60, 9));
  // The widget draws nothing itself. Its visibility says whether the left/right link is on, and
  // paintEvent draws the caption inside its geometry. It lets clicks through to what lies beneath.
  pLink->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_pLinkPicture = pLink;
}

// Fields start unbound (spin index -1) until RefreshFromData binds them to outputs. A commit reads
// the owning output from the spin's index and ignores an unbound field.
void CLevel_Delay_Dlg::BuildDelayArea() {
  for (int k = 0; k < kDelayFields; ++k) {
    Field& fd = m_delays[static_cast<std::size_t>(k)];
    fd = lumora::panels::MakeCarDelayField(this, k, m_services.view.DelayUnit());
    const QRect rc = Dlu(kDelayRect[k]);
    fd.edit->setGeometry(rc.adjusted(0, 0, -10, 0));
    // The spin is 10 px wide and ends on the rectangle's right edge; the edit stops 10 px short of
    // that edge.
    fd.spin->setGeometry(rc.right() - 9, rc.top(), 10, rc.height());
    fd.edit->SetArrowSpin(fd.spin);
    fd.edit->installEventFilter(this);
    const auto commit = [this, k](int) {
      const int n = m_delays[static_cast<std::size_t>(k)].spin->GetIndex();
      if (n >= 0) CommitDelay(n);
    };
    connect(fd.spin, &CNumSpin::command, this, commit);
    connect(fd.edit, &CNumEdit::command, this, commit);
    // Arrow steps go to OnSpinDelta, which moves linked delays together.
    connect(fd.spin, &CNumSpin::numSpinStep, this,
            [this](int nId, int nDelta) { OnSpinDelta(nId, nDelta); });
    connect(fd.edit, &CNumEdit::ctrlNavKey, this, [this](int nId, int nKey) {
      QTimer::singleShot(0, this, [=, this] { OnCtrlNavKey(nId, nKey); });
    });
  }
  // Position buttons: n, n+1, n+2 are the normal, hover and down looks, and every checked look
  // reuses the down image.
  for (int j = 0; j < 24; ++j) {
    auto* b = new CBtnPng(this, lumora::panels::kLevelPositionFirst + j);
    const int n = kPositionPng[j];
    b->LoadPngImages(n, n + 1, n + 2);
    b->LoadCheckedPngImages(n + 2, n + 2, n + 2);
    Place(b, kPositionRect[j]);
    const int nId = lumora::panels::kLevelPositionFirst + j;
    connect(b, &CBtnPng::command, this, [this, nId](int) { OnSpeakerPosition(nId); });
    m_positions[static_cast<std::size_t>(j)] = b;
  }
  // Link buttons start hidden; RefreshLinkButtons shows those whose group exists on the current
  // map.
  for (int j = 0; j < 12; ++j) {
    auto* b = new CBtnPng(this, lumora::panels::kGroupLinkFirst + j);
    const int n = kLinkPng[j];
    b->LoadPngImages(n, n + 1, n + 2);
    b->LoadCheckedPngImages(n + 3, n + 4, n + 5);
    Place(b, kLinkRect[j]);
    const int nId = lumora::panels::kGroupLinkFirst + j;
    connect(b, &CBtnPng::command, this, [this, nId](int) { OnGroupLink(nId); });
    b->hide();
    m_links[static_cast<std::size_t>(j)] = b;
  }
}

// ---- Reload.

void CLevel_Delay_Dlg::RefreshFromData() {
  // Counts reloads; only this method changes it.
  ++m_nRefreshes;
  // While set, any level, master or delay handler reached by the SetPos / SetValue calls below
  // returns without writing to the model.
  m_bLoading = true;
  // Master.
  const int nMaster = lumora::model::ReadSystemValue(SystemValue::kSystemMaster);
  m_master.spin->SetPos(nMaster);
  m_pMasterSlider->SetValue(nMaster);
  m_pMasterOn->SetToggled(lumora::model::ReadSystemValue(SystemValue::kMasterOn) != 0);
  // Shows or hides the link placeholder, which paintEvent checks before drawing the link caption.
  m_pLinkPicture->setVisible(LeftRightLinkOn());
  // Sources.
  for (int i = 0; i < 6; ++i) {
    Source& s = m_sources[static_cast<std::size_t>(i)];
    const CMusic_InData* in = m_data.GetMusicInput(i);
    // A source with no input data shows 0.
    const int nGain = in ? in->GetGain() : 0;
    s.gain.spin->SetPos(nGain);
    s.slider->SetValue(nGain);
    // Every source edit and slider is re-enabled on each reload.
    s.gain.edit->setEnabled(true);
    s.slider->Enable(true);
  }
  ShowVariantControls();
  ToggleSourceButtons();
  // Outputs.
  m_nCurOutput = -1;
  for (int i = 0; i < 8; ++i) {
    Column& c = m_columns[static_cast<std::size_t>(i)];
    const CKTV_OutData* out = m_data.GetOutput(i);
    // An output with no data keeps whatever its column showed before.
    if (!out) continue;
    c.level.spin->SetPos(out->GetLevel());
    c.slider->SetValue(out->GetLevel());
    c.on->SetToggled(out->GetOn() != 0);
    c.phase->SetToggled(out->GetPolarity() != 0);
    const int nRole = OutputRole(i);
    c.roleLabel->SetDisabledBitmaps((Chinese() ? 4230 : 4200) + nRole,
                                    (Chinese() ? 4230 : 4200) + nRole);
    c.roleLabel->setText(QString::fromUtf8(RoleText(nRole, Chinese())));
  }
  ShowRoleColumns();
  // The delay area: everything hidden and editable, then each output binds its field in order, so
  // a later output takes a shared field over.
  for (Field& fd : m_delays) {
    fd.edit->hide();
    fd.edit->SetReadOnly(false);
    fd.spin->hide();
    fd.spin->SetIndex(-1);
  }
  for (CBtnPng* b : m_positions) {
    b->hide();
    b->SetToggled(false);
  }
  // Binds in output order 0..7, so when two roles map to the same field, the higher output's index
  // is the one left in the spin.
  for (int i = 0; i < 8; ++i) BindDelayControls(i, OutputRole(i));
  // A field taken over keeps only its last output.
  for (int i = 0; i < 8; ++i) {
    DelayBinding& bd = m_bindings[static_cast<std::size_t>(i)];
    // Example: if outputs 2 and 5 both bind field 7, the spin's index ends as 5, so output 2's
    // binding is cleared. CommitDelay and ShowDelays then skip output 2.
    if (bd.nField >= 0 && m_delays[static_cast<std::size_t>(bd.nField)].spin->GetIndex() != i)
      bd = DelayBinding{};
  }
  // Every bound field shows its output's delay in the unit, whatever the unit was.
  ShowDelayUnit();
  m_bLoading = false;
  update();
}

// Resets this output's binding first, so a role with no delay field leaves it unbound. Only the
// edit is shown; the spin stays hidden, as RefreshFromData left it.
void CLevel_Delay_Dlg::BindDelayControls(int nOutput, int nRole) {
  DelayBinding& bd = m_bindings[static_cast<std::size_t>(nOutput)];
  bd = DelayBinding{};
  const lumora::panels::RolePlace place = lumora::panels::PlaceOfRole(nRole);
  if (place.nDelayField < 0) return;
  Field& fd = m_delays[static_cast<std::size_t>(place.nDelayField)];
  fd.spin->SetIndex(nOutput);
  fd.edit->show();
  bd.nField = place.nDelayField;
  if (place.nLevelButton >= 0) {
    bd.position = m_positions[static_cast<std::size_t>(place.nLevelButton -
                                                       lumora::panels::kLevelPositionFirst)];
    bd.position->show();
  }
}

// Role 0 means the output has no role: its level, on, phase and lamp controls are hidden and the
// blank plate is shown instead of the label.
void CLevel_Delay_Dlg::ShowRoleColumns() {
  for (int i = 0; i < 8; ++i) {
    Column& c = m_columns[static_cast<std::size_t>(i)];
    const bool bRole = OutputRole(i) != 0;
    for (QWidget* w : {static_cast<QWidget*>(c.level.edit), static_cast<QWidget*>(c.level.spin),
                       static_cast<QWidget*>(c.slider), static_cast<QWidget*>(c.on),
                       static_cast<QWidget*>(c.phase), static_cast<QWidget*>(c.lamps)})
      w->setVisible(bRole);
    c.rolePlate->setVisible(!bRole);
    c.roleLabel->setVisible(bRole);
  }
}

// Sources 0..3 are always shown, so only 4 and 5 are checked. Variant 0 shows both, variant 1
// hides index 5, and any higher variant hides both.
void CLevel_Delay_Dlg::ShowVariantControls() {
  const int v = g_nDeviceVariant;
  const bool bShow[6] = {true, true, true, true, v <= 1, v == 0};
  for (int i = 4; i < 6; ++i) {
    Source& s = m_sources[static_cast<std::size_t>(i)];
    for (QWidget* w : {static_cast<QWidget*>(s.slider), static_cast<QWidget*>(s.gain.edit),
                       static_cast<QWidget*>(s.gain.spin), static_cast<QWidget*>(s.button)})
      w->setVisible(bShow[i]);
  }
}

// Re-selects every language-dependent image by switching to the Chinese id block (4900 vs 4890,
// 4230 vs 4200, 4380 vs 4370, 4330 vs 4320) and refreshes each edit's own language state.
void CLevel_Delay_Dlg::ApplyLanguage() {
  const bool bCn = Chinese();
  for (Field* f : {&m_master}) f->edit->ApplyLanguage();
  for (Source& s : m_sources) s.gain.edit->ApplyLanguage();
  for (Column& c : m_columns) c.level.edit->ApplyLanguage();
  for (Field& fd : m_delays) fd.edit->ApplyLanguage();
  SkinSourceButtons();
  const int nOn = bCn ? 4900 : 4890;
  m_pMasterOn->SetBitmaps(nOn, nOn + 1, nOn + 2, nOn + 3, nOn + 4, nOn + 5);
  for (int i = 0; i < 8; ++i) {
    Column& c = m_columns[static_cast<std::size_t>(i)];
    const int nRole = OutputRole(i);
    const int nLabel = (bCn ? 4230 : 4200) + nRole;
    c.roleLabel->SetDisabledBitmaps(nLabel, nLabel);
    c.roleLabel->SetDisabledFont(&RoleLabelFont(bCn));
    c.roleLabel->SetDisabledTextOffsetX(RoleLabelOffsetX(bCn));
    c.roleLabel->setText(QString::fromUtf8(RoleText(nRole, bCn)));
    const int p = bCn ? 4380 : 4370;
    c.phase->SetBitmaps(p, p + 1, p + 2, p + 3, p + 4, p + 5);
    // The phase key's disabled looks are p + 8 and p + 9, outside the ids this page's table draws.
    c.phase->SetDisabledBitmaps(p + 8, p + 9);
  }
  for (int u = 0; u < 3; ++u) {
    const int b = (bCn ? 4330 : 4320) + 3 * u;
    m_units[static_cast<std::size_t>(u)]->SetBitmaps(b, b + 1, b + 2, b + 2, b + 2, b + 2);
  }
  update();
}

// Hides all link buttons, then shows one per group present on the map (flag not negative), toggled
// when the flag is 1. GroupLinkButton chooses which of the buttons sharing a place stands for the
// group. Fields of groups not shown keep the editable state RefreshFromData gave them.
void CLevel_Delay_Dlg::RefreshLinkButtons() {
  for (CBtnPng* b : m_links) b->hide();
  for (CarGroup group : lumora::panels::kCarGroups) {
    const int nFlag = lumora::panels::GroupFlag(g_SpeakerGroups, group);
    if (nFlag < 0) continue;
    const int nButton = lumora::panels::GroupLinkButton(g_SpeakerGroups, group);
    CBtnPng* b = m_links[static_cast<std::size_t>(nButton - lumora::panels::kGroupLinkFirst)];
    b->SetToggled(nFlag == 1);
    b->show();
    SetGroupDelayReadOnly(static_cast<int>(group));
  }
}

void CLevel_Delay_Dlg::ClearLevelLamps() {
  // Called at construction and when the link closes (kLinkClosed).
  for (Column& c : m_columns) c.lamps->ClearLamps();
}

// ---- Events from the model.

void CLevel_Delay_Dlg::OnModelEvent(const lumora::ModelNotice& notice) {
  using lumora::ModelEvent;
  // Reload-type events only ask; OnModelEventsDone takes the request once the batch ends, so
  // several events in one change cause a single reload.
  switch (notice.what) {
    case ModelEvent::kImageLoaded:
    case ModelEvent::kSystemUpdated:
    case ModelEvent::kRolesChanged:
    case ModelEvent::kMapLock:
    case ModelEvent::kMasterVolume:
    case ModelEvent::kOutputLinksCleared:
    case ModelEvent::kInputType:
      // The reload waits for the end of the change: a load's image and map lock reload once.
      m_reload.Ask(true);
      break;
    // The language is applied at once, and values are reloaded at the end of the batch.
    case ModelEvent::kLanguage:
      ApplyLanguage();
      m_reload.Ask(true);
      break;
    case ModelEvent::kLinkClosed:
      ClearLevelLamps();
      break;
    case ModelEvent::kSourceChanged:
      // This page made its own change already.
      if (notice.pSender != this) OnSourceChanged(notice.nValue, notice.nIndex);
      break;
    default:
      break;
  }
}

void CLevel_Delay_Dlg::OnModelEventsDone() {
  // Does nothing unless some event in the batch asked for a reload.
  if (!m_reload.Take()) return;
  RefreshFromData();
  RefreshLinkButtons();
}

// Does a full language, value and link refresh every time the page becomes visible.
void CLevel_Delay_Dlg::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  ApplyLanguage();
  RefreshFromData();
  RefreshLinkButtons();
}

// ---- Master and sources.

void CLevel_Delay_Dlg::OnMasterValue(int v, bool bFromSlider) {
  // Ignored while the page is setting its own controls.
  if (m_bLoading) return;
  // Writes only when the value changes. Moving the volume also unmutes: with the master off,
  // sliding to 40 writes 40, sets kMasterOn to 1 and lights the key.
  if (v != lumora::model::ReadSystemValue(SystemValue::kSystemMaster)) {
    lumora::model::WriteSystemValue(SystemValue::kSystemMaster, v);
    if (lumora::model::ReadSystemValue(SystemValue::kMasterOn) == 0) {
      lumora::model::WriteSystemValue(SystemValue::kMasterOn, 1);
      m_pMasterOn->SetToggled(true);
    }
    // Mirrors the value to the side of the buddy pair that did not produce it.
    if (bFromSlider)
      m_master.spin->SetPos(v);
    else
      m_pMasterSlider->SetValue(v);
    m_services.senders.SetMasterDirty(true);
  }
  // Any master action clears the output selection, even when the value did not change.
  SelectOutput(-1);
}

void CLevel_Delay_Dlg::OnMasterMute() {
  // bOn is true when the master is currently off, so each click flips the state.
  const bool bOn = lumora::model::ReadSystemValue(SystemValue::kMasterOn) == 0;
  lumora::model::WriteSystemValue(SystemValue::kMasterOn, bOn ? 1 : 0);
  m_services.senders.SetMasterDirty(true);
  m_pMasterOn->SetToggled(bOn);
  SelectOutput(-1);
}

// Same pattern as the master, but the gain is written to the input's data; it changes no on state
// and marks nothing dirty.
void CLevel_Delay_Dlg::OnSourceLevel(int i, int v, bool bFromSlider) {
  if (m_bLoading) return;
  CMusic_InData* in = m_data.GetMusicInput(i);
  if (!in) return;
  Source& s = m_sources[static_cast<std::size_t>(i)];
  if (v != in->GetGain()) {
    in->SetGain(v);
    if (bFromSlider)
      s.gain.spin->SetPos(v);
    else
      s.slider->SetValue(v);
  }
  SelectOutput(-1);
}

// For source i, b is its normal look, b + 10 hover and b + 20 down. The toggled looks use b + 20,
// or b + 30 (the disabled-toggled look) while the system flag is set. Example: English source 2
// with the flag clear uses 4812, 4822, 4832 and 4832 for all toggled looks.
void CLevel_Delay_Dlg::SkinSourceButtons() {
  const bool bFlag = lumora::model::ReadSystemValue(SystemValue::kSystemFlag) != 0;
  for (int i = 0; i < 6; ++i) {
    const int b = Chinese() ? 4850 + i : 4810 + i;
    const int t = bFlag ? b + 30 : b + 20;
    m_sources[static_cast<std::size_t>(i)].button->SetBitmaps(b, b + 10, b + 20, t, t, t);
  }
}

void CLevel_Delay_Dlg::ToggleSourceButtons() {
  // Lights only the current input's key; if the current input is outside 0..5, none is lit.
  for (int i = 0; i < 6; ++i)
    m_sources[static_cast<std::size_t>(i)].button->SetToggled(i == m_services.view.CurrentInput());
}

// Posts the change with the old input and flag before anything changes, even when the same source
// is clicked again. Any set flag is then cleared, and the source is switched and written only if
// it differs.
void CLevel_Delay_Dlg::SelectSource(int nSource) {
  const int nFlag = lumora::model::ReadSystemValue(SystemValue::kSystemFlag);
  m_services.host.PostSourceChanged(m_services.view.CurrentInput(), nFlag, this);
  if (nFlag != 0) {
    m_services.senders.SetSystemValue(SystemValue::kSystemFlag, 0);
    SkinSourceButtons();
  }
  if (nSource != m_services.view.CurrentInput()) {
    m_services.view.SelectInput(nSource);
    ToggleSourceButtons();
    // The input page applies the new source's row when it hears of the change.
    m_services.senders.SetSystemValue(SystemValue::kActiveSource, nSource);
  }
  SelectOutput(-1);
}

void CLevel_Delay_Dlg::OnSourceChanged(int nFlag, int nSource) {
  // Each check redraws only the part that differs: the key images when the flag changed, the
  // toggled key when the source changed.
  if (nFlag != lumora::model::ReadSystemValue(SystemValue::kSystemFlag)) SkinSourceButtons();
  if (nSource != m_services.view.CurrentInput()) ToggleSourceButtons();
}

// ---- Outputs.

void CLevel_Delay_Dlg::OnOutputLevel(int i, int v, bool bFromSlider) {
  // Ignored while loading or when the output has no data.
  if (m_bLoading) return;
  CKTV_OutData* out = m_data.GetOutput(i);
  if (!out) return;
  Column& c = m_columns[static_cast<std::size_t>(i)];
  if (v != out->GetLevel()) {
    out->SetLevel(static_cast<short>(v));
    if (bFromSlider)
      c.level.spin->SetPos(v);
    else
      c.slider->SetValue(v);
    // As with the master, raising the level of a muted output turns it on.
    if (out->GetOn() == 0) {
      out->SetOn(1);
      c.on->SetToggled(true);
    }
  }
  // Then refreshes the displays of outputs linked to this one and selects this column, unless it
  // is already selected.
  ShowLinkedLevels(i);
  SelectOutputIfNew(i);
}

// Reads each linked output's level from the model and shows it with m_bLoading set, so the buddy
// handlers do not write it back. It also lights that output's position button.
void CLevel_Delay_Dlg::ShowLinkedLevels(int nOutput) {
  for (int n = 0; n < 8; ++n) {
    if (n == nOutput || !InSameLinkGroup(n, nOutput)) continue;
    Column& c = m_columns[static_cast<std::size_t>(n)];
    const int nLevel = m_data.GetOutput(n)->GetLevel();
    m_bLoading = true;
    c.level.spin->SetPos(nLevel);
    c.slider->SetValue(nLevel);
    m_bLoading = false;
    if (CBtnPng* b = PositionOf(n)) b->SetToggled(true);
  }
}

void CLevel_Delay_Dlg::OnOutputMute(int i) {
  Column& c = m_columns[static_cast<std::size_t>(i)];
  CKTV_OutData* out = m_data.GetOutput(i);
  // bOn is true when the output is currently off, so each click flips it. The column is selected
  // afterwards.
  const bool bOn = out->GetOn() == 0;
  out->SetOn(bOn ? 1 : 0);
  c.on->SetToggled(bOn);
  SelectOutput(i);
}

void CLevel_Delay_Dlg::OnOutputPhase(int i) {
  Column& c = m_columns[static_cast<std::size_t>(i)];
  CKTV_OutData* out = m_data.GetOutput(i);
  // Flips the polarity between 0 and 1 and lights the key when inverted.
  const bool bInverted = out->GetPolarity() == 0;
  out->SetPolarity(bInverted ? 1 : 0);
  c.phase->SetToggled(bInverted);
  SelectOutput(i);
}

// ---- Delays.

void CLevel_Delay_Dlg::CommitDelay(int nOutput) {
  // Rejects unbound outputs and out-of-range indexes. The value is the bound field's spin
  // position, and it is stored only if it differs from the output's delay.
  if (m_bLoading || nOutput < 0 || nOutput >= 8) return;
  const DelayBinding& bd = m_bindings[static_cast<std::size_t>(nOutput)];
  if (bd.nField < 0) return;
  CKTV_OutData* out = m_data.GetOutput(nOutput);
  const int v = m_delays[static_cast<std::size_t>(bd.nField)].spin->GetPos();
  if (v != out->GetDelay()) out->SetDelay(static_cast<short>(v));
  SelectOutput(nOutput);
}

void CLevel_Delay_Dlg::OnSpinDelta(int nSpinId, int nDelta) {
  // The spin id gives the field index, and the field's spin index gives the owning output. Only
  // the sign of nDelta is used: a delta of 3 steps by +1.
  const int k = nSpinId - lumora::panels::kDelaySpinBase;
  if (k < 0 || k >= kDelayFields) return;
  const int nOutput = m_delays[static_cast<std::size_t>(k)].spin->GetIndex();
  if (nOutput < 0 || nOutput >= 8) return;
  const int nUnit = m_services.view.DelayUnit();
  lumora::panels::StepLinkedDelays(
      m_data, nOutput, nDelta > 0 ? 1 : -1, nUnit, [this](int n) -> CNumSpin* {
        const int f = m_bindings[static_cast<std::size_t>(n)].nField;
        return f < 0 ? nullptr : m_delays[static_cast<std::size_t>(f)].spin;
      });
}

void CLevel_Delay_Dlg::SetDelayUnit(int nUnit) {
  // Nothing happens if the unit is already current or the view refuses it.
  if (nUnit == m_services.view.DelayUnit() || !m_services.view.SetDelayUnit(nUnit)) return;
  ShowDelayUnit();
}

void CLevel_Delay_Dlg::ShowDelayUnit() {
  const int nUnit = m_services.view.DelayUnit();
  // The output page shares the unit, so the key lit here need not be the old unit's.
  for (int u = 1; u <= 3; ++u) m_units[static_cast<std::size_t>(u - 1)]->SetToggled(u == nUnit);
  // Each field's value kind follows the unit, so the same stored delay reads in ms, cm or inch.
  for (Field& fd : m_delays) fd.edit->SetValueKind(DelayKind(nUnit), QString());
  // The delays the outputs hold, in the new unit: a field's own text may be an edit that was
  // never committed.
  ShowDelays();
  SelectOutput(-1);
}

void CLevel_Delay_Dlg::ShowDelays() {
  // Only bound outputs are shown, each from the delay held in the model.
  for (int i = 0; i < 8; ++i) {
    const DelayBinding& bd = m_bindings[static_cast<std::size_t>(i)];
    if (bd.nField >= 0)
      m_delays[static_cast<std::size_t>(bd.nField)].spin->SetPos(m_data.GetOutput(i)->GetDelay());
  }
}

// Finds the first output, in output order, whose bound position button has this id. It then
// selects that field's owner and focuses the field; an unmatched id does nothing.
void CLevel_Delay_Dlg::OnSpeakerPosition(int nButton) {
  for (int n = 0; n < 8; ++n) {
    const DelayBinding& bd = m_bindings[static_cast<std::size_t>(n)];
    if (!bd.position || lumora::controls::ControlId(*bd.position) != nButton) continue;
    CNumSpin* spin = m_delays[static_cast<std::size_t>(bd.nField)].spin;
    SelectOutput(spin->GetIndex());
    m_delays[static_cast<std::size_t>(bd.nField)].edit->setFocus();
    return;
  }
}

void CLevel_Delay_Dlg::OnGroupLink(int nButton) {
  const CarGroup group = lumora::panels::GroupOfLinkButton(nButton);
  if (group == CarGroup::kNone) return;
  // A flag of 1 becomes 0; any other flag becomes 1.
  const int nFlag = lumora::panels::GroupFlag(g_SpeakerGroups, group) == 1 ? 0 : 1;
  lumora::panels::SetGroupFlag(g_SpeakerGroups, group, nFlag);
  SetGroupDelayReadOnly(static_cast<int>(group));
  // Asks for the group's button after the flag changes instead of using nButton, since buttons of
  // a side share places.
  const int nShown = lumora::panels::GroupLinkButton(g_SpeakerGroups, group);
  m_links[static_cast<std::size_t>(nShown - lumora::panels::kGroupLinkFirst)]->SetToggled(nFlag ==
                                                                                          1);
  SelectOutput(-1);
}

void CLevel_Delay_Dlg::SetGroupDelayReadOnly(int nGroup) {
  const auto group = static_cast<CarGroup>(nGroup);
  // A linked group's bound fields become read-only; unlinking makes them editable again. Unbound
  // outputs are skipped.
  const bool bLinked = lumora::panels::GroupFlag(g_SpeakerGroups, group) == 1;
  for (int n : lumora::panels::GroupOutputs(g_SpeakerGroups, group)) {
    const DelayBinding& bd = m_bindings[static_cast<std::size_t>(n)];
    if (bd.nField >= 0) m_delays[static_cast<std::size_t>(bd.nField)].edit->SetReadOnly(bLinked);
  }
}

int CLevel_Delay_Dlg::DelayFieldOwner(int nField) const {
  // Returns -1 for an index outside the field table or for an unbound field.
  if (nField < 0 || nField >= kDelayFields) return -1;
  return m_delays[static_cast<std::size_t>(nField)].spin->GetIndex();
}

// ---- Selection and focus.

CBtnPng* CLevel_Delay_Dlg::PositionOf(int nOutput) const {
  // Role, then place, then position button; nullptr when the output's role has no position button.
  if (nOutput < 0 || nOutput >= 8) return nullptr;
  const int nButton = lumora::panels::PlaceOfRole(OutputRole(nOutput)).nLevelButton;
  return nButton < 0
             ? nullptr
             : m_positions[static_cast<std::size_t>(nButton - lumora::panels::kLevelPositionFirst)];
}

// Unlights the old selection and every output linked to it, then lights only the new output's
// button. Linked outputs are relit by ShowLinkedLevels; n < 0 just clears the selection.
void CLevel_Delay_Dlg::SelectOutput(int n) {
  if (m_nCurOutput >= 0) {
    for (int k = 0; k < 8; ++k)
      if (k == m_nCurOutput || InSameLinkGroup(k, m_nCurOutput))
        if (CBtnPng* b = PositionOf(k)) b->SetToggled(false);
  }
  if (n < 0) {
    m_nCurOutput = -1;
    return;
  }
  m_nCurOutput = n;
  if (CBtnPng* b = PositionOf(n)) b->SetToggled(true);
}

void CLevel_Delay_Dlg::SelectOutputIfNew(int n) {
  // Skips reselecting the current output, which would unlight the linked buttons ShowLinkedLevels
  // just lit.
  if (n != m_nCurOutput) SelectOutput(n);
}

// Writes the final slider value and moves focus to that fader's edit, so keyboard entry continues
// from there.
void CLevel_Delay_Dlg::OnSliderMoved(int nId) {
  if (nId == kMasterSlider) {
    OnMasterValue(m_pMasterSlider->GetValue(), true);
    m_master.edit->setFocus();
  } else if (nId >= kSourceSlider && nId < kSourceSlider + 6) {
    const int i = nId - kSourceSlider;
    OnSourceLevel(i, m_sources[static_cast<std::size_t>(i)].slider->GetValue(), true);
    m_sources[static_cast<std::size_t>(i)].gain.edit->setFocus();
  } else if (nId >= kOutSlider && nId < kOutSlider + 8) {
    const int i = nId - kOutSlider;
    OnOutputLevel(i, m_columns[static_cast<std::size_t>(i)].slider->GetValue(), true);
    m_columns[static_cast<std::size_t>(i)].level.edit->setFocus();
  }
}

void CLevel_Delay_Dlg::OnCtrlNavKey(int nId, int nKey) {
  if (nKey != VK_LEFT && nKey != VK_RIGHT) return;
  // The ring order is master, six sources, delay fields, eight outputs. Left and right move to the
  // previous or next visible entry and wrap at the ends.
  std::vector<int> ring{kMasterEdit};
  for (int i = 0; i < 6; ++i) ring.push_back(kSourceEdit + i);
  for (int k = 0; k < kDelayFields; ++k) ring.push_back(lumora::panels::kDelayEditBase + k);
  for (int i = 0; i < 8; ++i) ring.push_back(kOutEdit + i);
  const auto visible = [this](int nRingId) {
    QWidget* w = Control(nRingId);
    return w && w->isVisible();
  };
  const int nSize = static_cast<int>(ring.size());
  const auto it = std::find(ring.begin(), ring.end(), nId);
  // An id not in the ring gives -1, so Right starts from the first entry and Left (nPos set to
  // nSize) from the last.
  int nPos = it == ring.end() ? -1 : static_cast<int>(it - ring.begin());
  int nTarget = -1;
  if (nKey == VK_LEFT) {
    if (nPos <= 0) nPos = nSize;
    for (int k = nPos - 1; k >= 0 && nTarget < 0; --k)
      if (visible(ring[static_cast<std::size_t>(k)])) nTarget = ring[static_cast<std::size_t>(k)];
    for (int k = nSize - 1; k > nPos && nTarget < 0; --k)
      if (visible(ring[static_cast<std::size_t>(k)])) nTarget = ring[static_cast<std::size_t>(k)];
  } else {
    // From the last entry, Right wraps to the start. Example: with sources 4 and 5 hidden, Right
    // from source 3 skips them and lands on the first visible delay field.
    if (nPos >= nSize - 1) nPos = -1;
    for (int k = nPos + 1; k < nSize && nTarget < 0; ++k)
      if (visible(ring[static_cast<std::size_t>(k)])) nTarget = ring[static_cast<std::size_t>(k)];
    for (int k = 0; k < nPos && nTarget < 0; ++k)
      if (visible(ring[static_cast<std::size_t>(k)])) nTarget = ring[static_cast<std::size_t>(k)];
  }
  // If no entry is visible, focus stays where it is.
  if (nTarget < 0) return;
  Control(nTarget)->setFocus();
  OnFieldFocused(nTarget);
}

void CLevel_Delay_Dlg::OnFieldFocused(int nId) {
  // An output edit shows its linked levels, becomes selected and lights its own button. A delay
  // edit selects its owner, which clears the selection if the field is unbound. Any other field
  // clears the selection.
  if (nId >= kOutEdit && nId < kOutEdit + 8) {
    const int i = nId - kOutEdit;
    ShowLinkedLevels(i);
    SelectOutputIfNew(i);
    if (CBtnPng* b = PositionOf(i)) b->SetToggled(true);
  } else if (nId >= lumora::panels::kDelayEditBase &&
             nId < lumora::panels::kDelayEditBase + kDelayFields) {
    SelectOutput(
        m_delays[static_cast<std::size_t>(nId - lumora::panels::kDelayEditBase)].spin->GetIndex());
  } else {
    SelectOutput(-1);
  }
}

bool CLevel_Delay_Dlg::eventFilter(QObject* pWatched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    auto* pEdit = qobject_cast<CNumEdit*>(pWatched);
    // Enter clears the edit's focus first and then does a deferred Right move. Returning true
    // keeps the key from reaching the edit.
    if (pEdit && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
      // Enter commits the field and moves on as Tab does.
      const int nId = pEdit->GetDlgCtrlID();
      pEdit->clearFocus();
      QTimer::singleShot(0, this, [this, nId] { OnCtrlNavKey(nId, VK_RIGHT); });
      return true;
    }
    // Tab moves right like Enter, but does not clear the focus first.
    if (pEdit && k->key() == Qt::Key_Tab) {
      const int nId = pEdit->GetDlgCtrlID();
      QTimer::singleShot(0, this, [this, nId] { OnCtrlNavKey(nId, VK_RIGHT); });
      return true;
    }
    // Escape from any watched control gives focus to the page itself.
    if (k->key() == Qt::Key_Escape) {
      setFocus();
      return true;
    }
  }
  return QWidget::eventFilter(pWatched, e);
}

QWidget* CLevel_Delay_Dlg::Control(int nId) const {
  // Looks up a child control of this page by its id.
  return lumora::panels::FindControl(*this, nId);
}

// Fills the page, then draws each frame. The frame's top edge is 8.5 px below its rectangle, so
// the 18 px caption box sits across the line. Filling the box with the page colour hides the line
// behind the text, and the half-pixel offsets put the 1 px pen on pixel centres.
void CLevel_Delay_Dlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kPageColour);
  p.setRenderHint(QPainter::Antialiasing, true);
  const bool bCn = Chinese();
  for (const Frame& f : kFrames) {
    const QRect rc = Dlu(f.rc);
    p.setPen(QPen(kFrameColour, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rc).adjusted(0.5, 8.5, -0.5, -0.5), 6, 6);
    const QString strCaption = QString::fromUtf8(bCn ? f.pszCn : f.pszEn);
    p.setFont(g_fontArial14b);
    // The caption box is the text width plus 12 px, starting 12 px inside the frame's left edge.
    const int nW = p.fontMetrics().horizontalAdvance(strCaption) + 12;
    const QRect rcText(rc.left() + 12, rc.top(), nW, 18);
    p.fillRect(rcText, kPageColour);
    p.setPen(kCaptionColour);
    p.drawText(rcText, Qt::AlignCenter, strCaption);
  }
  // Channel captions above the output columns, the unit caption, the car.
  p.setFont(g_fontArial12);
  // Captions CH1..CH8 above the output columns, at the columns' x.
  for (int i = 0; i < 8; ++i)
    p.drawText(Dlu(QRect(kOutputX[i], 137, 48, 9)), Qt::AlignCenter,
               QStringLiteral("CH%1").arg(i + 1));
  p.drawText(Dlu(QRect(226, 312, 60, 9)), Qt::AlignCenter,
             bCn ? QString::fromUtf8("延时单位") : QStringLiteral("Delay unit"));
  lumora::panels::PaintCarTopView(p, Dlu(kCarRect));
  p.setPen(kCaptionColour);
  p.drawText(Dlu(QRect(10, 180, 60, 9)), Qt::AlignCenter,
             bCn ? QString::fromUtf8("左") : QStringLiteral("LEFT"));
  p.drawText(Dlu(QRect(220, 180, 60, 9)), Qt::AlignCenter,
             bCn ? QString::fromUtf8("右") : QStringLiteral("RIGHT"));
  // The link caption is drawn only while the placeholder widget is visible, inside its geometry.
  if (m_pLinkPicture->isVisible()) {
    const QRect rc = m_pLinkPicture->geometry();
    p.setPen(QColor(0xF2, 0xB5, 0x41));
    p.drawText(rc, Qt::AlignCenter,
               bCn ? QString::fromUtf8("左右联调") : QStringLiteral("L/R LINK"));
  }
}
