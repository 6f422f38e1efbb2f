#pragma once
// The device operations that pages and page dialogs call: a system item sent at once, a whole
// channel replaced, an EQ reset or paste, a changed speaker map. The link controller implements
// them and the pages get them from it as they are (while no link runs the model changes still
// happen; nothing is queued). Every operation is for the GUI thread and takes the send lock
// itself: callers never hold it.
#include "model/SystemValues.h"

namespace lumora {

class DeviceSenders {
 public:
  virtual ~DeviceSenders() = default;
  // Queues one system item (SystemItem numbers) with its index, when linked.
  virtual void SendCommand(int nItem, int nIndex) = 0;
  // System item 5 waits for the worker's next poll (only while linked).
  virtual void SetMasterDirty(bool bSet) = 0;
  // System item 2 waits for the change walk's master place (only while linked).
  virtual void SetSourceSetDirty(bool bSet) = 0;
  // Starts the one-second guard after an input-source switch.
  virtual void BeginSourceSwitch() = 0;
  // Replaces an output (0..7) or a music input (0..5) on the device as a whole block.
  virtual void SendOutputChannel(int nOutput) = 0;
  virtual void SendInputChannel(int nInput) = 0;
  // Applies an output's role to its crossover and sends the roles (mode 0 one output, 1 all).
  virtual void SendSpeakerRoles(int nOutput, int nMode) = 0;
  // Writes an output's input-mix defaults for a speaker type 0..26 into the image and the model.
  virtual void SetOutputMixDefaults(int nOutput, int nType) = 0;
  // Copies one output's EQ onto another (tweeters keep a high-pass) and sends the target.
  virtual void PasteOutputEq(int nFrom, int nTo) = 0;
  // Flat EQ on one output; on an output and its link group; on one music input.
  virtual void ResetOutputEq(int nOutput) = 0;
  virtual void ResetLinkedOutputEq(int nOutput) = 0;
  virtual void ResetInputEq(int nInput) = 0;
  // The input page's title shows the active input again (raised as a model event).
  virtual void RefreshInputPanel() = 0;

  // The one road for a single system setting: the byte is written under the send lock and the
  // items that carry it are queued, or marked for the change walk (when linked), as a channel
  // setter marks its own. True when the value changed.
  bool SetSystemValue(model::SystemValue value, int nValue) {
    const bool bChanged = model::WriteSystemValue(value, nValue);
    if (bChanged || model::QueuesUnchanged(value))
      for (const int nItem : model::ItemsOf(value)) SendCommand(nItem, 0);
    if (bChanged && model::MarksSourceSet(value)) SetSourceSetDirty(true);
    return bChanged;
  }
};

}  // namespace lumora
