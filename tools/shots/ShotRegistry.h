#pragma once
// The windows lumora-shots renders: each a name and a maker that builds it, shown offscreen at
// its own size, in the interface language set before the call. A page issue adds its windows
// with one Add per window (or variant) in a Register...Windows function of its own, called from
// RegisterAllWindows.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "panels/PageServices.h"

class QWidget;
class CLumoraView;

namespace lumora::shots {

// What every maker may use: the main view, built once and loaded with the preset if one was
// given, and the parent for dialogs.
struct ShotContext {
  CLumoraView* pView = nullptr;
};

// The view's page services less its posted messages: a data notice of a loaded preset would
// open a message box that nobody answers while the screenshots are taken.
PageServices QuietServices(ShotContext& ctx);

// Builds the window; the caller owns it, shows it, renders and deletes it.
using WindowMaker = std::function<std::unique_ptr<QWidget>(ShotContext&)>;
// Puts the main view into a variant's state (locked, online, ...) and returns what gives the
// state back, so the windows rendered after it see the state they were made in.
using ViewVariant = std::function<std::function<void()>(CLumoraView&)>;

struct ShotWindow {
  QString strName;
  WindowMaker make;
  // The main view itself is not made: the maker returns null and the view is rendered.
  bool bIsMainView = false;
  // For the main view: its variant, none for the view as it stands.
  ViewVariant variant;
};

class ShotRegistry {
 public:
  void Add(const QString& strName, WindowMaker make);
  void AddMainView(const QString& strName, ViewVariant variant = nullptr);
  const std::vector<ShotWindow>& Windows() const { return m_windows; }

 private:
  std::vector<ShotWindow> m_windows;
};

// The shell's windows: the main window (offline, online, locked preset, 10-band mode) and the
// speaker map's remap question.
void RegisterShellWindows(ShotRegistry& registry);
// The response graph in both draw modes and the limiter and compressor dialog.
void RegisterGraphWindows(ShotRegistry& registry);
// The output page for each output and in the 10-band and locked layouts.
void RegisterOutputPageWindows(ShotRegistry& registry);
// The output mixer for each source type and the advanced settings dialog.
void RegisterMixerWindows(ShotRegistry& registry);
// The input page for each AUX mode, PEQ and GEQ, the system flag and no input.
void RegisterInputPageWindows(ShotRegistry& registry);
// The level and delay page (with and without links) and the speaker map linked and locked.
void RegisterLevelMapWindows(ShotRegistry& registry);
// Every window built so far.
void RegisterAllWindows(ShotRegistry& registry);

// One line per visible control of the window: id, class, rectangle in the window's client
// coordinates, shown text (a slider its position, a button its checked state and text).
QString TextSheet(const QWidget& window);

}  // namespace lumora::shots
