/*
 * One output's strip: name button, role button with its menu, mute, phase, level fader and edit,
 * and delay edit, all placed from the kStripItems table that painting also reads for its captions.
 * Mute and phase are written straight to the output, the level goes through the page's
 * SetOutputLevel, and selection, role changes, paste and the sub-level follow-up are posted to the
 * page so they run after the current handler returns. Copy and paste use the shared channel
 * clipboard through the context menu or Ctrl+C/V, and Left, Right, Return and Tab move the focus
 * across the eight strips' level and delay edits.
 */
#include "panels/output/OutRoute_Dlg.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SharedResources.h"
#include "controls/Skin.h"
#include "controls/VirtualKey.h"
#include "controls/dialogs/MessageBox.h"
#include "model/ChannelClipboard.h"
#include "model/Conversions.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputGroupEdits.h"
#include "model/OutputLinks.h"
#include "panels/PageDialog.h"
#include "panels/output/OutputDlg.h"

namespace lumora::panels {
namespace {

// The fader's track picture (64 x 170) gives the left column its height; it is drawn 58 px wide
// so the fields right of it show "-59.9dB" whole.
constexpr StripItem kStripItems[] = {
    {COutRoute_Dlg::kNameButton, {4, 3, 98, 20}, nullptr, nullptr},
    {COutRoute_Dlg::kRoleButton, {4, 24, 98, 18}, nullptr, nullptr},
    {COutRoute_Dlg::kLevelSlider, {0, 42, 58, 170}, nullptr, nullptr},
    {COutRoute_Dlg::kMuteButton, {60, 50, 44, 20}, nullptr, nullptr},
    {COutRoute_Dlg::kPhaseButton, {60, 74, 44, 20}, nullptr, nullptr},
    {0, {58, 102, 48, 13}, "LEVEL", "电平"},
    {COutRoute_Dlg::kLevelEdit, {58, 116, 48, 18}, nullptr, nullptr},
    {0, {58, 146, 48, 13}, "DELAY", "延时"},
    {COutRoute_Dlg::kDelayEdit, {58, 160, 48, 18}, nullptr, nullptr},
};

}  // namespace

std::span<const StripItem> StripItems() { return kStripItems; }

// The first item with a matching id wins; an unknown id yields an empty QRect. Caption entries all
// use id 0, so id 0 finds the "LEVEL" caption's rectangle.
QRect StripItemRect(int nId) {
  for (const StripItem& i : kStripItems)
    if (i.nId == nId) return i.rc;
  return {};
}

}  // namespace lumora::panels

using lumora::panels::StripItemRect;

namespace {

constexpr NumKind kKindLevel = NumKind::kLevel;
const QColor kCaption(170, 174, 186);
const char kRefusalCn[] = "已经联调,禁止通道拷贝";

// The language is read from g_bChineseUi on each call, so texts built later follow a language
// switch.
QString Ui(const char* pszCn, const char* pszEn) {
  return QString::fromUtf8(g_bChineseUi ? pszCn : pszEn);
}

// Depth-first: a submenu is searched before the actions after it, and only leaf actions are
// matched by their data.
QAction* FindRoleAction(QMenu& menu, int nCommand) {
  for (QAction* a : menu.actions()) {
    if (a->menu()) {
      if (QAction* p = FindRoleAction(*a->menu(), nCommand)) return p;
    } else if (a->data().toInt() == nCommand) {
      return a;
    }
  }
  return nullptr;
}

}  // namespace

COutRoute_Dlg::COutRoute_Dlg(const lumora::PageServices& services, COutputDlg* pPage,
                             QWidget* parent)
    : QWidget(parent), m_services(services), m_pPage(pPage) {
  // Click focus lets a click anywhere on the strip take the focus away from an edit;
  // mousePressEvent also sets it explicitly.
  setFocusPolicy(Qt::ClickFocus);
  auto button = [this](int nId) {
    auto* b = new CBitButton(this, nId);
    const QRect rc = StripItemRect(nId);
    b->setFixedSize(rc.size());
    b->move(rc.topLeft());
    return b;
  };
  m_pName = button(kNameButton);
  m_pRole = button(kRoleButton);
  m_pRole->SetBitmaps(594, 595, 596, 596, 596, 596);
  m_pRole->SetDisabledBitmaps(641, 641);
  m_pRole->SetTextColors(QColor(220, 220, 220), QColor(255, 102, 0), QColor(255, 102, 0),
                         QColor(220, 220, 220), QColor(220, 220, 220), QColor(220, 220, 220));
  m_pRole->SetDisabledTextColor(QColor(210, 210, 210));
  m_pRole->m_bTextRightInset = true;
  // Arial 12, so "R-Subwoofer" stays clear of the drop arrow.
  m_pRole->setFont(g_fontArial12);
  m_pMute = button(kMuteButton);
  m_pMute->SetBitmaps(529, 530, 531, 526, 527, 528);
  m_pMute->SetDisabledBitmaps(4376, 4377);
  m_pPhase = button(kPhaseButton);

  // The level field spans 0..kOutputLevelMax and the delay field 0..kOutputDelayMax; both spins
  // stay hidden below and act only as the edits' value store and step source.
  m_level = lumora::panels::MakeNumField(this, kLevelEdit, kLevelSpin, kKindLevel, 0.1, 60.0,
                                         QString(), 0, lumora::model::kOutputLevelMax);
  m_delay = lumora::panels::MakeNumField(this, kDelayEdit, kDelaySpin, NumKind::kDelayMs, 1.0, 0.0,
                                         QString(), 0, lumora::model::kOutputDelayMax);
  for (const auto* f : {&m_level, &m_delay}) {
    f->edit->SetLimitText(6);
    // Arial 12: at 14 the strip's width would cut "-59.9dB".
    f->edit->setFont(g_fontArial12);
    f->edit->setGeometry(StripItemRect(f->edit->GetDlgCtrlID()));
    f->edit->SetArrowSpin(f->spin);
    // The filter lets eventFilter catch Tab and the strip's own keys while an edit has the focus.
    f->edit->installEventFilter(this);
    f->spin->hide();
    connect(f->edit, &CNumEdit::ctrlNavKey, this, [this](int nId, int nVk) { OnNavKey(nId, nVk); });
  }
  m_pSlider = new CBitmapSlider(this, kLevelSlider);
  m_pSlider->LoadTrackBitmaps(539, 539, true);
  m_pSlider->LoadThumbBitmaps(538, 282, true);
  m_pSlider->SetThumbMaskBitmap(4410);
  m_pSlider->SetRange(0, lumora::model::kOutputLevelMax);
  m_pSlider->SetMargins(7, 4, 1, 6);
  // The slider and the level edit are made buddies both ways.
  m_pSlider->SetBuddyEdit(m_level.edit);
  m_pSlider->EnableMouseMoveNotify(true);
  m_level.edit->SetBuddySlider(m_pSlider);
  m_pSlider->setGeometry(StripItemRect(kLevelSlider));

  connect(m_pName, &CBitButton::command, this, [this] { OnSelect(); });
  connect(m_pRole, &CBitButton::command, this, [this] { OnRoleButton(); });
  connect(m_pMute, &CBitButton::command, this, [this] { OnMute(); });
  connect(m_pPhase, &CBitButton::command, this, [this] { OnPhase(); });
  // The level edit and its spin both commit the spin's position; qobject_cast tells which signal
  // to connect, since the two classes declare different command signals.
  for (auto* c : {static_cast<QObject*>(m_level.edit), static_cast<QObject*>(m_level.spin)}) {
    auto go = [this] { OnLevel(m_level.spin->GetPos(), false); };
    if (auto* e = qobject_cast<CNumEdit*>(c))
      connect(e, &CNumEdit::command, this, go);
    else
      connect(static_cast<CNumSpin*>(c), &CNumSpin::command, this, go);
  }
  // The page reads this strip's delay itself; the strip only tells it which output changed.
  connect(m_delay.edit, &CNumEdit::command, this, [this] { m_pPage->OnDelayChanged(m_nOutput); });
  connect(m_delay.spin, &CNumSpin::command, this, [this] { m_pPage->OnDelayChanged(m_nOutput); });
  auto fromSlider = [this](int nId, int, bool bMoved) {
    // Signals from any other slider id are ignored; on release (bMoved) the focus goes to the
    // level edit.
    if (nId != kLevelSlider) return;
    OnLevel(m_pSlider->GetValue(), true);
    if (bMoved) m_level.edit->setFocus();
  };
  connect(m_pSlider, &CBitmapSlider::sliderMoving, this,
          [fromSlider](int nId, int nPos) { fromSlider(nId, nPos, false); });
  connect(m_pSlider, &CBitmapSlider::sliderMoved, this,
          [fromSlider](int nId, int nPos) { fromSlider(nId, nPos, true); });

  // The menu has no parent, so the unique_ptr owns it; each action carries its command in data()
  // for mousePressEvent, and the texts are filled in by ApplyStripLanguage.
  m_pContextMenu = std::make_unique<QMenu>();
  m_pContextMenu->addAction(QString())->setData(kMenuCopy);
  m_pContextMenu->addAction(QString())->setData(kMenuPaste);
  ApplyStripLanguage();
}

COutRoute_Dlg::~COutRoute_Dlg() = default;

void COutRoute_Dlg::LoadSkinBitmaps(int nBitmapId) {
  m_nBackground = nBitmapId;
  const QPixmap pm = CSkin::Pixmap(nBitmapId);
  // Without the background pixmap the strip falls back to kStripW x kStripH.
  setFixedSize(pm.isNull() ? QSize(lumora::panels::kStripW, lumora::panels::kStripH) : pm.size());
}

void COutRoute_Dlg::SetOutputIndex(int n) {
  m_nOutput = n;
  // The name button's pictures are offset by the output index: 400 + n normal and disabled, 420 +
  // n for the next two states, 410 + n for the rest.
  m_pName->SetBitmaps(400 + n, 420 + n, 420 + n, 410 + n, 410 + n, 410 + n);
  m_pName->SetDisabledBitmaps(400 + n, 400 + n);
  m_pSlider->SetDlgCtrlID(kLevelSlider);
  // The delay spin's index tells delay steps which output this field edits.
  m_delay.spin->SetIndex(n);
}

CKTV_OutData* COutRoute_Dlg::Output() const { return m_services.data.GetOutput(m_nOutput); }

int COutRoute_Dlg::Role() const { return OutputRole(m_nOutput); }

void COutRoute_Dlg::RefreshStrip() {
  const CKTV_OutData* out = Output();
  // Every Refresh method does nothing while the output index has no output in the model.
  if (!out) return;
  m_pMute->SetToggled(out->GetOn() != 0);
  RefreshPhase();
  RefreshLevel();
  RefreshDelay();
}

void COutRoute_Dlg::RefreshPhase() {
  if (const CKTV_OutData* out = Output()) m_pPhase->SetToggled(out->GetPolarity() != 0);
}

void COutRoute_Dlg::RefreshLevel() {
  if (const CKTV_OutData* out = Output()) {
    m_level.spin->SetPos(out->GetLevel());
    m_pSlider->SetValue(out->GetLevel());
    // The mute key is refreshed here as well, since a level change can switch the output on.
    m_pMute->SetToggled(out->GetOn() != 0);
  }
}

void COutRoute_Dlg::RefreshDelay() {
  if (const CKTV_OutData* out = Output()) m_delay.spin->SetPos(out->GetDelay());
}

void COutRoute_Dlg::RefreshRoleCaption() {
  m_pRole->setText(QString::fromUtf8(RoleText(Role(), g_bChineseUi)));
}

void COutRoute_Dlg::ApplyStripLanguage() {
  if (g_bChineseUi) {
    m_pPhase->SetBitmaps(4380, 4381, 4381, 4383, 4384, 4384);
    m_pPhase->SetDisabledBitmaps(4388, 4389);
  } else {
    m_pPhase->SetBitmaps(4370, 4371, 4371, 4373, 4374, 4374);
    m_pPhase->SetDisabledBitmaps(4378, 4379);
  }
  m_level.edit->ApplyLanguage();
  // The menu is expected to hold the two actions added in the constructor, copy first and paste
  // second.
  const auto acts = m_pContextMenu->actions();
  acts[0]->setText(Ui("复制", "Copy"));
  acts[1]->setText(Ui("粘贴", "Paste"));
  RefreshRoleCaption();
  update();
}

void COutRoute_Dlg::SetSelected(bool bSelected) {
  m_bSelected = bSelected;
  m_pName->SetToggled(bSelected);
}

void COutRoute_Dlg::EnableStrip(bool bEnable) {
  // An output with no role has every control, and the strip itself, follow bEnable.
  if (Role() == kRoleNone) {
    for (QWidget* w : {static_cast<QWidget*>(m_pRole), static_cast<QWidget*>(m_pMute),
                       static_cast<QWidget*>(m_pPhase), static_cast<QWidget*>(m_level.edit),
                       static_cast<QWidget*>(m_pSlider), static_cast<QWidget*>(m_pName)})
      w->setEnabled(bEnable);
    update();
    setEnabled(bEnable);
    return;
  }
  // An output with a role keeps its controls; only its role is fixed while the map is locked.
  setEnabled(true);
  for (QWidget* w : {static_cast<QWidget*>(m_pMute), static_cast<QWidget*>(m_pPhase),
                     static_cast<QWidget*>(m_level.edit), static_cast<QWidget*>(m_pSlider),
                     static_cast<QWidget*>(m_pName)})
    w->setEnabled(true);
  m_pRole->setEnabled(bEnable);
}

void COutRoute_Dlg::SetDelayKind(int nKind) {
  // Kinds 0, 1 and 2 are ms, cm and inch.
  m_delay.edit->SetValueKind(static_cast<NumKind>(std::clamp(nKind, 0, 2)), QString());
  // The delay the output holds, in the new unit: the field's own text may be an edit that was
  // never committed.
  RefreshDelay();
}

int COutRoute_Dlg::DelayPos() const { return m_delay.spin->GetPos(); }

QWidget* COutRoute_Dlg::Control(int nId) const { return lumora::panels::FindControl(*this, nId); }

// A zero-delay single shot runs fn from the event loop once the current handler has returned;
// because this strip is the context object, fn is dropped if the strip is destroyed first.
void COutRoute_Dlg::Post(std::function<void()> fn) { QTimer::singleShot(0, this, std::move(fn)); }

void COutRoute_Dlg::OnMute() {
  CKTV_OutData* out = Output();
  if (!out) return;
  // Toggles: any nonzero on byte becomes 0, zero becomes 1; OnPhase flips the polarity the same
  // way.
  const std::uint8_t byOn = out->GetOn() ? 0 : 1;
  out->SetOn(byOn);
  m_pMute->SetToggled(byOn != 0);
}

void COutRoute_Dlg::OnPhase() {
  CKTV_OutData* out = Output();
  if (!out) return;
  const std::uint8_t byPolarity = out->GetPolarity() ? 0 : 1;
  out->SetPolarity(byPolarity);
  m_pPhase->SetToggled(byPolarity != 0);
  // The page refreshes every strip's phase, since the model may have turned a linked partner's
  // too.
  if (m_pPage) m_pPage->RefreshPhases();
}

void COutRoute_Dlg::OnLevel(int nLevel, bool bFromSlider) {
  CKTV_OutData* out = Output();
  if (!out) return;
  // Any level change switches the output on.
  const bool bWasOff = !out->GetOn();
  if (!m_pPage->SetOutputLevel(m_nOutput, nLevel)) return;
  if (bWasOff) m_pMute->SetToggled(true);
  // Only the control that did not start the change is updated, so the edit and the slider do not
  // echo each other.
  if (bFromSlider)
    m_level.spin->SetPos(nLevel);
  else
    m_pSlider->SetValue(nLevel);
  // The sub-level follow-up is posted for roles above 21, so it runs after this level change has
  // finished.
  if (Role() > 21) Post([this] { m_pPage->OnStripSubLevel(); });
}

void COutRoute_Dlg::OnSelect() {
  // A click on the strip that is already selected and current does nothing.
  if (m_bSelected && m_nOutput == m_services.view.CurrentOutput()) return;
  const int n = m_nOutput;
  Post([this, n] { m_pPage->SelectOutput(n); });
}

QMenu* COutRoute_Dlg::PrepareRoleMenu() {
  // The table as it would stand if this output had no role, so its own family stays offered.
  const int r = Role();
  // The states are computed without this output, so the family of its own role stays offered.
  const RoleStates states = RoleStatesWithoutOutput(m_nOutput);

  // The shared role menu is loaded on first use in the current UI language.
  if (!g_menuRole) LoadRoleMenu(g_bChineseUi);
  QMenu& menu = *g_menuRole;
  if (QAction* none = FindRoleAction(menu, kRoleMenuFirstId)) {
    none->setEnabled(true);
    none->setChecked(r == kRoleNone);
  }
  for (int role = 1; role <= kMaxTableRole; ++role) {
    QAction* a = FindRoleAction(menu, kRoleMenuFirstId + role);
    if (!a) continue;
    if (role == r) {
      a->setChecked(true);
      a->setEnabled(true);
      continue;
    }
    // Any state other than these three leaves the action's check and enabled state as they were.
    switch (states[static_cast<std::size_t>(role)]) {
      case kRoleExcluded:
        a->setChecked(false);
        a->setEnabled(false);
        break;
      case kRoleTaken:
        a->setChecked(true);
        a->setEnabled(false);
        break;
      case kRoleFree:
        a->setChecked(false);
        a->setEnabled(true);
        break;
      default:
        break;
    }
  }
  return &menu;
}

void COutRoute_Dlg::OnRoleButton() {
  QMenu* menu = PrepareRoleMenu();
  const QAction* chosen = menu->exec(m_pRole->mapToGlobal(QPoint(0, m_pRole->height() + 2)));
  if (chosen) OnRoleCommand(chosen->data().toInt());
}

void COutRoute_Dlg::OnRoleCommand(int nCommand) {
  // Example: kRoleMenuFirstId + 4 gives role 4; a command outside the role range or the role the
  // output already has is ignored.
  const int nRole = nCommand - kRoleMenuFirstId;
  if (nRole < 0 || nRole > kMaxTableRole || nRole == Role()) return;
  const int n = m_nOutput;
  Post([this, n, nRole] { m_pPage->OnSpeakerRoleSet(n, nRole); });
}

QMenu* COutRoute_Dlg::PrepareContextMenu() {
  // Paste is offered only once some output has been copied, that is while nSource is not negative.
  m_pContextMenu->actions()[1]->setEnabled(g_ChannelCopy.nSource >= 0);
  return m_pContextMenu.get();
}

void COutRoute_Dlg::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  if (e->button() != Qt::RightButton) return QWidget::mousePressEvent(e);
  const QAction* chosen = PrepareContextMenu()->exec(e->globalPosition().toPoint());
  if (!chosen) return;
  // Any chosen action other than copy is taken as paste, and a paste from the menu also selects
  // this strip.
  if (chosen->data().toInt() == kMenuCopy)
    Copy();
  else
    Paste(true);
}

void COutRoute_Dlg::Copy() { g_ChannelCopy.SetSource(m_nOutput); }

void COutRoute_Dlg::Paste(bool bSelectAfter) {
  // A linked output refuses the paste with a message naming its role and channel, and no question
  // is asked.
  if (IsOutputLinked(m_nOutput)) {
    const QString strRole = m_pRole->text();
    m_services.prompts.MessageBox(
        g_bChineseUi ? strRole + QString::fromUtf8(kRefusalCn)
                     : QStringLiteral("%1 (%2) is linked with another output, and a linked output "
                                      "cannot take a copy. Unlink it first.")
                           .arg(strRole, QString::fromUtf8(g_strChName[m_nOutput])),
        CMessageBox::kOk);
    return;
  }
  const int nSource = g_ChannelCopy.nSource;
  // A source outside 0..7, or this output itself, is ignored without a message.
  if (nSource < 0 || nSource >= 8 || nSource == m_nOutput) return;
  const QString strFrom = QString::fromUtf8(g_strChName[nSource]);
  const QString strTo = QString::fromUtf8(g_strChName[m_nOutput]);
  const QString strAsk =
      g_bChineseUi
          ? QString::fromUtf8("是否拷贝") + strFrom + QString::fromUtf8("的数据到") + strTo
          : QStringLiteral("Whether copy ") + strFrom + QStringLiteral(" data to ") + strTo;
  if (m_services.prompts.MessageBox(strAsk, CMessageBox::kYesNo) != CMessageBox::kIdYes) return;
  const int n = m_nOutput;
  Post([this, nSource, n] { m_pPage->OnStripPaste(nSource, n); });
  // The select is queued after the paste and only when this strip is not already the selected
  // current output.
  if (bSelectAfter && !(m_bSelected && m_nOutput == m_services.view.CurrentOutput()))
    Post([this, n] { m_pPage->SelectOutput(n); });
}

void COutRoute_Dlg::OnNavKey(int nCtrlId, int nVirtualKey) {
  // Return moves like Right, and every other key is ignored. Example: Right on strip 3's level
  // edit focuses strip 4's level edit.
  if (nVirtualKey == VK_RETURN) nVirtualKey = VK_RIGHT;
  if (nVirtualKey != VK_LEFT && nVirtualKey != VK_RIGHT) return;
  const bool bRight = nVirtualKey == VK_RIGHT;
  const int n = m_nOutput;
  QWidget* target = nullptr;
  if (nCtrlId == kLevelEdit) {
    // On the level row, Left from strip 0 leaves the strips for the page's control left of them,
    // and Right from strip 7 goes to strip 0's delay edit.
    if (!bRight && n == 0)
      target = m_pPage->LevelLeftOfStrips();
    else if (bRight && n == 7)
      target = m_pPage->Strip(0)->DelayEdit();
    else
      target = m_pPage->Strip(bRight ? n + 1 : n - 1)->LevelEdit();
  } else if (nCtrlId == kDelayEdit) {
    // On the delay row, Left from strip 0 goes back to strip 7's level edit, and Right from strip
    // 7 leaves for page control 1004.
    if (!bRight && n == 0)
      target = m_pPage->Strip(7)->LevelEdit();
    else if (bRight && n == 7)
      target = m_pPage->Control(1004);
    else
      target = m_pPage->Strip(bRight ? n + 1 : n - 1)->DelayEdit();
  }
  if (target) target->setFocus(Qt::TabFocusReason);
}

bool COutRoute_Dlg::eventFilter(QObject* obj, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(obj, e);
  auto* k = static_cast<QKeyEvent*>(e);
  auto* edit = qobject_cast<CNumEdit*>(obj);
  if (k->key() == Qt::Key_Tab && edit) {
    // Tab goes the navigation's way to the right and no further.
    const int nId = edit->GetDlgCtrlID();
    // The move is posted so the edit's own handling of this key event ends first; returning true
    // keeps Qt's focus chain from also handling Tab.
    Post([this, nId] { OnNavKey(nId, VK_RIGHT); });
    return true;
  }
  if (HandleStripKey(*k)) return true;
  return QWidget::eventFilter(obj, e);
}

bool COutRoute_Dlg::HandleStripKey(const QKeyEvent& e) {
  if (e.modifiers() & Qt::ControlModifier) {
    // Copy and paste are posted, and a paste by key does not select the strip afterwards.
    if (e.key() == Qt::Key_C) return Post([this] { Copy(); }), true;
    if (e.key() == Qt::Key_V) return Post([this] { Paste(false); }), true;
  }
  // Escape closes nothing: the strip takes the focus.
  if (e.key() == Qt::Key_Escape) return setFocus(), true;
  return false;
}

void COutRoute_Dlg::keyPressEvent(QKeyEvent* e) {
  if (!HandleStripKey(*e)) QWidget::keyPressEvent(e);
}

void COutRoute_Dlg::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The background picture depends on the language; then each table entry with a caption draws its
  // text centred in its rectangle.
  p.drawPixmap(0, 0, CSkin::Pixmap(g_bChineseUi ? 390 : 844, g_bChineseUi, nullptr));
  p.setPen(kCaption);
  QFont f = g_fontArial12;
  p.setFont(f);
  for (const auto& item : lumora::panels::StripItems()) {
    if (!item.pszCaptionEn) continue;
    p.drawText(item.rc, Qt::AlignHCenter | Qt::AlignVCenter,
               QString::fromUtf8(g_bChineseUi ? item.pszCaptionCn : item.pszCaptionEn));
  }
}
