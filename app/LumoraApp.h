#pragma once
// The application: prepares the process-wide state (model defaults, shared fonts, brush and role
// menu, interface language), creates the main frame and the view, and tears down at the end.
// The view, not the application, finds and opens the device.
#include <functional>
#include <memory>

#include "model/ModelEvents.h"
#include "model/Prompts.h"

class CChildFrame;
class CKTV_Data;
class CLumoraDoc;
class CLumoraView;
class CMainFrame;
class PresetCommands;
class ShellLink;
namespace lumora::platform {
class IniSettings;
}
namespace lumora::link {
class HidBackend;
class NetProbe;
}  // namespace lumora::link

class CLumoraApp : public ModelPrompts {
 public:
  // Makes the device link for the view from the parameter set and the model-event hub the link
  // announces on; without one the program uses the link controller over hidapi and the
  // system's ping.
  using LinkFactory =
      std::function<std::unique_ptr<ShellLink>(CKTV_Data&, lumora::ModelEvents& events)>;

  CLumoraApp();
  ~CLumoraApp() override;

  void SetLinkFactory(LinkFactory factory) { m_linkFactory = std::move(factory); }
  // Start-up; false ends the program at once.
  bool InitInstance();
  // Shutdown after the event loop; returns the exit code.
  int ExitInstance();

  CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
  CLumoraView* View() const { return m_pView; }
  CKTV_Data* Data() const { return m_pData.get(); }
  lumora::ModelEvents& Events() { return m_events; }

  // Model refusals reach the user through the program's message box.
  void ShowMessage(const std::string& text) override;

  // The locale id start-up derives from the system locale: 0x804 for Simplified Chinese.
  static unsigned SystemLocaleId();

 private:
  LinkFactory m_linkFactory;
  std::unique_ptr<lumora::platform::IniSettings> m_pSettings;
  std::unique_ptr<CLumoraDoc> m_pDoc;
  std::unique_ptr<CKTV_Data> m_pData;
  // Below the link and the view: the link announces what the device changed, the view and its
  // pages hear it. Outlives both (they go with the main frame).
  lumora::ModelEventHub m_events;
  std::unique_ptr<lumora::link::HidBackend> m_pHidBackend;
  std::unique_ptr<lumora::link::NetProbe> m_pProbe;
  std::unique_ptr<CMainFrame> m_pMainFrame;
  CLumoraView* m_pView = nullptr;  // owned by the child frame
};
