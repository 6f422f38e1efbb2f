#pragma once
// The recording device senders: every call as one line ("Send(2,0)", "PasteEq(1,3)", ...), and
// whether the send lock was free when it came. Base is DeviceSenders or an interface that
// extends it.
#include <string>
#include <vector>

#include "link/DeviceSenders.h"
#include "model/Globals.h"

namespace lumora::test {

template <class Base = lumora::DeviceSenders>
class RecordingSendersOf : public Base {
 public:
  void SendCommand(int nItem, int nIndex) override { Log("Send", nItem, nIndex); }
  void SetMasterDirty(bool bSet) override { Log("MasterDirty", bSet); }
  void SetSourceSetDirty(bool bSet) override { Log("SourceSetDirty", bSet); }
  void BeginSourceSwitch() override { Log("BeginSourceSwitch"); }
  void SendOutputChannel(int nOutput) override { Log("SendOutput", nOutput); }
  void SendInputChannel(int nInput) override { Log("SendInput", nInput); }
  void SendSpeakerRoles(int nOutput, int nMode) override { Log("SendRoles", nOutput, nMode); }
  void SetOutputMixDefaults(int nOutput, int nType) override { Log("MixDefaults", nOutput, nType); }
  void PasteOutputEq(int nFrom, int nTo) override { Log("PasteEq", nFrom, nTo); }
  void ResetOutputEq(int nOutput) override { Log("ResetOutputEq", nOutput); }
  void ResetLinkedOutputEq(int nOutput) override { Log("ResetLinkedOutputEq", nOutput); }
  void ResetInputEq(int nInput) override { Log("ResetInputEq", nInput); }
  void RefreshInputPanel() override { Log("RefreshInputPanel"); }

  std::vector<std::string> m_senderCalls;
  // Calls that came while the calling thread held the send lock.
  int m_nUnderLock = 0;

 protected:
  template <class... Args>
  void Log(const char* pszName, Args... args) {
    std::string s = pszName;
    if constexpr (sizeof...(args) > 0) {
      s += '(';
      bool bFirst = true;
      ((s += (bFirst ? "" : ","), s += std::to_string(static_cast<int>(args)), bFirst = false),
       ...);
      s += ')';
    }
    if (g_csSend.HeldByThisThread()) ++m_nUnderLock;
    m_senderCalls.push_back(std::move(s));
    OnSenderCall(m_senderCalls.back());
  }
  // A derived fake may mirror the line into a log of its own.
  virtual void OnSenderCall(const std::string&) {}
};

using RecordingSenders = RecordingSendersOf<>;

}  // namespace lumora::test
