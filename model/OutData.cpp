/*
 * Models one output channel: level, delay, polarity, graphic-EQ mode, speaker type and crossover,
 * aux mix, limiter, source mix and L/R selection, plus a filter chain and its display curve.
 * Setters hold g_csSend, store the value and mark their group's dirty flag only while g_bOnline is
 * set. Several setters then push their group to every other output in the same link group through
 * ForEachLinked. The ApplyLinked* methods on the receiving side raise the receiver's own flag.
 * Serialize reads everything before changing anything.
 */
#include "model/OutData.h"

#include <algorithm>

#include "model/ChannelItems.h"
#include "model/Conversions.h"
#include "model/OutputLinks.h"
#include "model/SpeakerRoles.h"

using lumora::model::SendLock;
using lumora::platform::Rect;

namespace {
constexpr int kBands = 31;
constexpr int kLeft = 40, kTop = 10;
constexpr int kTweeterGraphKind = 11, kOtherGraphKind = 12;

struct CrossoverDefault {
  int nHp, nLp;
};

// Default crossover of each speaker type 0..26; a type past the table is full range. The front
// and rear subwoofers (25, 26) take the subwoofer crossover, as the pages treat every role above
// 21 as a subwoofer.
CrossoverDefault DefaultCrossover(int t) {
  // Type 2 gives a 600 high-pass and a 2900 low-pass; types 0, 6, 12, 21 and anything above 26
  // fall to the default of 20 and 20000.
  switch (t) {
    case 1:
    case 7:
    case 13:
    case 16:
    case 19:
      return {5300, 20000};
    case 2:
    case 8:
      return {600, 2900};
    case 3:
    case 9:
    case 14:
    case 17:
    case 20:
      return {70, 360};
    case 4:
    case 10:
      return {600, 20000};
    case 5:
    case 11:
      return {70, 2900};
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
      return {27, 55};
    default:
      return {20, 20000};
  }
}
}  // namespace

CKTV_OutData::CKTV_OutData() = default;

template <typename Fn>
void CKTV_OutData::ForEachLinked(Fn fn) {
  // The loop covers outputs 0..7 only, so an output indexed 8 or more has no link partners.
  if (m_byIndex >= 8) return;
  for (int i = 0; i < 8; ++i) {
    CKTV_OutData* p = g_pOutData[i];
    // Skips itself (by index and by pointer), empty slots and outputs in another link group; with
    // groups 0,0,1,… output 0 reaches output 1 only.
    if (i == m_byIndex || !p || p == this || g_nLinkGroup[i] != g_nLinkGroup[m_byIndex]) continue;
    fn(*p);
  }
}

void CKTV_OutData::BuildEq(int nLastBand, int nXoverItem, int nHpGraphKind, int nHpHz, int nLpHz) {
  // The chain is tagged with m_byIndex, so SetIndex must come before BuildEq.
  m_EQ.m_nOwner = m_byIndex;
  m_EQ.BuildGraphicBands(nLastBand, nXoverItem, nHpGraphKind, nHpHz, nLpHz);
}

void CKTV_OutData::SetIndex(std::uint8_t n) {
  SendLock lock(g_csSend);
  m_byIndex = n;
  // Outputs 0..5 get one side selected by parity: an even index turns on left and an odd one right
  // (output 3 sets m_byRightSel); 6 and 7 keep their defaults.
  if (n <= 5) (n % 2 == 0 ? m_byLeftSel : m_byRightSel) = 1;
}

void CKTV_OutData::SetName(const std::string& s) {
  SendLock lock(g_csSend);
  m_strName = s;
  m_bNameDirty = g_bOnline.load();
}

std::string CKTV_OutData::GetName() const {
  SendLock lock(g_csSend);
  return m_strName;
}

// ---- Level group.

void CKTV_OutData::SetLevel(short n) {
  SendLock lock(g_csSend);
  m_nLevel = n;
  // Level 0 means muted, so the mute state follows the last level set here.
  m_bMuted = n == 0;
  m_bLevelDirty = g_bOnline.load();
}

void CKTV_OutData::SetDelay(short n) {
  SendLock lock(g_csSend);
  m_nDelay = n;
  m_bLevelDirty = g_bOnline.load();
}

void CKTV_OutData::SetOn(std::uint8_t n) {
  SendLock lock(g_csSend);
  m_byOn = n;
  m_bLevelDirty = g_bOnline.load();
}

void CKTV_OutData::SetPolarity(std::uint8_t n) {
  SendLock lock(g_csSend);
  m_byPolarity = n;
  PassLevelToLinked();
  m_bLevelDirty = g_bOnline.load();
}

void CKTV_OutData::ApplyFixedBands() {
  for (int i = 0; i < kBands && i < m_EQ.GetSize(); ++i) m_EQ[i]->SetFreqFixed(m_byGeqMode != 0);
}

void CKTV_OutData::SetGeqMode(std::uint8_t n) {
  SendLock lock(g_csSend);
  m_byGeqMode = n;
  ApplyFixedBands();
  // Linked outputs take over only the GEQ mode; PassLevelToLinked passes nothing else.
  PassLevelToLinked();
  m_bLevelDirty = g_bOnline.load();
}

// ---- Speaker type.

void CKTV_OutData::SetSpeakerType(std::uint8_t t) {
  SendLock lock(g_csSend);
  m_bySpeakerType = t;
  ApplySpeakerCrossover(t);
}

void CKTV_OutData::SetSpeakerTypeKeepCrossover(std::uint8_t t) {
  SendLock lock(g_csSend);
  m_bySpeakerType = t;
  // Only the high-pass graph kind follows the new role; frequencies, characteristics and slopes
  // stay as they were.
  GetHighPass()->SetGraphKind(IsTweeterRole(t) ? kTweeterGraphKind : kOtherGraphKind);
}

void CKTV_OutData::SetSpeakerTypeAndCrossover(std::uint8_t t, const std::uint8_t rec[8]) {
  SendLock lock(g_csSend);
  m_bySpeakerType = t;
  CFilter* filters[2] = {GetHighPass(), GetLowPass()};
  for (int k = 0; k < 2; ++k) {
    // rec holds two 4-byte halves, high-pass first, each as frequency low byte, frequency high
    // byte, characteristic and slope; bytes 0x58 0x02 give 600.
    const std::uint8_t* p = rec + 4 * k;
    CFilter::DeferUpdate defer(*filters[k]);
    filters[k]->SetFreq(p[0] | (p[1] << 8), true);
    filters[k]->SetCharacteristic(p[2], true);
    filters[k]->SetSlope(p[3], true);
  }
}

void CKTV_OutData::ApplySpeakerCrossover(std::uint8_t t) {
  SendLock lock(g_csSend);
  // The kind is reset first, so a move from a tweeter role to another role drops the tweeter kind.
  GetHighPass()->SetGraphKind(kOtherGraphKind);
  const CrossoverDefault d = DefaultCrossover(t);
  if (IsTweeterRole(t)) GetHighPass()->SetGraphKind(kTweeterGraphKind);
  const int hz[2] = {d.nHp, d.nLp};
  CFilter* filters[2] = {GetHighPass(), GetLowPass()};
  for (int k = 0; k < 2; ++k) {
    CFilter::DeferUpdate defer(*filters[k]);
    filters[k]->SetFreq(hz[k], true);
    filters[k]->SetCharacteristic(CFilter::kButterworth, true);
    filters[k]->SetSlope(1, true);
  }
}

// ---- AUX-mix group.

void CKTV_OutData::SetAuxMix(int i, std::uint8_t n) {
  SendLock lock(g_csSend);
  // An unchanged value returns early with no flag; this per-input aux mix is not passed to linked
  // outputs, unlike the ratio and the mask.
  if (m_byAuxMix[i] == n) return;
  m_byAuxMix[i] = n;
  m_bAuxMixDirty = g_bOnline.load();
}

void CKTV_OutData::SetCompressorRatio(std::uint8_t n) {
  SendLock lock(g_csSend);
  m_byCompRatio = n;
  PassAuxMixToLinked();
  m_bAuxMixDirty = g_bOnline.load();
}

void CKTV_OutData::SetMixInputMask(std::uint8_t n) {
  SendLock lock(g_csSend);
  m_byMixMask = n;
  PassAuxMixToLinked();
  m_bAuxMixDirty = g_bOnline.load();
}

// ---- Limiter group.

namespace {
template <typename T>
bool Store(T& member, T value) {
  // Returns false when the value is unchanged, so the limiter and source-mix setters then skip
  // both linking and the dirty flag.
  if (member == value) return false;
  member = value;
  return true;
}
}  // namespace

void CKTV_OutData::SetLimiterLevel(short n) {
  SendLock lock(g_csSend);
  if (!Store(m_nLimiterLevel, n)) return;
  PassLimiterToLinked();
  m_bLimiterDirty = g_bOnline.load();
}

void CKTV_OutData::SetLimiterAttack(short n) {
  SendLock lock(g_csSend);
  if (!Store(m_nLimiterAttack, n)) return;
  PassLimiterToLinked();
  m_bLimiterDirty = g_bOnline.load();
}

void CKTV_OutData::SetLimiterRelease(short n) {
  SendLock lock(g_csSend);
  if (!Store(m_nLimiterRelease, n)) return;
  PassLimiterToLinked();
  m_bLimiterDirty = g_bOnline.load();
}

void CKTV_OutData::SetLimiterReleaseMs(int nMs) {
  // The milliseconds are clamped to the limiter's range and stored as an offset from its minimum,
  // so any value at or below kLimiterReleaseMinMs stores 0.
  const int ms = std::clamp(nMs, kLimiterReleaseMinMs, kLimiterReleaseMaxMs);
  SetLimiterRelease(static_cast<short>(ms - kLimiterReleaseMinMs));
}

void CKTV_OutData::SetHighPassOff(std::uint8_t n) {
  SendLock lock(g_csSend);
  if (!Store(m_byHighPassOff, n)) return;
  PassLimiterToLinked();
  m_bLimiterDirty = g_bOnline.load();
}

void CKTV_OutData::SetLowPassOff(std::uint8_t n) {
  SendLock lock(g_csSend);
  if (!Store(m_byLowPassOff, n)) return;
  PassLimiterToLinked();
  m_bLimiterDirty = g_bOnline.load();
}

// ---- Source-mix group.

void CKTV_OutData::SetHiLevelMix(int i, std::uint8_t n) {
  SendLock lock(g_csSend);
  if (!Store(m_byHiLevelMix[i], n)) return;
  m_bSourceMixDirty = g_bOnline.load();
}

void CKTV_OutData::SetBluetoothMixL(std::uint8_t n) {
  SendLock lock(g_csSend);
  if (!Store(m_byBtMixL, n)) return;
  m_bSourceMixDirty = g_bOnline.load();
}

void CKTV_OutData::SetBluetoothMixR(std::uint8_t n) {
  SendLock lock(g_csSend);
  if (!Store(m_byBtMixR, n)) return;
  m_bSourceMixDirty = g_bOnline.load();
}

// ---- L/R selection.

void CKTV_OutData::SetLeftInputOff(bool bOff) {
  SendLock lock(g_csSend);
  m_byLeftSel = bOff ? 0 : 1;
  PassLRMixToLinked();
  m_bLRMixDirty = g_bOnline.load();
}

void CKTV_OutData::SetRightInputOff(bool bOff) {
  SendLock lock(g_csSend);
  m_byRightSel = bOff ? 0 : 1;
  PassLRMixToLinked();
  m_bLRMixDirty = g_bOnline.load();
}

// ---- Linking.

void CKTV_OutData::PassLevelToLinked() {
  ForEachLinked([&](CKTV_OutData& o) { o.ApplyLinkedLevel(m_byGeqMode); });
}

void CKTV_OutData::PassAuxMixToLinked() {
  // The receiver reads bytes 0..5 as the six aux mixes, byte 6 as the ratio and byte 7 as the
  // mask.
  std::uint8_t aux[8];
  GetAuxMixRecord(aux);
  ForEachLinked([&](CKTV_OutData& o) { o.ApplyLinkedAuxMix(aux); });
}

void CKTV_OutData::PassLimiterToLinked() {
  ForEachLinked([&](CKTV_OutData& o) {
    o.ApplyLinkedLimiter(m_nLimiterLevel, m_nLimiterAttack, m_nLimiterRelease, m_byHighPassOff,
                         m_byLowPassOff);
  });
}

void CKTV_OutData::PassLRMixToLinked() {
  ForEachLinked([](CKTV_OutData& o) { o.ApplyLinkedLRMix(); });
}

void CKTV_OutData::ApplyLinkedLevel(std::uint8_t byGeqMode) {
  SendLock lock(g_csSend);
  // The receiver keeps its own level and only refreshes its mute from it; fixed bands are
  // reapplied only when the mode actually changes.
  m_bMuted = m_nLevel == 0;
  if (m_byGeqMode != byGeqMode) {
    m_byGeqMode = byGeqMode;
    ApplyFixedBands();
  }
  m_bLevelDirty = g_bOnline.load();
}

void CKTV_OutData::ApplyLinkedAuxMix(const std::uint8_t aux[8]) {
  SendLock lock(g_csSend);
  std::copy(aux, aux + 6, m_byAuxMix);
  m_byCompRatio = aux[6];
  m_byMixMask = aux[7];
  m_bAuxMixDirty = g_bOnline.load();
}

void CKTV_OutData::ApplyLinkedLimiter(short nLevel, short nAttack, short nRelease,
                                      std::uint8_t byHpOff, std::uint8_t byLpOff) {
  SendLock lock(g_csSend);
  m_nLimiterLevel = nLevel;
  m_nLimiterAttack = nAttack;
  m_nLimiterRelease = nRelease;
  m_byHighPassOff = byHpOff;
  m_byLowPassOff = byLpOff;
  m_bLimiterDirty = g_bOnline.load();
}

// ---- Filter chain.

void CKTV_OutData::SetAllBandsBypass(bool b) {
  for (int i = 0; i < m_EQ.GetSize(); ++i) m_EQ[i]->SetAllBypass(b);
}

bool CKTV_OutData::UpdateAllBypassed() {
  bool all = true;
  // True only if every filter is bypassed, the crossover filters included; the result is cached in
  // m_bAllBypassed.
  for (int i = 0; i < m_EQ.GetSize(); ++i) all = all && m_EQ[i]->IsBypassed();
  m_bAllBypassed = all;
  return all;
}

void CKTV_OutData::CopyEqFrom(const CKTV_OutData& src) {
  SendLock lock(g_csSend);
  m_EQ.CopyFrom(src.m_EQ);
  // The chain, GEQ mode and crossover-off flags come from src, but mute is recomputed from this
  // output's own level; no dirty flag is raised here.
  m_bMuted = m_nLevel == 0;
  m_byGeqMode = src.m_byGeqMode;
  ApplyFixedBands();
  m_byHighPassOff = src.m_byHighPassOff;
  m_byLowPassOff = src.m_byLowPassOff;
  UpdateCurve();
}

void CKTV_OutData::FlattenBandsFrom(int nFirst) {
  SendLock lock(g_csSend);
  // Bands nFirst..30 return to flat at their third-octave frequency; a negative nFirst starts at
  // band 0, and a missing band is skipped.
  for (int i = std::max(nFirst, 0); i < 31; ++i)
    if (CFilter* f = GetBand(i)) f->ResetBand(g_nThirdOctFreq[i]);
  UpdateCurve();
}

void CKTV_OutData::SetAllDirty(bool b) {
  SendLock lock(g_csSend);
  m_bLRMixDirty = b;
  m_bLevelDirty = b;
  m_bLimiterDirty = b;
  m_bAuxMixDirty = b;
  m_bSourceMixDirty = b;
  lumora::model::StepAllFilters(m_EQ, b);
}

bool CKTV_OutData::TakeCrossoverDirty() {
  bool any = false;
  // Each dirty crossover filter steps its sent frequency; the result says whether either one was
  // dirty, so a dirty low-pass alone still returns true.
  for (CFilter* f : {GetHighPass(), GetLowPass()}) {
    if (!f->IsDirty()) continue;
    f->StepSentFreq(false);
    any = true;
  }
  return any;
}

// ---- Display curve.

void CKTV_OutData::LayoutCurve(Rect rcGraph) {
  m_nGraphHeight = rcGraph.Height();
  m_nGraphWidth = rcGraph.Width();
  for (int i = 0; i < kGraphPoints; ++i) {
    m_ptCurve[i] = {FreqToX(g_dGraphFreq[i], m_nGraphWidth) + kLeft, m_nGraphHeight / 2};
    m_ptfCurve[i].x = FreqToXF(g_dGraphFreq[i], m_nGraphWidth) + static_cast<float>(kLeft);
  }
  m_EQ.Layout(rcGraph);
  // The chain's float x values are overwritten with this output's own, so the summed curve lines
  // up with m_ptfCurve.
  for (int i = 0; i < kGraphPoints; ++i) m_EQ.m_ptfCurve[i].x = m_ptfCurve[i].x;
  UpdateCurve();
}

void CKTV_OutData::UpdateZeroLine() { m_nZeroY = GainToY(0.0, m_nGraphHeight) + kTop; }

void CKTV_OutData::UpdateCurve() {
  UpdateZeroLine();
  m_EQ.SumResponseFloat();
  // Only y is copied; x comes from LayoutCurve, which must have run for the points to sit on the
  // graph.
  for (int i = 0; i < kGraphPoints; ++i) m_ptfCurve[i].y = m_EQ.m_ptfCurve[i].y;
}

// ---- Archive.

bool CKTV_OutData::Serialize(lumora::platform::Archive& ar) {
  SendLock lock(g_csSend);
  if (ar.IsStoring()) {
    ar.WriteString(m_strName);
    ar.WriteByte(m_byOn);
    ar.WriteByte(m_byPolarity);
    // The 16-bit fields are stored as words through a cast, and loading casts them back to short.
    ar.WriteWord(static_cast<std::uint16_t>(m_nLevel));
    ar.WriteWord(static_cast<std::uint16_t>(m_nDelay));
    ar.WriteByte(m_bySpeakerType);
    ar.WriteByte(m_byLeftSel);
    ar.WriteByte(m_byRightSel);
    ar.WriteByte(m_byThirdSel);
    ar.WriteByte(m_byBalance);
    ar.WriteWord(static_cast<std::uint16_t>(m_nLimiterAttack));
    ar.WriteWord(static_cast<std::uint16_t>(m_nLimiterLevel));
    ar.WriteWord(static_cast<std::uint16_t>(m_nLimiterRelease));
    ar.WriteInt32(m_bAllBypassed);
    return m_EQ.Serialize(ar);
  }
  std::string name;
  std::uint8_t on = 0, polarity = 0, spk = 0, left = 0, right = 0, third = 0, balance = 0;
  std::uint16_t level = 0, delay = 0, attack = 0, limLevel = 0, release = 0;
  std::int32_t allBypassed = 0;
  // The && chain stops at the first failed read; together with the size check below, a short
  // archive returns false before any member changes.
  const bool ok = ar.ReadString(name) && ar.ReadByte(on) && ar.ReadByte(polarity) &&
                  ar.ReadWord(level) && ar.ReadWord(delay) && ar.ReadByte(spk) &&
                  ar.ReadByte(left) && ar.ReadByte(right) && ar.ReadByte(third) &&
                  ar.ReadByte(balance) && ar.ReadWord(attack) && ar.ReadWord(limLevel) &&
                  ar.ReadWord(release) && ar.ReadInt32(allBypassed);
  if (!ok || ar.Remaining() < static_cast<std::size_t>(m_EQ.GetSize()) * CFilter::kSerializedSize)
    return false;
  m_strName = name;
  m_byOn = on;
  m_byPolarity = polarity;
  m_nLevel = static_cast<short>(level);
  m_nDelay = static_cast<short>(delay);
  m_bySpeakerType = spk;
  m_byLeftSel = left;
  m_byRightSel = right;
  m_byThirdSel = third;
  m_byBalance = balance;
  m_nLimiterAttack = static_cast<short>(attack);
  m_nLimiterLevel = static_cast<short>(limLevel);
  m_nLimiterRelease = static_cast<short>(release);
  m_bAllBypassed = allBypassed;
  m_bMuted = m_nLevel == 0;
  return m_EQ.Serialize(ar);
}
