#pragma once
// Edits of the current preset that the view asks for. Each takes the send lock itself for the
// whole change, so the worker never sends half of one and view code never holds the lock.
#include <cstdint>
#include <string>

class CKTV_Data;

namespace lumora::model {

// The name field of the current preset (trailing blanks dropped) as UTF-8, for display.
std::string ReadPresetName();
// Writes the name field and remembers the text shown for it; the name is marked changed.
void WritePresetName(const std::string& field, const std::string& shown);

// The current preset becomes locked with the password, or unlocked for this session.
void LockCurrentPreset(const std::string& password);
void UnlockCurrentPreset();
// The lock cleared and the eight outputs reset to the defaults of the current EQ mode; the
// parameter set, when given, takes them, and the role table and the system block's roles take
// the defaults' one role map (GUI thread: the role table is its own).
void ResetOutputsToDefaults(CKTV_Data* pData);
// The loaded preset's EQ-mode byte (out of range: 31 bands) taken over by the system block. Its
// lock and password the file reader took already, in the step that loaded it (TakeLoadedLock).
// True in 10-band mode.
bool AdoptLoadedEqMode();
// A preset read from the device: its outputs unmasked and its lock state taken over (the older
// all-presets file kept them unmasked).
void UnmaskCurrentPreset(bool bOlderFileLoaded);

// The presets stored on the device, slot 1..6.
// A slot's name (trailing blanks dropped) as UTF-8, for display.
std::string ReadStoredPresetName(int nSlot);
// Before recalling a slot: its name and EQ-mode byte (a blank counts as 31 bands) become the
// current preset's and the system's, so the view shows them while the read runs.
void TakeStoredPresetHeader(int nSlot);
// Whether another slot holds the name (compared on the first nLen bytes).
bool IsStoredNameTaken(int nSlot, const std::uint8_t* pName, int nLen);
// The slot and the current preset take the name; the slot keeps the current EQ mode.
void RenameStoredPreset(int nSlot, const std::uint8_t* pName);
// Empties the slot's name; true when it is the preset the device plays.
bool ClearStoredPresetName(int nSlot);

}  // namespace lumora::model
