#pragma once
// The preset-file and device-preset commands of the preset menu, the exit prompt, the lock button
// and the output page's speaker-map commands. CViewPresetCommands carries them out for the view;
// tests put a recorder in their place. The operations past the first two do nothing by default so
// a recorder only writes what it watches.
#include <QString>

enum class SaveOutcome { Saved, Cancelled, Failed };

class PresetCommands {
 public:
  virtual ~PresetCommands() = default;
  // Menu commands 720..726.
  virtual void OnCommand(int nId) = 0;
  // Saves the current preset to a file the user picks (command 725 and the exit prompt).
  virtual SaveOutcome SavePresetFile() = 0;
  // The lock button: lock with a new password, or unlock (or reset) a locked preset.
  virtual void LockOrUnlockPreset(bool /*bLock*/) {}
  // The speaker map of the output page; a true load left the file's roles and crossovers in
  // system_spk_type and g_OutMapXover for the page to apply.
  virtual bool SaveOutputMapFile() { return false; }
  virtual bool LoadOutputMapFile() { return false; }
  // The stored presets have all been read: write them to the file chosen before the read.
  virtual bool WriteAllPresetsFile() { return false; }
  // The name label after a device-preset save (the name then goes to the device when dirty).
  virtual void ShowPresetNameDirty(bool /*bDirty*/) {}
};

class CPendingPresetCommands : public PresetCommands {
 public:
  void OnCommand(int) override {}
  SaveOutcome SavePresetFile() override { return SaveOutcome::Cancelled; }
};
