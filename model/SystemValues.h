#pragma once
// The single system settings the view edits one at a time. Each is written here under the send
// lock, so the worker never reads half an edit, and each knows the items that carry it to the
// device; the senders queue exactly those (DeviceSenders::SetSystemValue).
#include <span>

namespace lumora::model {

enum class SystemValue {
  kInputType,    // pc_source_set byte 0; items 2 and 8, queued even when unchanged
  kMasterLevel,  // system_extra byte 0 (the volume slider); item 8
  kBootSource,   // system_extra byte 1 (the source the device starts with); item 8
  kSoundField,   // sound_delay_field's button byte 0..3; item 64
  kEqBandMode,   // system_data byte 7 (0: 31 bands, 1: 10); goes out with the full send after it
  kSystemFlag,   // system_data byte 4, the device's switched flag that locks the input EQ; item 5
  // The level page's: the active source alone (pc_source_set byte 0; item 2), the system master
  // 0..66 (system_data byte 0) and its on byte (6), which go out through the master's dirty mark
  // (no items).
  kActiveSource,
  kSystemMaster,
  kMasterOn,
};

// The system items that carry a value, in the order they are queued.
std::span<const int> ItemsOf(SystemValue value);
// True when the items go out even if the write changed nothing (a source is re-announced).
bool QueuesUnchanged(SystemValue value);

// Reads the value's byte under the send lock.
int ReadSystemValue(SystemValue value);
// Writes the byte under the send lock; true when it changed.
bool WriteSystemValue(SystemValue value, int nValue);

// An output's role byte of the system image (system_spk_type), under the send lock; the reply
// parser writes the same bytes on the worker. -1 for an output outside 0..7.
int ReadSpeakerRole(int nOutput);
void WriteSpeakerRole(int nOutput, int nRole);

}  // namespace lumora::model
