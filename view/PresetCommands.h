#pragma once
// The preset-file and device-preset commands of the preset menu and the exit prompt. They are
// built with their dialogs by later work; until then CPendingPresetCommands stands in and does
// nothing.
#include <QString>

enum class SaveOutcome { Saved, Cancelled, Failed };

class PresetCommands {
 public:
  virtual ~PresetCommands() = default;
  // Menu commands 720..726.
  virtual void OnCommand(int nId) = 0;
  // Saves the current preset to a file the user picks (command 725 and the exit prompt).
  virtual SaveOutcome SavePresetFile() = 0;
};

class CPendingPresetCommands : public PresetCommands {
 public:
  void OnCommand(int) override {}
  SaveOutcome SavePresetFile() override { return SaveOutcome::Cancelled; }
};
