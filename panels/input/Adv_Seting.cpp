/*
 * The advanced-settings dialog: the mixer source and threshold, the input options, the device's
 * network address, a per-output limiter with its graph and channel list, and the other-curves
 * toggle. The constructor builds and skins the controls, selects output 0, loads every value and
 * then subscribes to model events; kImageLoaded reloads all of it. System values are written with
 * WriteSystemValue and the senders' master is marked dirty. Limiter edits go into the data of
 * output m_nCurOut, the selected list row. The network fields change only the address globals and
 * the host's stored setting, and nothing is sent.
 */
#include "panels/input/Adv_Seting.h"

#include <arpa/inet.h>

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpressionValidator>

#include "controls/BitButton.h"
#include "controls/ControlIds.h"
#include "controls/FontStatic.h"
#include "controls/ListCtrlCl.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SharedResources.h"
#include "controls/Skin.h"
#include "controls/VirtualKey.h"
#include "controls/core/SkinCatalog.h"
#include "controls/dialogs/DialogUnits.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InputSourceTable.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "model/SpeakerRoles.h"
#include "model/SystemItems.h"
#include "model/SystemValues.h"
#include "panels/PageDialog.h"
#include "panels/output/COM_EXT_LIMStatic.h"

namespace {

using enum SkinLook;
using lumora::dialogs::DluRect;
using lumora::dialogs::kArial8;
using lumora::model::ReadSystemValue;
using lumora::model::SystemValue;
// Short names keep each skin-table row on one line: B is the entry kind, E and Z the language a
// face belongs to.
constexpr SkinKind B = SkinKind::Bitmap;
constexpr SkinLang E = SkinLang::English;
constexpr SkinLang Z = SkinLang::Chinese;
constexpr const char* kGroup = "Advanced settings";

// Sources by menu position: S/PDIF, high level, Bluetooth, AUX1..3, off.
constexpr const char* kSourceEn[7] = {"S/PDIF", "Hi.Level", "Phone", "AUX1", "AUX2", "AUX3", "OFF"};
// In the same order as kSourceEn. Both are indexed by menu position k and by
// g_InputSources.nCurrent in SkinSourceButton.
constexpr const char* kSourceCn[7] = {"数字", "高电平", "蓝牙", "AUX1", "AUX2", "AUX3", "关闭"};

// Fixed button faces, plus four faces per source: 3200+n and 3210+n (Chinese normal and hover),
// 3220+n and 3230+n (English). SkinSourceButton picks a face by adding the source index to one of
// these bases.
std::vector<SkinEntry> AdvancedSkins() {
  std::vector<SkinEntry> v = {
      // The other-curves toggle.
      {706, B, 75, 15, kShapeButton, Normal, Z, "Off", "关", kGroup},
      {707, B, 75, 15, kShapeButton, Toggled, Z, "On", "开", kGroup},
      {704, B, 75, 15, kShapeButton, Normal, E, "Off", "关", kGroup},
      {705, B, 75, 15, kShapeButton, Toggled, E, "On", "开", kGroup},
      // Apply and the WiFi defaults key, with their disabled looks.
      {7204, B, 59, 20, kShapeButton, Normal, Z, "Apply", "应用", kGroup},
      {7205, B, 59, 20, kShapeButton, Hover, Z, "Apply", "应用", kGroup},
      {7206, B, 59, 20, kShapeButton, Down, Z, "Apply", "应用", kGroup},
      {7207, B, 59, 20, kShapeButton, Disabled, Z, "Apply", "应用", kGroup},
      {7200, B, 59, 20, kShapeButton, Normal, E, "Apply", "应用", kGroup},
      {7201, B, 59, 20, kShapeButton, Hover, E, "Apply", "应用", kGroup},
      {7202, B, 59, 20, kShapeButton, Down, E, "Apply", "应用", kGroup},
      {7203, B, 59, 20, kShapeButton, Disabled, E, "Apply", "应用", kGroup},
      {7214, B, 59, 20, kShapeButton, Normal, Z, "Default", "恢复默认", kGroup},
      {7215, B, 59, 20, kShapeButton, Hover, Z, "Default", "恢复默认", kGroup},
      {7216, B, 59, 20, kShapeButton, Down, Z, "Default", "恢复默认", kGroup},
      {7217, B, 59, 20, kShapeButton, Disabled, Z, "Default", "恢复默认", kGroup},
      {7210, B, 59, 20, kShapeButton, Normal, E, "Default", "恢复默认", kGroup},
      {7211, B, 59, 20, kShapeButton, Hover, E, "Default", "恢复默认", kGroup},
      {7212, B, 59, 20, kShapeButton, Down, E, "Default", "恢复默认", kGroup},
      {7213, B, 59, 20, kShapeButton, Disabled, E, "Default", "恢复默认", kGroup},
      // The close key (outside the visible client).
      {793, B, 60, 20, kShapeButton, Normal, Z, "Close", "关闭", kGroup},
      {795, B, 60, 20, kShapeButton, Hover, Z, "Close", "关闭", kGroup},
      {794, B, 60, 20, kShapeButton, Down, Z, "Close", "关闭", kGroup},
      {790, B, 60, 20, kShapeButton, Normal, E, "Close", "关闭", kGroup},
      {792, B, 60, 20, kShapeButton, Hover, E, "Close", "关闭", kGroup},
      {791, B, 60, 20, kShapeButton, Down, E, "Close", "关闭", kGroup},
  };
  // The mixer source key shows the source's name with a drop arrow.
  for (int n = 0; n < 7; ++n) {
    v.push_back(
        {3200 + n, B, 101, 16, kShapeMenuKey, Normal, Z, kSourceEn[n], kSourceCn[n], kGroup});
    v.push_back(
        {3210 + n, B, 101, 16, kShapeMenuKey, Hover, Z, kSourceEn[n], kSourceCn[n], kGroup});
    v.push_back(
        {3220 + n, B, 101, 16, kShapeMenuKey, Normal, E, kSourceEn[n], kSourceCn[n], kGroup});
    v.push_back(
        {3230 + n, B, 101, 16, kShapeMenuKey, Hover, E, kSourceEn[n], kSourceCn[n], kGroup});
  }
  return v;
}
// The table is declared before its registrar in this translation unit, so it is fully built before
// kRegistrar's constructor reads it.
const std::vector<SkinEntry> kAdvancedSkins = AdvancedSkins();
const CSkinTableRegistrar kRegistrar(kAdvancedSkins);

// Ids of the template.
constexpr int kSourceButton = 2729, kSourceCombo = 2796, kThresholdEdit = 2731,
              kThresholdSpin = 2732, kAttenuationEdit = 2791, kAttenuationSpin = 2793,
              kReleaseEdit = 2792, kReleaseSpin = 2735, kGroupDelayEdit = 2734,
              kGroupDelaySpin = 2794, kNoiseEdit = 2765, kNoiseSpin = 2060, kIpEdit = 2739,
              kPortEdit = 2741, kApply = 2743, kNetDefaults = 2790, kList = 2757, kGraph = 2764,
              kAttackEdit = 2759, kAttackSpin = 2762, kLimReleaseEdit = 2760,
              kLimReleaseSpin = 2763, kDbuEdit = 2758, kDbuSpin = 2761, kLevelEdit = 2778,
              kLevelSpin = 2780, kCurves = 2797, kClose = 2, kDescription = 2805;
// Each source menu action carries kFirstSourceItem + k as its data, k being its menu position.
constexpr int kFirstSourceItem = 174;

const QColor kRed(255, 0, 0), kGrey(128, 128, 128);
// Pixel height of a list row. Together with the enlarged list geometry, it lets all eight rows fit
// with no scroll bar.
constexpr int kListRowHeight = 16;

// Reads g_bChineseUi at each call, so text built later follows the language in force at that
// moment.
QString Text(const char* pszEn, const char* pszCn) {
  return g_bChineseUi ? QString::fromUtf8(pszCn) : QString::fromUtf8(pszEn);
}
QString DescriptionText() {
  return Text(
      "Description:\n        Set the output echo sites also show whether EQ response curve.",
      "说明:\n        设置输出通道是否同时显示其他通道的EQ响应曲线。");
}
// Four dotted numbers 0..255, nothing missing.
bool IsWholeIpv4(const QString& strIp) {
  // The validator accepts partial input such as "192.168.1" while typing. The three-dot count and
  // inet_pton together reject it, so only a complete address can enable Apply or be stored.
  in_addr addr{};
  return strIp.count(QLatin1Char('.')) == 3 &&
         inet_pton(AF_INET, strIp.toLatin1().constData(), &addr) == 1;
}
QString EditMark() { return Text("Edit", "编辑"); }
QString LinkMark() { return Text("Link", "联调"); }

// A caption of the backdrop: text at a dialog-unit rectangle.
struct Caption {
  // Rectangle in Arial 8 dialog units, turned into pixels by DluRect at paint time.
  int x, y, cx, cy;
  const char* pszEn;
  const char* pszCn;
};
// Painted by paintEvent as text, not built as widgets, so they have no ids and take no focus.
constexpr Caption kCaptions[] = {
    {12, 37, 80, 8, "Threshold", "门限"},
    {12, 50, 80, 8, "Attenuation", "衰减"},
    {12, 64, 80, 8, "Release", "释放"},
    {12, 96, 80, 8, "Music Group Delay", "音乐组延时"},
    {12, 109, 80, 8, "Noise Threshold", "噪声门限"},
    {12, 140, 40, 10, "IP", "IP"},
    {12, 155, 40, 8, "Port", "端口"},
    {149, 116, 70, 9, "Lim. AtTime", "限幅启动"},
    {233, 116, 70, 9, "Lim. ReTime", "限幅释放"},
    {319, 116, 60, 9, "Lim. dBu", "限幅 dBu"},
    {386, 116, 50, 9, "Lim. Level", "限幅电平"},
};
// Frames: rectangle in dialog units and title.
constexpr Caption kFrames[] = {
    {6, 4, 137, 73, "Mixer", "混音"},
    {6, 84, 137, 42, "Input Option", "输入选项"},
    {6, 130, 137, 56, "Network", "网络"},
    {145, 4, 292, 136, "Output Level Limit", "输出限幅"},
    {145, 144, 292, 42, "EQ curve of auxiliary display", "辅助显示EQ曲线"},
};

}  // namespace

CAdv_Seting::CAdv_Seting(const lumora::PageServices& services, QWidget* parent)
    : QDialog(parent), m_services(services) {
  // BuildControls must run before SkinButtons and every Show call, since all of them dereference
  // the widgets it creates.
  setFixedSize(kClientWidth, kClientHeight);
  lumora::panels::ApplyDialogLook(*this);
  BuildControls();
  SkinButtons();
  // -1 skips unmarking a previous row, since nothing is marked yet, and clamps to output 0, which
  // also loads that output's limiter.
  SelectLimiterChannel(-1);
  ShowChannelMap();
  // The initial values; the mixer threshold takes its value and state from the refresh.
  ShowInputOptions();
  ShowNetworkAddress();
  m_btnCurves->SetToggled(g_bShowOtherCurves);
  // Enabled only while online. Later kNetDefaultsEnabled events switch it on and off.
  m_btnNetDefaults->setEnabled(g_bOnline.load());
  ShowMixerThreshold();
  // Subscribed last, so no model event reaches a half-built dialog.
  m_services.events.Subscribe(this);
}

CAdv_Seting::~CAdv_Seting() {
  // Hidden while still whole: the field that has the focus takes its value now, not from the
  // base class's destructor when the handlers' members are gone.
  hide();
  m_services.events.Unsubscribe(this);
}

// Dereferences GetOutput's pointer for m_nCurOut, which SelectLimiterChannel always keeps within
// 0..7.
CKTV_OutData& CAdv_Seting::Out() const { return *m_services.data.GetOutput(m_nCurOut); }

void CAdv_Seting::BuildControls() {
  // Each spin is hidden but still holds the range and position. The handlers read it with GetPos
  // and the Show methods set it with SetPos.
  auto field = [this](int nEdit, int nSpin, NumKind nKind, double dScale, double dOffset,
                      const char* pszUnit, int nLower, int nUpper, QRect rc, int nLimit) {
    Field fd = lumora::panels::MakeNumField(this, nEdit, nSpin, nKind, dScale, dOffset,
                                            QString::fromUtf8(pszUnit), nLower, nUpper);
    fd.edit->setGeometry(rc);
    fd.edit->SetLimitText(nLimit);
    // The dialog filters the edit's Tab, Enter and Escape keys itself (see eventFilter) to move
    // focus along the ring.
    fd.edit->installEventFilter(this);
    fd.spin->hide();
    return fd;
  };
  // Dialog units measured in Arial 8, matching the caption and frame rectangles painted in
  // paintEvent.
  auto dlu = [](int x, int y, int cx, int cy) { return DluRect(x, y, cx, cy, kArial8); };
  m_threshold = field(kThresholdEdit, kThresholdSpin, NumKind::kLevelClamped, 1.0, 120, "", 0, 120,
                      dlu(95, 37, 34, 8), 8);
  m_attenuation = field(kAttenuationEdit, kAttenuationSpin, NumKind::kLevelClamped, 1.0, 120, "dB",
                        0, 120, dlu(95, 50, 34, 8), 8);
  m_release = field(kReleaseEdit, kReleaseSpin, NumKind::kHundredths, 0.01, 100, "s", 0, 100,
                    dlu(95, 64, 34, 8), 6);
  m_groupDelay = field(kGroupDelayEdit, kGroupDelaySpin, NumKind::kScaledInteger, 1.0, 1.0, "s", 2,
                       30, dlu(95, 96, 34, 8), 6);
  m_noise = field(kNoiseEdit, kNoiseSpin, NumKind::kLevel, 1.0, 120, "dBu", 0, 100,
                  dlu(95, 109, 34, 8), 8);
  // The limiter fields are as wide as their longest values in Arial 14 ("5000ms", "-30.0dBu",
  // "8.659Vpp"), not all 36 units: each still ends before the next caption.
  m_limAttack =
      field(kAttackEdit, kAttackSpin, NumKind::kAttack, 0, 0, "", 0, 206, dlu(149, 127, 36, 8), 7);
  m_limRelease = field(kLimReleaseEdit, kLimReleaseSpin, NumKind::kRelease, 0, 0, "ms",
                       CKTV_OutData::kLimiterReleaseMinMs, CKTV_OutData::kLimiterReleaseMaxMs,
                       dlu(233, 127, 40, 8), 7);
  m_limDbu = field(kDbuEdit, kDbuSpin, NumKind::kLevelDbuOffAtMax, 0.1, 30, "", 0, 420,
                   dlu(319, 127, 50, 8), 7);
  m_limLevel =
      field(kLevelEdit, kLevelSpin, NumKind::kVpp, 0.1, 30, "", 0, 420, dlu(386, 127, 48, 8), 9);
  // Set after creation, because the widths chosen above assume Arial 14 text.
  for (Field* fd : {&m_limAttack, &m_limRelease, &m_limDbu, &m_limLevel})
    fd->edit->setFont(g_fontArial14);
  // Nothing keeps the mixer's attenuation and release: shown, not edited.
  m_attenuation.edit->EnableWindow(false);
  m_release.edit->EnableWindow(false);

  // The edit and its spin both signal command, and each pair goes to the same handler, so typing
  // and stepping store the value the same way.
  connect(m_threshold.edit, &CNumEdit::command, this, [this] { OnMixerThreshold(); });
  connect(m_groupDelay.edit, &CNumEdit::command, this, [this] { OnMusicGroupDelay(); });
  connect(m_noise.edit, &CNumEdit::command, this, [this] { OnNoiseThreshold(); });
  connect(m_limAttack.edit, &CNumEdit::command, this, [this] { OnLimiterAttack(); });
  connect(m_limRelease.edit, &CNumEdit::command, this, [this] { OnLimiterRelease(); });
  connect(m_limDbu.edit, &CNumEdit::command, this, [this] { OnLimiterDbu(); });
  connect(m_limLevel.edit, &CNumEdit::command, this, [this] { OnLimiterLevel(); });
  connect(m_threshold.spin, &CNumSpin::command, this, [this] { OnMixerThreshold(); });
  connect(m_groupDelay.spin, &CNumSpin::command, this, [this] { OnMusicGroupDelay(); });
  connect(m_noise.spin, &CNumSpin::command, this, [this] { OnNoiseThreshold(); });
  connect(m_limAttack.spin, &CNumSpin::command, this, [this] { OnLimiterAttack(); });
  connect(m_limRelease.spin, &CNumSpin::command, this, [this] { OnLimiterRelease(); });
  connect(m_limDbu.spin, &CNumSpin::command, this, [this] { OnLimiterDbu(); });
  connect(m_limLevel.spin, &CNumSpin::command, this, [this] { OnLimiterLevel(); });
  for (Field* fd : {&m_threshold, &m_attenuation, &m_release, &m_groupDelay, &m_noise, &m_limAttack,
                    &m_limRelease, &m_limDbu, &m_limLevel})
    connect(fd->edit, &CNumEdit::ctrlNavKey, this, [this](int nId, int nKey) {
      // Only left and right are used; other navigation keys from the fields are ignored here.
      if (nKey == VK_LEFT || nKey == VK_RIGHT) OnCtrlNavKey(nId, nKey);
    });

  m_btnSource = new CBitButton(this, kSourceButton);
  m_btnSource->setGeometry(dlu(40, 16, 67, 10));
  connect(m_btnSource, &CBitButton::command, this, [this] { OnMixerSourceButton(); });
  // The template's combo box lies outside the client; a click on it opens the same menu.
  m_comboSource = new QWidget(this);
  lumora::controls::SetControlId(*m_comboSource, kSourceCombo);
  m_comboSource->setGeometry(dlu(467, 187, 40, 12));
  // Parentless, so the unique_ptr owns it. Its seven actions are created once, in source order,
  // and FillSourceMenu relabels and enables them before each popup.
  m_pSourceMenu = std::make_unique<QMenu>();
  for (int k = 0; k < 7; ++k) {
    QAction* a = m_pSourceMenu->addAction(QString());
    a->setData(kFirstSourceItem + k);
    // k is captured by value: action k always selects source k.
    connect(a, &QAction::triggered, this, [this, k] { SetMixerSource(k); });
  }

  m_editIp = new QLineEdit(this);
  lumora::controls::SetControlId(*m_editIp, kIpEdit);
  m_editIp->setGeometry(dlu(56, 140, 73, 10));
  // Four numbers of 0..255: nothing else can be typed.
  const QString octet = QStringLiteral("(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])");
  // Up to four octets, the last one optional. Partial text such as "10.0." passes, so typing is
  // not blocked, and completeness is checked later by IsWholeIpv4.
  m_editIp->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("^(%1\\.){0,3}%1?$").arg(octet)), m_editIp));
  m_editIp->installEventFilter(this);
  connect(m_editIp, &QLineEdit::textEdited, this, [this] { OnIpChanged(); });
  m_editPort = new QLineEdit(this);
  lumora::controls::SetControlId(*m_editPort, kPortEdit);
  m_editPort->setGeometry(dlu(56, 155, 53, 8));
  // Five digits let "99999" through the validator. OnPortChange clamps it to 65535.
  m_editPort->setMaxLength(5);
  m_editPort->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("^[0-9]{0,5}$")), m_editPort));
  m_editPort->installEventFilter(this);
  connect(m_editPort, &QLineEdit::textEdited, this, [this] { OnPortChange(); });
  connect(m_editPort, &QLineEdit::editingFinished, this, [this] { OnPortKillFocus(); });
  for (QLineEdit* e : {m_editIp, m_editPort}) {
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, CSkin::Rgb(skincolor::kPanelDeep));
    pal.setColor(QPalette::Text, CSkin::Rgb(skincolor::kText));
    e->setPalette(pal);
    e->setFrame(false);
  }

  m_btnNetDefaults = new CBitButton(this, kNetDefaults);
  m_btnNetDefaults->setGeometry(dlu(12, 170, 39, 12));
  connect(m_btnNetDefaults, &CBitButton::command, this, [this] { OnNetDefaults(); });
  m_btnApply = new CBitButton(this, kApply);
  m_btnApply->setGeometry(dlu(74, 170, 39, 12));
  connect(m_btnApply, &CBitButton::command, this, [this] { OnApplyNetwork(); });

  m_list = new CListCtrlCl(this);
  lumora::controls::SetControlId(*m_list, kList);
  // All eight rows under the header without a scroll bar, and every title whole: the list is a
  // little larger than the template's 133 x 96 units, its rows 16 pixels (the cell font's line).
  m_list->setGeometry(dlu(150, 16, 136, 100));
  m_list->SetExtendedStyle(CListCtrlCl::LVS_EX_GRIDLINES | CListCtrlCl::LVS_EX_FULLROWSELECT);
  m_list->SetRowHeight(kListRowHeight);
  m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_list->SetBkColor(kGrey);
  m_list->SetTextColor(Qt::white);
  m_list->InsertColumn(0, Text("Channel", "通道"), CListCtrlCl::LVCFMT_CENTER, 56);
  m_list->InsertColumn(1, Text("Channel Map", "通道设置"), CListCtrlCl::LVCFMT_CENTER, 88);
  m_list->InsertColumn(2, EditMark(), CListCtrlCl::LVCFMT_CENTER, 28);
  m_list->InsertColumn(3, QString(), CListCtrlCl::LVCFMT_CENTER, 30);
  // Eight fixed rows CH1..CH8, one per output. Their row index is the output index used everywhere
  // below.
  for (int n = 0; n < 8; ++n) m_list->InsertItem(n, QStringLiteral("CH%1").arg(n + 1));
  // Only the row matters: a click on any column selects that output.
  connect(m_list, &QTableWidget::cellClicked, this, [this](int nRow, int) { OnListClick(nRow); });

  m_graph = new CCOM_EXT_LIMStatic(m_services, this, kGraph);
  m_graph->setGeometry(dlu(292, 16, 128, 96));
  m_graph->CalcLayout();
  m_graph->SetDrawMode(3);
  // The graph is handed the limiter spins and edits for dBu and level, so it works on the same
  // controls as the handlers below.
  m_graph->BindDbuControls(m_limDbu.spin, m_limDbu.edit);
  m_graph->BindLevelControls(m_limLevel.spin, m_limLevel.edit);
  m_graph->SetOutputRoute(&m_services.data);

  m_btnCurves = new CBitButton(this, kCurves);
  m_btnCurves->setGeometry(dlu(148, 154, 50, 9));
  connect(m_btnCurves, &CBitButton::command, this, [this] { OnShowOtherCurves(); });
  m_btnClose = new CBitButton(this, kClose);
  m_btnClose->setGeometry(dlu(530, 133, 50, 14));
  // Close rejects the dialog. Enter and Escape never do (see keyPressEvent).
  connect(m_btnClose, &CBitButton::command, this, [this] { reject(); });

  m_description = new CFontStatic(this);
  lumora::controls::SetControlId(*m_description, kDescription);
  m_description->SetTextStyle(DescriptionText(), 15, CSkin::Rgb(skincolor::kText), 0);
  // Kept hidden: paintEvent draws the same description text itself.
  m_description->hide();
}

// The ids must match faces registered by AdvancedSkins: 70x for the curves toggle, 720x and 721x
// for Apply and Defaults, 79x for Close, with the Chinese faces on the higher ids.
void CAdv_Seting::SkinButtons() {
  const bool cn = g_bChineseUi;
  if (cn) {
    m_btnCurves->SetBitmaps(706, 706, 707, 707, 707, 706);
    m_btnApply->SetBitmaps(7204, 7205, 7206, 7204, 7205, 7206);
    m_btnApply->SetDisabledBitmaps(7207, 7207);
    m_btnNetDefaults->SetBitmaps(7214, 7215, 7216, 7216, 7216, 7216);
    m_btnNetDefaults->SetDisabledBitmaps(7217, 7217);
    m_btnClose->SetBitmaps(793, 795, 794, 793, 795, 794);
  } else {
    m_btnCurves->SetBitmaps(704, 704, 705, 705, 705, 704);
    m_btnApply->SetBitmaps(7200, 7201, 7202, 7200, 7201, 7202);
    m_btnApply->SetDisabledBitmaps(7203, 7203);
    m_btnNetDefaults->SetBitmaps(7210, 7211, 7212, 7212, 7212, 7212);
    m_btnNetDefaults->SetDisabledBitmaps(7213, 7213);
    m_btnClose->SetBitmaps(790, 792, 791, 790, 792, 791);
  }
  setWindowTitle(cn ? QString::fromUtf8("高级") : QStringLiteral("Advanced Setting"));
  SkinSourceButton();
}

void CAdv_Seting::SkinSourceButton() {
  // An out-of-range source is clamped onto a valid face. For example, nCurrent 9 becomes 6, giving
  // Chinese face 3206 or English face 3226, the off face.
  const int n = std::clamp(g_InputSources.nCurrent, 0, 6);
  const int nNormal = (g_bChineseUi ? 3200 : 3220) + n;
  const int nHot = (g_bChineseUi ? 3210 : 3230) + n;
  m_btnSource->SetBitmaps(nNormal, nHot, nHot, nNormal, nHot, nHot);
  m_btnSource->update();
}

void CAdv_Seting::OnModelEvent(const lumora::ModelNotice& notice) {
  using lumora::ModelEvent;
  switch (notice.what) {
    case ModelEvent::kImageLoaded:
      // A negative nIndex is ignored; any other loaded image reloads every field.
      if (notice.nIndex >= 0) RefreshFromData();
      break;
    case ModelEvent::kNetDefaultsEnabled:
      EnableNetDefaultsButton(notice.nValue != 0);
      break;
    case ModelEvent::kNetworkAddress:
      // Over USB the module answered and is back at its own address.
      if (notice.nValue == 1) {
        // The address globals are reset before ShowNetworkAddress, so the fields show the module's
        // own address.
        g_strDeviceIp = lumora::model::kDefaultDeviceIp;
        g_nDevicePort = lumora::model::kDefaultDevicePort;
      }
      ShowNetworkAddress();
      break;
    default:
      break;
  }
}

// The system bytes are read under the send lock: a reply may be filling the block meanwhile.
void CAdv_Seting::ShowInputOptions() {
  // These are the raw system values; each edit shows them through the scale and offset given in
  // BuildControls.
  m_groupDelay.spin->SetPos(ReadSystemValue(SystemValue::kMusicGroupDelay));
  m_noise.spin->SetPos(ReadSystemValue(SystemValue::kNoiseThreshold));
}

void CAdv_Seting::ShowMixerThreshold() {
  // Only a device that switched its source lets the threshold be edited.
  m_threshold.edit->EnableWindow(ReadSystemValue(SystemValue::kSystemFlag) != 0);
  m_threshold.spin->SetPos(ReadSystemValue(SystemValue::kMixerThreshold));
}

// All eight rows are unmarked first, because SelectLimiterChannel(-1) skips its own unmarking. The
// old selection and link marks would otherwise stay after an image load.
void CAdv_Seting::RefreshFromData() {
  SkinSourceButton();
  ShowMixerThreshold();
  ShowInputOptions();
  ShowNetworkAddress();
  m_list->clearSelection();
  for (int n = 0; n < 8; ++n) MarkLinked(n, false);
  SelectLimiterChannel(-1);
  ShowChannelMap();
}

void CAdv_Seting::EnableNetDefaultsButton(bool bEnable) { m_btnNetDefaults->setEnabled(bEnable); }

void CAdv_Seting::ShowNetworkAddress() {
  m_editIp->setText(QString::fromStdString(g_strDeviceIp));
  // m_nPort mirrors the port field as a number, and UpdateApply compares it with g_nDevicePort.
  m_nPort = g_nDevicePort;
  m_editPort->setText(QString::number(m_nPort));
  // The fields now equal the globals, so there is nothing to apply.
  m_btnApply->setEnabled(false);
}

void CAdv_Seting::MarkLinked(int n, bool bMark) {
  // Column 2 carries the edit mark and column 3 the link mark. Unmarked rows also get a grey
  // column-3 cell, which undoes the red set for linked rows.
  m_list->SetItemText(n, 2, bMark ? EditMark() : QString());
  m_list->SetItemText(n, 3, QString());
  if (!bMark) m_list->SetSingleCellBkColor(3, n, kGrey);
}

void CAdv_Seting::SelectLimiterChannel(int n) {
  // Before moving, the old row and, when left/right link is on, its link partners are unmarked.
  // The old m_nCurOut must still be in effect for this.
  if (n >= 0) {
    MarkLinked(m_nCurOut, false);
    if (LeftRightLinkOn())
      for (int i = 0; i < 8; ++i)
        if (i != m_nCurOut && InSameLinkGroup(i, m_nCurOut)) MarkLinked(i, false);
  }
  // For example, n 9 selects 7 and n -1 selects 0.
  m_nCurOut = std::clamp(n, 0, 7);
  m_list->SetItemText(m_nCurOut, 2, EditMark());
  // If outputs 2 and 3 share a link group and the link is on, selecting 2 marks row 2 with the
  // edit mark and row 3 with both marks and a red link cell.
  if (LeftRightLinkOn()) {
    for (int i = 0; i < 8; ++i) {
      if (i == m_nCurOut || !InSameLinkGroup(i, m_nCurOut)) continue;
      m_list->SetItemText(i, 2, EditMark());
      m_list->SetItemText(i, 3, LinkMark());
      // The list keeps one coloured cell: the last linked row shows red.
      m_list->SetSingleCellBkColor(3, i, kRed);
    }
  }
  m_list->selectRow(m_nCurOut);
  m_list->scrollToItem(m_list->item(m_nCurOut, 0));
  m_list->viewport()->update();
  // Loaded last, so the limiter fields and graph follow the new m_nCurOut.
  LoadLimiter();
}

void CAdv_Seting::LoadLimiter() {
  const CKTV_OutData& o = Out();
  m_limDbu.spin->SetPos(o.GetLimiterLevel());
  // Both spins take the same stored limiter level. The dBu and Vpp fields are two readings of one
  // value, which is why their handlers keep them in step.
  m_limLevel.spin->SetPos(o.GetLimiterLevel());
  m_limAttack.spin->SetPos(o.GetLimiterAttack());
  m_limRelease.spin->SetPos(o.GetLimiterReleaseMs());
  m_graph->SelectChannel(m_nCurOut);
}

void CAdv_Seting::ShowChannelMap() {
  // The role table, which the output page shows too: one role per output in every window.
  for (int n = 0; n < 8; ++n)
    m_list->SetItemText(n, 1, QString::fromUtf8(RoleText(OutputRole(n), g_bChineseUi)));
}

void CAdv_Seting::OnListClick(int nRow) {
  // Rows outside 0..7 are ignored. Clicking the row already selected reloads nothing but still
  // clears the highlights.
  if (nRow < 0 || nRow > 7) return;
  if (nRow != m_nCurOut) SelectLimiterChannel(nRow);
  HighlightsOff();
}

void CAdv_Seting::HighlightsOff() {
  m_limDbu.edit->SetHighlight(false);
  m_limLevel.edit->SetHighlight(false);
}

void CAdv_Seting::OnLimiterDbu() {
  const int v = m_limDbu.spin->GetPos();
  // The value is stored, then copied to the level spin so both fields agree before the graph
  // redraws. The range 0..420 fits in a short.
  Out().SetLimiterLevel(static_cast<short>(v));
  m_limLevel.spin->SetPos(v);
  HighlightsOff();
  m_graph->RefreshChannel();
}

void CAdv_Seting::OnLimiterLevel() {
  const int v = m_limLevel.spin->GetPos();
  // The mirror of OnLimiterDbu: the dBu spin is set first, and the stored value and redraw are the
  // same.
  m_limDbu.spin->SetPos(v);
  HighlightsOff();
  Out().SetLimiterLevel(static_cast<short>(v));
  m_graph->RefreshChannel();
}

void CAdv_Seting::OnLimiterAttack() {
  Out().SetLimiterAttack(static_cast<short>(m_limAttack.spin->GetPos()));
  HighlightsOff();
}

void CAdv_Seting::OnLimiterRelease() {
  // The model's one conversion, so the limiter dialog reads the same value back.
  Out().SetLimiterReleaseMs(m_limRelease.spin->GetPos());
  HighlightsOff();
}

void CAdv_Seting::OnMusicGroupDelay() {
  // Marks the master dirty whatever WriteSystemValue returns.
  lumora::model::WriteSystemValue(SystemValue::kMusicGroupDelay, m_groupDelay.spin->GetPos());
  m_services.senders.SetMasterDirty(true);
}

void CAdv_Seting::OnNoiseThreshold() {
  // Marks the master dirty only when WriteSystemValue returns true.
  if (lumora::model::WriteSystemValue(SystemValue::kNoiseThreshold, m_noise.spin->GetPos()))
    m_services.senders.SetMasterDirty(true);
}

void CAdv_Seting::OnMixerThreshold() {
  // Stored beside its neighbours in the system data, and sent the same way.
  if (lumora::model::WriteSystemValue(SystemValue::kMixerThreshold, m_threshold.spin->GetPos()))
    m_services.senders.SetMasterDirty(true);
}

void CAdv_Seting::FillSourceMenu() {
  // Relies on the seven actions added in BuildControls, in source order. Sources the variant lacks
  // are shown disabled.
  const QList<QAction*> actions = m_pSourceMenu->actions();
  for (int k = 0; k < 7; ++k) {
    QAction* a = actions[k];
    a->setText(g_bChineseUi ? QString::fromUtf8(kSourceCn[k]) : QString::fromUtf8(kSourceEn[k]));
    a->setEnabled(g_InputSources.bEnable[k]);
  }
}

void CAdv_Seting::OnMixerSourceButton() {
  FillSourceMenu();
  // Pops up just below the button, 2 pixels under its bottom edge.
  m_pSourceMenu->popup(m_btnSource->mapToGlobal(QPoint(0, m_btnSource->height() + 2)));
}

void CAdv_Seting::SetMixerSource(int k) {
  // A source the device variant does not offer cannot be chosen.
  if (!g_InputSources.SelectSource(k)) return;
  // The button face, the command to the device and the input panel follow only an accepted source.
  SkinSourceButton();
  m_services.senders.SendCommand(lumora::kItemSourceSet, 0);
  m_services.senders.RefreshInputPanel();
}

void CAdv_Seting::UpdateApply() {
  const QString ip = m_editIp->text();
  const bool bWhole = IsWholeIpv4(ip);
  const bool bChanged = ip != QString::fromStdString(g_strDeviceIp) || m_nPort != g_nDevicePort;
  // For example, an unchanged address with port 8080 typed against a stored 8899 enables Apply. An
  // empty port (0) or an incomplete address keeps it disabled.
  m_btnApply->setEnabled(bWhole && bChanged && m_nPort >= 1);
}

void CAdv_Seting::OnPortChange() {
  bool bOk = false;
  // Text that does not parse, such as an empty field, counts as port 0. "70000" becomes 65535, and
  // the field is rewritten to show the clamp.
  int v = m_editPort->text().toInt(&bOk);
  if (!bOk) v = 0;
  if (v > 65535) {
    v = 65535;
    m_editPort->setText(QStringLiteral("65535"));
  }
  m_nPort = v;
  UpdateApply();
}

void CAdv_Seting::OnPortKillFocus() {
  // Only a port of 0 is corrected, to 1, with the caret put after the digit.
  if (m_nPort >= 1) return;
  m_nPort = 1;
  m_editPort->setText(QStringLiteral("1"));
  m_editPort->setCursorPosition(1);
  UpdateApply();
}

void CAdv_Seting::OnIpChanged() {
  UpdateApply();
  HighlightsOff();
}

void CAdv_Seting::OnApplyNetwork() {
  // Runs first so that an empty or zero port becomes 1 before it is stored.
  OnPortKillFocus();
  const QString ip = m_editIp->text();
  if (!IsWholeIpv4(ip)) return;
  g_strDeviceIp = ip.toStdString();
  // Clamped again, so the stored port always lies in 1..65535.
  g_nDevicePort = std::clamp(m_nPort, 1, 65535);
  // Nothing is sent and no link changes: the next network connection and the next start use it.
  m_services.host.SaveNetworkSetting();
}

// The WiFi reset is only sent; the fields change when the device reports its address.
void CAdv_Seting::OnNetDefaults() { m_services.senders.SendCommand(lumora::kItemWifiReset, 0); }

void CAdv_Seting::OnShowOtherCurves() {
  // The new state is the opposite of the button's current one, and the host stores it and redraws
  // the output graph.
  g_bShowOtherCurves = !m_btnCurves->IsToggled();
  m_btnCurves->SetToggled(g_bShowOtherCurves);
  m_services.host.SaveLineSetting();
}

void CAdv_Seting::OnCtrlNavKey(int nId, int nKey) {
  constexpr int kCount = static_cast<int>(std::size(kFocusRing));
  // An id not in kFocusRing starts the search from entry 0.
  int nAt = 0;
  for (int i = 0; i < kCount; ++i)
    if (kFocusRing[i] == nId) nAt = i;
  // Stepping by kCount - 1 modulo kCount goes backwards. With 10 entries and nAt 3, left tries
  // entries 2, 1, 0, 9 and so on.
  const int nStep = nKey == VK_LEFT ? kCount - 1 : 1;
  for (int n = 1; n <= kCount; ++n) {
    // n runs up to kCount, so the start entry is tried last. If no entry is enabled and visible,
    // the focus stays where it is.
    QWidget* w = Control(kFocusRing[(nAt + n * nStep) % kCount]);
    if (w && w->isEnabled() && w->isVisible()) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

bool CAdv_Seting::eventFilter(QObject* pWatched, QEvent* e) {
  // Only key presses are handled; every other event goes to the base filter.
  if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(pWatched, e);
  auto* k = static_cast<QKeyEvent*>(e);
  const int nKey = k->key();
  const bool bNext = nKey == Qt::Key_Tab || nKey == Qt::Key_Return || nKey == Qt::Key_Enter;
  auto* w = qobject_cast<QWidget*>(pWatched);
  if (!w || !(bNext || nKey == Qt::Key_Escape)) return QDialog::eventFilter(pWatched, e);
  // Escape moves the focus to the dialog, so the field gives up its value, and the key is eaten so
  // the dialog never closes.
  if (nKey == Qt::Key_Escape) {
    setFocus(Qt::OtherFocusReason);
    return true;
  }
  const int nId = lumora::controls::ControlId(*w);
  // The line edits take their value first (Enter finishes the edit).
  if (auto* line = qobject_cast<QLineEdit*>(w); line && nKey != Qt::Key_Tab)
    emit line->editingFinished();
  // The noise edit jumps straight to the IP edit.
  if (nId == kNoiseEdit) {
    m_editIp->setFocus(Qt::TabFocusReason);
  } else if (nId == kIpEdit) {
    // Tab from the IP edit goes to the ring entry after the noise edit. It is queued so that the
    // current key finishes before the focus moves.
    QMetaObject::invokeMethod(
        this, [this] { OnCtrlNavKey(kNoiseEdit, VK_RIGHT); }, Qt::QueuedConnection);
  } else {
    QMetaObject::invokeMethod(
        this, [this, nId] { OnCtrlNavKey(nId, VK_RIGHT); }, Qt::QueuedConnection);
  }
  // Only Tab is eaten. Enter still reaches the watched widget, so the edit stores its value too.
  return nKey == Qt::Key_Tab;
}

void CAdv_Seting::keyPressEvent(QKeyEvent* e) {
  // The dialog closes from its close box only.
  if (lumora::panels::KeepOpenOnKey(*this, e)) return;
  // Keys other than Tab go to the base handler; Enter and Escape were already taken above.
  if (e->key() != Qt::Key_Tab) return QDialog::keyPressEvent(e);
  // Tab from anywhere else goes to the threshold, or the next entry of the ring that is enabled.
  if (QWidget* w = Control(kThresholdEdit); w && w->isEnabled())
    w->setFocus(Qt::TabFocusReason);
  else
    OnCtrlNavKey(kThresholdEdit, VK_RIGHT);
  e->accept();
}

// Searches the children on every call; nothing is cached.
QWidget* CAdv_Seting::Control(int nId) const { return lumora::panels::FindControl(*this, nId); }

void CAdv_Seting::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), CSkin::Rgb(skincolor::kPanel));
  p.setRenderHint(QPainter::Antialiasing, true);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(12);
  for (const Caption& c : kFrames) {
    // The half-pixel insets keep the 1-pixel antialiased border sharp. Lowering the top by 6.5
    // makes room for the title tag centred on the frame's top edge.
    const QRectF r = QRectF(DluRect(c.x, c.y, c.cx, c.cy, kArial8)).adjusted(0.5, 6.5, -0.5, -0.5);
    p.setPen(QPen(CSkin::Rgb(skincolor::kEdge), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 5, 5);
    f.setBold(true);
    p.setFont(f);
    const QString title = Text(c.pszEn, c.pszCn);
    const int w = QFontMetrics(f).horizontalAdvance(title) + 10;
    // The tag is 14 pixels high and starts 7 above the border, so it sits on the line. Filling it
    // with the panel colour hides the line behind the title.
    const QRectF tag(r.left() + 8, r.top() - 7, w, 14);
    p.fillRect(tag, CSkin::Rgb(skincolor::kPanel));
    p.setPen(CSkin::Rgb(skincolor::kGlow));
    p.drawText(tag, Qt::AlignCenter, title);
  }
  f.setBold(false);
  f.setPixelSize(11);
  p.setFont(f);
  p.setPen(CSkin::Rgb(skincolor::kText));
  for (const Caption& c : kCaptions)
    p.drawText(DluRect(c.x, c.y, c.cx, c.cy, kArial8), Qt::AlignLeft | Qt::AlignVCenter,
               Text(c.pszEn, c.pszCn));
  // The option's description, in two lines beside its key.
  const QRect desc = DluRect(206, 152, 226, 30, kArial8);
  p.setPen(CSkin::Rgb(skincolor::kTextDim));
  p.drawText(desc, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, DescriptionText());
}
