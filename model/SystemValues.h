#pragma once
// The single system settings the view edits one at a time. Each is written here under the send
// lock, so the worker never reads half an edit, and each knows the items that carry it to the
// device; the senders queue exactly those, or mark the one the change walk builds
// (DeviceSenders::SetSystemValue).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace lumora::model {

enum class SystemValue {
  kInputType,    // pc_source_set byte 0; items 2 and 8, queued even when unchanged
  kMasterLevel,  // system_extra byte 0 (the volume slider); item 8
  kBootSource,   // system_extra byte 1 (the source the device starts with); item 8
  kSoundField,   // sound_delay_field's button byte 0..3; item 64
  kEqBandMode,   // system_data byte 7 (0: 31 bands, 1: 10); goes out with the full send after it
  kMasterOn,     // system_data byte 6 (1 sound on, 0 muted); item 5, marked by SetMasterDirty
  // The master volume of source types 1, 2, 3 and 5: pc_source_set byte 2 + type; item 2,
  // marked for the change walk rather than queued, so a drag of the fader gives the channels
  // their turns instead of piling frames up ahead of them.
  kVolumeHiLevel,
  kVolumePhone,
  kVolumeAux1,
  kVolumeAux3,
  kSystemFlag,  // system_data byte 4, the device's switched flag that locks the input EQ; item 5
  // system_data bytes 2, 3 and 5: music group delay, noise threshold, mixer threshold; they go
  // out with the next system-data poll (SetMasterDirty), so no item is queued for them.
  kMusicGroupDelay,
  kNoiseThreshold,
  kMixerThreshold,
  // The level page's: the active source alone (pc_source_set byte 0; item 2) and the system
  // master 0..66 (system_data byte 0), which goes out through the master's dirty mark.
  kActiveSource,
  kSystemMaster,
};

// The master-volume value of a source type; none for the types that store no volume (0, 4, 6).
std::optional<SystemValue> SourceVolumeValue(int nSourceType);

// The system items that carry a value, in the order they are queued.
std::span<const int> ItemsOf(SystemValue value);
// True when the items go out even if the write changed nothing (a source is re-announced).
bool QueuesUnchanged(SystemValue value);
// True when a change of the value marks item 2 for the change walk's master place.
bool MarksSourceSet(SystemValue value);
// True when the value leaves in item 5 built by the change walk's master place (the page marks it
// with SetMasterDirty).
bool MarksSystemData(SystemValue value);

// A value that leaves through the master's place is pending from its write until the walk builds
// its item: a reply to a read sent before then holds what the device had, which is older than
// the user's value, so it leaves the pending bytes alone (record 0593).
// Takes a reply to a read of item 2 or 5 (eight bytes) into the system block but its pending
// bytes, under the send lock; other items are not taken.
void TakeSystemItemReply(int nItem, std::span<const std::uint8_t, 8> payload);
// Whether byte nByte of item 2 or 5 is pending, under the send lock.
bool IsPendingByte(int nItem, std::size_t nByte);
// The walk builds item 2 or 5 from the block now: none of its bytes is pending any more.
void ClearPendingBytes(int nItem);

// The master volumes (of each source and of the system) run 0..kMasterVolumeMax; a new set
// starts at kMasterVolumeDefault.
inline constexpr int kMasterVolumeMax = 66;
inline constexpr int kMasterVolumeDefault = 60;
// Puts every master volume above the range back to its default, under the send lock; true when
// one changed. The master fader can show no other value, and would report the data as bad again.
bool ResetMasterVolumesOutOfRange();

// Reads the value's byte under the send lock.
int ReadSystemValue(SystemValue value);
// Writes the byte under the send lock; true when it changed.
bool WriteSystemValue(SystemValue value, int nValue);
// Writes output nOutput's (0..7) speaker-role byte of the system block under the send lock;
// false for an output outside 0..7.
bool WriteSpeakerRoleByte(int nOutput, int nRole);

// An output's role byte of the system image (system_spk_type), under the send lock; the reply
// parser writes the same bytes on the worker. -1 for an output outside 0..7.
int ReadSpeakerRole(int nOutput);
void WriteSpeakerRole(int nOutput, int nRole);

}  // namespace lumora::model
