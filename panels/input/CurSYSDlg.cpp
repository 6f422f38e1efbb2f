/*
 * Builds a fixed-size system dialog with eight output groups, each holding limiter level, attack
 * and release fields, compressor level, ratio, attack and release fields, and a transfer graph,
 * plus a noise gate field for music input 0. BuildControls makes the frames, labels, source combo,
 * noise gate and hidden per-output combos. InitChannelControls then adds each group's fields and
 * graph and wires them to handlers that take the output index. LoadValues fills every field from
 * the model, and a loaded image runs it again. Each field handler writes to the model, redraws the
 * graph when the curve changes, and calls Mirror to refresh linked outputs.
 */
#include "panels/input/CurSYSDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>

#include "controls/ControlIds.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/Skin.h"
#include "controls/dialogs/DialogUnits.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "panels/PageDialog.h"
#include "panels/output/COM_EXT_LIMStatic.h"

namespace {

// ---- Layout, in dialog units of the template's Arial 8, measured as the other dialogs are.
QRect Dlu(int x, int y, int cx, int cy) {
  // Converts a rectangle in dialog units to pixels using Arial 8 metrics, so every position below
  // is given in template units.
  return lumora::dialogs::DluRect(x, y, cx, cy, lumora::dialogs::kArial8);
}

// Groups sit four to a row: output n lies in column n % 4 and row n / 4, and the pitches leave 2
// units between columns and 6 between rows.
constexpr int kGroupLeft = 46, kGroupTop = 24, kGroupW = 168, kGroupH = 116, kGroupPitchX = 170,
              kGroupPitchY = 122;
constexpr int kEditW = 38, kSpinW = 9, kFieldH = 12;
// Column offsets are measured from a group's left edge: limiter fields at 3, the graph at 51 and
// compressor fields at 120.
constexpr int kLimColumn = 3, kGraphColumn = 51, kCompColumn = 120;
constexpr int kGraphW = 67, kGraphH = 90, kGraphTop = 14;
// Rows of a group: level, ratio, attack, release.
constexpr int kRowTop[4] = {16, 42, 68, 94};
constexpr int kLabelLeft = 3, kLabelW = 44;

// Ids of the template.
constexpr int kGroupId = 5610, kLimLevelEdit = 5620, kLimLevelSpin = 5650, kLimAttackEdit = 5630,
              kLimAttackSpin = 5660, kLimReleaseEdit = 5700, kLimReleaseSpin = 5710,
              kCompLevelEdit = 9500, kCompLevelSpin = 9540, kRatioEdit = 9510, kRatioSpin = 9550,
              kCompAttackEdit = 9520, kCompAttackSpin = 9560, kCompReleaseEdit = 9530,
              kCompReleaseSpin = 9570, kGraphId = 2513;
constexpr int kNoiseGateEdit = 2059, kNoiseGateSpin = 2060, kSourceCombo = 2063,
              kSourceLabel = 2061, kNoiseGateLabel = 2062, kAttackScaleCombo = 5640,
              kSideCombo = 9130;
// Row labels of the two rows of groups: level, attack, release, then ratio.
constexpr int kRowLabelIds[2][4] = {{5600, 9136, 5601, 5602}, {5603, 9137, 5604, 5605}};
constexpr const char* kRowLabels[4] = {"Level", "Ratio", "At.Time", "Re.Time"};

// Value kinds of the fields (the numeric edit's kinds).
constexpr NumKind kKindDbu = NumKind::kLevelDbu, kKindAttack = NumKind::kAttack,
                  kKindMs = NumKind::kRelease, kKindRatio = NumKind::kRatio,
                  kKindGate = NumKind::kLevel;

// For example, output 5 is in column 1 and row 1, so its frame starts at x = 46 + 170 = 216 and y
// = 24 + 122 = 146.
QRect GroupRect(int n) {
  return Dlu(kGroupLeft + (n % 4) * kGroupPitchX, kGroupTop + (n / 4) * kGroupPitchY, kGroupW,
             kGroupH);
}
// A field of output n in a column and row of its group: the edit, then its spin.
QRect FieldRect(int n, int nColumn, int nRow) {
  // The same origin as GroupRect plus the column offset and the row's top; for output 5 the
  // compressor ratio edit lands at x = 216 + 120 = 336 and y = 146 + 42 = 188.
  return Dlu(kGroupLeft + (n % 4) * kGroupPitchX + nColumn,
             kGroupTop + (n / 4) * kGroupPitchY + kRowTop[nRow], kEditW, kFieldH);
}
QRect SpinRect(const QRect& edit) {
  // The spin starts one pixel right of the edit and matches its height; only the width is
  // converted from units, so it is a pixel measure of 9 units.
  return QRect(edit.right() + 1, edit.top(), Dlu(0, 0, kSpinW, 0).width(), edit.height());
}

// The template's texts; "&&" shows one ampersand. The first lacks the space the others have.
QString GroupCaption(int n) {
  // Outputs after the first number from 2, so n = 2 gives "CH3  Limiter && Compression".
  return n == 0 ? QStringLiteral("CH1  Limiter &&Compression")
                : QStringLiteral("CH%1  Limiter && Compression").arg(n + 1);
}

}  // namespace

CCurSYSDlg::CCurSYSDlg(const lumora::PageServices& services, QWidget* parent)
    : QDialog(parent), m_services(services), m_data(services.data) {
  // The size is set once from the template's extent and cannot be changed by the user.
  setFixedSize(Dlu(0, 0, kWidthDlu, kHeightDlu).size());
  setWindowTitle(g_bChineseUi ? QStringLiteral("系统") : QStringLiteral("System"));
  lumora::panels::ApplyDialogLook(*this);
  setAutoFillBackground(true);
  BuildControls();
  // InitChannelControls must run before LoadValues, because LoadValues dereferences every field's
  // spin and every graph.
  InitChannelControls();
  LoadValues();
  // A value typed and confirmed with Enter or Escape is stored at once.
  lumora::panels::KeepOpenOnFieldKeys(*this);
  // The dialog subscribes only after its values are loaded, so an event cannot reach half-built
  // controls.
  m_services.events.Subscribe(this);
}

// Unsubscribing here keeps the event source from calling a destroyed dialog.
CCurSYSDlg::~CCurSYSDlg() { m_services.events.Unsubscribe(this); }

void CCurSYSDlg::OnModelEvent(const lumora::ModelNotice& notice) {
  // Every other notice is ignored, so model changes made elsewhere show up only after the next
  // image load.
  if (notice.what == lumora::ModelEvent::kImageLoaded) LoadValues();
}

// There is no check on GetOutput's result, so n must be an existing output (0 to 7 here).
CKTV_OutData& CCurSYSDlg::Out(int n) const { return *m_data.GetOutput(n); }

CCurSYSDlg::Field CCurSYSDlg::MakeField(int nEditId, int nSpinId, NumKind nKind, double dScale,
                                        double dOffset, const char* pszUnit, int nLower,
                                        int nUpper) {
  // Wraps MakeNumField so the tables below can pass a plain C string for the unit.
  return lumora::panels::MakeNumField(this, nEditId, nSpinId, nKind, dScale, dOffset,
                                      QString::fromUtf8(pszUnit), nLower, nUpper);
}

void CCurSYSDlg::BuildControls() {
  // Frames first, so that the fields lie above them.
  for (int n = 0; n < 8; ++n) {
    m_groups[static_cast<std::size_t>(n)] = new QGroupBox(GroupCaption(n), this);
    lumora::controls::SetControlId(*m_groups[static_cast<std::size_t>(n)], kGroupId + n);
    m_groups[static_cast<std::size_t>(n)]->setGeometry(GroupRect(n));
  }
  // Every label is left-aligned, shares one text style and gets its id, so Control can find it.
  auto label = [this](int nId, const char* pszText, QRect rc) {
    auto* s = new CFontStatic(this);
    lumora::controls::SetControlId(*s, nId);
    s->SetTextStyle(QString::fromUtf8(pszText), 15, CSkin::Rgb(skincolor::kText), 0x40);
    s->SetAlignLeft(true);
    s->SetText(QString::fromUtf8(pszText));
    s->setGeometry(rc);
  };
  // Each row of groups gets four labels left of the first group, one per field row, at the same
  // heights as the fields.
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 4; ++k)
      label(kRowLabelIds[r][k], kRowLabels[k],
            Dlu(kLabelLeft, kGroupTop + r * kGroupPitchY + kRowTop[k], kLabelW, kFieldH));
  label(kSourceLabel, "Source", Dlu(kLabelLeft, 6, kLabelW, kFieldH));
  label(kNoiseGateLabel, "NoiseGate", Dlu(126, 6, 58, kFieldH));

  m_comboSource = new QComboBox(this);
  lumora::controls::SetControlId(*m_comboSource, kSourceCombo);
  m_comboSource->addItems({QStringLiteral("Main"), QStringLiteral("AUX"), QStringLiteral("High"),
                           QStringLiteral("Bluetooth")});
  m_comboSource->setGeometry(Dlu(kGroupLeft, 5, 60, 14));
  // Its meaning for the device is not known: choosing an item does nothing.

  const QRect gate = Dlu(186, 6, kEditW, kFieldH);
  // The noise gate spin is limited to positions 0 to 100, and the edit accepts at most 8
  // characters.
  m_noiseGate = MakeField(kNoiseGateEdit, kNoiseGateSpin, kKindGate, 1.0, 120, "", 0, 100);
  m_noiseGate.edit->SetLimitText(8);
  m_noiseGate.edit->setGeometry(gate);
  m_noiseGate.spin->setGeometry(SpinRect(gate));
  // The edit and the spin both send command, so typing and stepping store the value through the
  // same handler.
  connect(m_noiseGate.edit, &CNumEdit::command, this, [this] { OnNoiseGate(); });
  connect(m_noiseGate.spin, &CNumSpin::command, this, [this] { OnNoiseGate(); });

  // Six pairs of combos are built hidden, with template ids counting up from their base ids.
  for (int k = 0; k < 6; ++k) {
    auto* atk = new QComboBox(this);
    lumora::controls::SetControlId(*atk, kAttackScaleCombo + k);
    for (int m : {2, 4, 6, 8, 16, 32}) atk->addItem(QStringLiteral("Atk * %1").arg(m));
    atk->hide();
    connect(atk, &QComboBox::currentIndexChanged, this, [this, k] { OnLimiterRelease(k); });
    m_comboAttackScale[static_cast<std::size_t>(k)] = atk;
    auto* side = new QComboBox(this);
    lumora::controls::SetControlId(*side, kSideCombo + k);
    side->addItems({QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("L+R")});
    side->hide();
    // The item index picks which input sides OnInputSide switches off for output k.
    connect(side, &QComboBox::currentIndexChanged, this,
            [this, k](int nItem) { OnInputSide(k, nItem); });
    m_comboSide[static_cast<std::size_t>(k)] = side;
  }
}

void CCurSYSDlg::InitChannelControls() {
  struct Spec {
    int nEdit, nSpin;
    NumKind nKind;
    double dScale, dOffset;
    const char* pszUnit;
    int nLower, nUpper, nColumn, nRow;
  };
  // One row per FieldKind in FieldKind order, because rows are indexed by kind later. The two
  // level kinds use scale 0.1 and offset 30, the compressor release spans 50 to 5000 ms, and the
  // ratio spans 1 to 191.
  const Spec specs[kFieldKinds] = {
      {kLimLevelEdit, kLimLevelSpin, kKindDbu, 0.1, 30, "", 0, 420, kLimColumn, 0},
      {kLimAttackEdit, kLimAttackSpin, kKindAttack, 0, 0, "", 0, 206, kLimColumn, 2},
      {kLimReleaseEdit, kLimReleaseSpin, kKindMs, 0, 0, "ms", CKTV_OutData::kLimiterReleaseMinMs,
       CKTV_OutData::kLimiterReleaseMaxMs, kLimColumn, 3},
      {kCompLevelEdit, kCompLevelSpin, kKindDbu, 0.1, 30, "", 0, 360, kCompColumn, 0},
      {kRatioEdit, kRatioSpin, kKindRatio, 0, 0, "", 1, 191, kCompColumn, 1},
      {kCompAttackEdit, kCompAttackSpin, kKindAttack, 0, 0, "", 0, 206, kCompColumn, 2},
      {kCompReleaseEdit, kCompReleaseSpin, kKindMs, 0, 0, "ms", 50, 5000, kCompColumn, 3},
  };
  using Handler = void (CCurSYSDlg::*)(int);
  // Handlers are kept in the same order as specs, so handlers[k] is the handler for the field
  // built from specs[k].
  const Handler handlers[kFieldKinds] = {
      &CCurSYSDlg::OnLimiterLevel,     &CCurSYSDlg::OnLimiterAttack,
      &CCurSYSDlg::OnLimiterRelease,   &CCurSYSDlg::OnCompressorLevel,
      &CCurSYSDlg::OnCompressorRatio,  &CCurSYSDlg::OnCompressorAttack,
      &CCurSYSDlg::OnCompressorRelease};
  for (int n = 0; n < 8; ++n) {
    auto& row = m_fields[static_cast<std::size_t>(n)];
    for (int k = 0; k < kFieldKinds; ++k) {
      const Spec& s = specs[k];
      // Output n's controls take the base id plus n; for example, output 3's limiter attack gets
      // edit 5633 and spin 5663.
      Field& fd = row[static_cast<std::size_t>(k)] = MakeField(
          s.nEdit + n, s.nSpin + n, s.nKind, s.dScale, s.dOffset, s.pszUnit, s.nLower, s.nUpper);
      const QRect rc = FieldRect(n, s.nColumn, s.nRow);
      fd.edit->setGeometry(rc);
      fd.spin->setGeometry(SpinRect(rc));
      const Handler h = handlers[k];
      // The lambdas capture the member pointer and the output index, so fourteen connections per
      // output share seven handlers.
      connect(fd.edit, &CNumEdit::command, this, [this, h, n] { (this->*h)(n); });
      connect(fd.spin, &CNumSpin::command, this, [this, h, n] { (this->*h)(n); });
    }
    // Nothing keeps the compressor's level, attack and release: they are shown, not edited.
    for (FieldKind k : {kCompLevel, kCompAttack, kCompRelease}) {
      row[k].edit->EnableWindow(false);
      row[k].spin->setEnabled(false);
    }
    // The graph's id also counts up by output, from 2513.
    auto* g = new CCOM_EXT_LIMStatic(m_services, this, kGraphId + n);
    g->setGeometry(Dlu(kGroupLeft + (n % 4) * kGroupPitchX + kGraphColumn,
                       kGroupTop + (n / 4) * kGroupPitchY + kGraphTop, kGraphW, kGraphH));
    // CalcLayout runs after setGeometry, so the layout is worked out from the final size.
    g->CalcLayout();
    g->SetDrawMode(3);
    // A knee drag is stored and sent like a typed level, and the level field follows it.
    g->BindDbuControls(row[kLimLevel].spin, row[kLimLevel].edit);
    // The graph reports the output whose knee was dragged, and only the linked outputs' fields are
    // refreshed from the model.
    connect(g, &CCOM_EXT_LIMStatic::limiterLevelDragged, this,
            [this](int nOut) { Mirror(nOut, kLimLevel); });
    m_graphs[static_cast<std::size_t>(n)] = g;
  }
}

// Reads the model value for one field, in the same units that the field's spin position uses.
int CCurSYSDlg::ModelValue(int n, FieldKind kind) const {
  const CKTV_OutData& o = Out(n);
  switch (kind) {
    case kLimLevel:
      return o.GetLimiterLevel();
    case kLimAttack:
      return o.GetLimiterAttack();
    case kLimRelease:
      return o.GetLimiterReleaseMs();
    case kCompLevel:
      return o.GetCompressorLevel();
    case kCompRatio:
      // Only the low byte of the ratio is used, matching the uint8_t that OnCompressorRatio
      // stores.
      return o.GetCompressorRatio() & 0xFF;
    case kCompAttack:
      return o.GetCompressorAttack();
    case kCompRelease:
      // The model keeps the compressor release as an offset from kLimiterReleaseMinMs, and
      // OnCompressorRelease subtracts that offset again, so a shown value round-trips unchanged.
      return o.GetCompressorRelease() + CKTV_OutData::kLimiterReleaseMinMs;
    default:
      return 0;
  }
}

// Fields are filled through SetPos, and the graphs are pointed at the data and at their own
// output.
void CCurSYSDlg::LoadValues() {
  m_noiseGate.spin->SetPos(m_data.GetMusicInput(0)->GetNoiseGate());
  for (int n = 0; n < 8; ++n) {
    Out(n).GetAuxMixRecord(m_byAuxMix);
    // When loading, the ratio field takes byte 6 of the output's aux mix record read into
    // m_byAuxMix; Mirror, however, uses ModelValue for the ratio.
    for (int k = 0; k < kFieldKinds; ++k)
      m_fields[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)].spin->SetPos(
          k == kCompRatio ? m_byAuxMix[6] : ModelValue(n, static_cast<FieldKind>(k)));
    CCOM_EXT_LIMStatic* g = m_graphs[static_cast<std::size_t>(n)];
    g->SetOutputRoute(&m_data);
    g->SelectChannel(n);
  }
}

// Mirror writes nothing to the model. It only reads values back into the fields of outputs linked
// to n, and it redraws their graphs only for the level and ratio kinds, which change the curve.
void CCurSYSDlg::Mirror(int n, FieldKind kind) {
  for (int i = 0; i < 8; ++i) {
    if (i == n || !InSameLinkGroup(i, n)) continue;
    m_fields[static_cast<std::size_t>(i)][kind].spin->SetPos(ModelValue(i, kind));
    if (kind == kLimLevel || kind == kCompLevel || kind == kCompRatio)
      m_graphs[static_cast<std::size_t>(i)]->RefreshChannel();
  }
}

void CCurSYSDlg::OnLimiterLevel(int n) {
  m_pOut = &Out(n);
  CNumSpin* spin = m_fields[static_cast<std::size_t>(n)][kLimLevel].spin;
  // For example, with the compressor level at 200, a typed limiter level of 150 is raised to 200
  // and the spin shows 200.
  int code = spin->GetPos();
  // The compressor stays at or below the limiter.
  if (code < m_pOut->GetCompressorLevel()) {
    code = m_pOut->GetCompressorLevel();
    spin->SetPos(code);
  }
  // The value is stored after the clamp, so the model never holds a limiter level below the
  // compressor level that this dialog set.
  m_pOut->SetLimiterLevel(static_cast<short>(code));
  m_graphs[static_cast<std::size_t>(n)]->RefreshChannel();
  Mirror(n, kLimLevel);
}

void CCurSYSDlg::OnLimiterAttack(int n) {
  m_pOut = &Out(n);
  m_pOut->SetLimiterAttack(
      static_cast<short>(m_fields[static_cast<std::size_t>(n)][kLimAttack].spin->GetPos()));
  // Attack does not change the graph's curve, so only the linked fields are refreshed.
  Mirror(n, kLimAttack);
}

void CCurSYSDlg::OnLimiterRelease(int n) {
  m_pOut = &Out(n);
  m_pOut->SetLimiterReleaseMs(m_fields[static_cast<std::size_t>(n)][kLimRelease].spin->GetPos());
  Mirror(n, kLimRelease);
}

void CCurSYSDlg::OnCompressorLevel(int n) {
  m_pOut = &Out(n);
  CNumSpin* spin = m_fields[static_cast<std::size_t>(n)][kCompLevel].spin;
  int code = spin->GetPos();
  // The mirror rule: with the limiter at 300, a typed compressor level of 350 is lowered to 300.
  if (m_pOut->GetLimiterLevel() < code) {
    code = m_pOut->GetLimiterLevel();
    spin->SetPos(code);
  }
  m_pOut->SetCompressorLevel(static_cast<short>(code));
  m_graphs[static_cast<std::size_t>(n)]->RefreshChannel();
  Mirror(n, kCompLevel);
}

void CCurSYSDlg::OnCompressorRatio(int n) {
  m_pOut = &Out(n);
  m_pOut->SetCompressorRatio(
      static_cast<std::uint8_t>(m_fields[static_cast<std::size_t>(n)][kCompRatio].spin->GetPos()));
  m_graphs[static_cast<std::size_t>(n)]->RefreshChannel();
  Mirror(n, kCompRatio);
}

void CCurSYSDlg::OnCompressorAttack(int n) {
  m_pOut = &Out(n);
  m_pOut->SetCompressorAttack(
      static_cast<short>(m_fields[static_cast<std::size_t>(n)][kCompAttack].spin->GetPos()));
  Mirror(n, kCompAttack);
}

// The shown milliseconds are stored less kLimiterReleaseMinMs; ModelValue adds the same amount
// back.
void CCurSYSDlg::OnCompressorRelease(int n) {
  m_pOut = &Out(n);
  m_pOut->SetCompressorRelease(
      static_cast<short>(m_fields[static_cast<std::size_t>(n)][kCompRelease].spin->GetPos() -
                         CKTV_OutData::kLimiterReleaseMinMs));
  Mirror(n, kCompRelease);
}

void CCurSYSDlg::OnNoiseGate() {
  // There is one noise gate for the dialog, and it is kept on music input 0.
  m_data.GetMusicInput(0)->SetNoiseGate(m_noiseGate.spin->GetPos());
}

// Item 0 (L) turns the right input off, item 1 (R) turns the left one off, and item 2 (L+R) leaves
// both on.
void CCurSYSDlg::OnInputSide(int k, int nItem) {
  CKTV_OutData& o = Out(k);
  o.SetLeftInputOff(nItem == 1);
  o.SetRightInputOff(nItem == 0);
}

// Finds a child by its template id, which covers every control given an id through SetControlId
// above.
QWidget* CCurSYSDlg::Control(int nId) const { return lumora::panels::FindControl(*this, nId); }

void CCurSYSDlg::keyPressEvent(QKeyEvent* e) {
  // When KeepOpenOnKey reports the key as handled, QDialog's default handling is skipped, so Enter
  // and Escape do not close the dialog.
  if (!lumora::panels::KeepOpenOnKey(*this, e)) QDialog::keyPressEvent(e);
}
