// The archive form of the effect block, the channels and the whole set: one round trip each, the
// effect block's bytes against a fixture, and short archives refused without a change.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "model/EffectData.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "platform/Archive.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using lumora::platform::Archive;

// Serializes the object into a new byte buffer through a writing Archive. A failed Serialize is
// recorded as a non-fatal expectation, so the caller still gets whatever bytes were written.
template <typename T>
Bytes Store(T& object) {
  Bytes out;
  Archive ar(out);
  EXPECT_TRUE(object.Serialize(ar));
  return out;
}

// Builds a reading Archive over the given bytes and returns Serialize's result, so tests can
// assert that a load was refused as well as that it succeeded.
template <typename T>
bool Load(T& object, const Bytes& bytes) {
  Archive ar(bytes.data(), bytes.size());
  return object.Serialize(ar);
}

// Appends v as four bytes, least significant first. For example, 20 gives 20, 0, 0, 0 and -1 gives
// four 0xFF bytes.
void PutInt32(Bytes& b, std::int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The expected prefix is a length byte, the six name characters, ten 32-bit values and a zero
// flag. Five filters follow, and only their total length, 5 × kSerializedSize, is checked.
TEST(ChannelArchive, NewEffectBlockStoresNameTenValuesFlagAndFiveFilters) {
  CEffect_Data fx;
  Bytes expected = {6, 'E', 'f', 'f', 'e', 'c', 't'};
  for (int v : {20, 84, 50, 68, 0, 18, 50, 0, 40, 0}) PutInt32(expected, v);
  PutInt32(expected, 0);  // all-flat
  const Bytes stored = Store(fx);
  ASSERT_EQ(stored.size(), expected.size() + 5 * CFilter::kSerializedSize);
  // Compares only the prefix, because the filters' bytes are not part of the fixture.
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + static_cast<long>(expected.size())), expected);
}

// b's B5 is set to 77 before the load and must still read 77 afterwards. This shows that reading
// writes the name, A3, B6 and the EQ gain but leaves B5 as it was.
TEST(ChannelArchive, EffectRoundTripKeepsB5) {
  CEffect_Data a, b;
  a.m_strName = "Hall";
  a.m_nA3 = 7;
  a.m_nB6 = 9;
  a.m_nB5 = 1;
  a.GetEq()[1]->SetGainIndex(300);
  b.m_nB5 = 77;
  ASSERT_TRUE(Load(b, Store(a)));
  EXPECT_EQ(b.GetName(), "Hall");
  EXPECT_EQ(b.m_nA3, 7);
  EXPECT_EQ(b.m_nB6, 9);
  EXPECT_EQ(b.m_nB5, 77) << "B5 is not in the archive";
  EXPECT_EQ(b.GetEq()[1]->GetGainCode(), 300);
}

// A level of 0 reads back as muted. Aux mix 1 is not stored, so the loaded copy keeps the 100 its
// own output held. The high pass at 70 is the default that neither object changed.
TEST(ChannelArchive, OutputRoundTrip) {
  CKTV_Data a, b;
  CKTV_OutData& o = *a.GetOutput(2);
  o.SetName("Rear L");
  o.SetLevel(0);
  o.SetDelay(123);
  o.SetSpeakerType(9);
  o.SetLimiterAttack(77);
  o.SetAuxMix1(5);  // not in the archive
  o.GetBand(6)->SetGainIndex(260);
  CKTV_OutData& back = *b.GetOutput(2);
  ASSERT_TRUE(Load(back, Store(o)));
  EXPECT_EQ(back.GetName(), "Rear L");
  EXPECT_TRUE(back.IsMuted());
  EXPECT_EQ(back.GetDelay(), 123);
  EXPECT_EQ(back.GetSpeakerType(), 9);
  EXPECT_EQ(back.GetLimiterAttack(), 77);
  EXPECT_EQ(back.GetAuxMix(0), 100);
  EXPECT_EQ(back.GetBand(6)->GetGainCode(), 260);
  EXPECT_EQ(back.GetHighPass()->GetFreq(), 70);
  // Re-storing the loaded copy must give the same bytes, so every stored field came back.
  EXPECT_EQ(Store(back), Store(o));
}

// A gain of 0 loads as a muted channel, and band 30's bandwidth index survives the trip.
TEST(ChannelArchive, MusicRoundTripSetsMutedFromGain) {
  CKTV_Data a, b;
  CMusic_InData& m = *a.GetMusicInput(1);
  m.SetGain(0);
  m.SetNoiseGate(66);
  m.GetBand(30)->SetBandwidthIndex(200);
  CMusic_InData& back = *b.GetMusicInput(1);
  ASSERT_TRUE(Load(back, Store(m)));
  EXPECT_TRUE(back.IsMuted());
  EXPECT_EQ(back.GetNoiseGate(), 66);
  EXPECT_EQ(back.GetBand(30)->GetBandwidthIndex(), 200);
  EXPECT_EQ(Store(back), Store(m));
}

// "Wireless" is exactly eight characters, so the whole name field is used and must come back
// without losing a byte.
TEST(ChannelArchive, MicRoundTripKeepsEightNameBytes) {
  CKTV_Data a, b;
  CMIC_InData& mic = *a.GetMicInput(0);
  mic.SetName("Wireless");
  mic.GetLowPass()->SetFreq(12000, false);
  CMIC_InData& back = *b.GetMicInput(0);
  ASSERT_TRUE(Load(back, Store(mic)));
  EXPECT_EQ(back.GetName(), "Wireless");
  EXPECT_EQ(back.GetLowPass()->GetFreq(), 12000);
  EXPECT_EQ(Store(back), Store(mic));
}

// Both sets come from the same constructor, so their channel counts match and the whole archive
// loads and re-stores byte for byte.
TEST(ChannelArchive, WholeSetRoundTripNeedsTheSameChannelCounts) {
  CKTV_Data a, b;
  a.GetOutput(7)->SetName("Sub");
  a.GetMusicInput(5)->SetNoiseGate(1);
  const Bytes stored = Store(a);
  ASSERT_TRUE(Load(b, stored));
  EXPECT_EQ(b.GetOutput(7)->GetName(), "Sub");
  EXPECT_EQ(Store(b), stored);
}

// A short archive (a truncated file) is refused and leaves the object as it was.
TEST(ChannelArchive, ShortArchivesAreRefusedAndChangeNothing) {
  // Each part of source gets one change, so its full archive differs from target's. A load that
  // applied part of the bytes would show up in target's re-stored bytes.
  CKTV_Data source, target;
  source.GetOutput(0)->SetName("Changed");
  source.GetMusicInput(0)->SetGain(1);
  source.GetMicInput(0)->SetName("Changed");
  source.GetEffect()->m_strName = "Changed";
  const std::vector<std::pair<const char*, std::function<Bytes(CKTV_Data&)>>> parts = {
      {"effect", [](CKTV_Data& d) { return Store(*d.GetEffect()); }},
      {"mic", [](CKTV_Data& d) { return Store(*d.GetMicInput(0)); }},
      {"music", [](CKTV_Data& d) { return Store(*d.GetMusicInput(0)); }},
      {"output", [](CKTV_Data& d) { return Store(*d.GetOutput(0)); }}};
  // Part numbers follow the order of the parts list: effect, mic, music, output.
  const auto load = [](CKTV_Data& d, int part, const Bytes& b) {
    switch (part) {
      case 0:
        return Load(*d.GetEffect(), b);
      case 1:
        return Load(*d.GetMicInput(0), b);
      case 2:
        return Load(*d.GetMusicInput(0), b);
      default:
        return Load(*d.GetOutput(0), b);
    }
  };
  for (int part = 0; part < 4; ++part) {
    const Bytes full = parts[part].second(source);
    const Bytes before = parts[part].second(target);
    // Each part is cut to one byte, to half its length and to one byte short. Every cut must be
    // refused, and target must store exactly the bytes it stored before.
    for (std::size_t cut : {std::size_t{1}, full.size() / 2, full.size() - 1}) {
      const Bytes shorter(full.begin(), full.begin() + static_cast<long>(cut));
      EXPECT_FALSE(load(target, part, shorter)) << parts[part].first << " cut at " << cut;
      EXPECT_EQ(parts[part].second(target), before) << parts[part].first << " cut at " << cut;
    }
  }
}

}  // namespace
