#include "tools/shots/ShotRegistry.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLabel>
#include <QLineEdit>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ControlIds.h"
#include "controls/XPButton.h"
#include "link/SystemItems.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/ModelEvents.h"
#include "panels/output/ReMap_Dlg.h"
#include "view/LumoraView.h"

namespace lumora::shots {

using lumora::ModelEvent;

void ShotRegistry::Add(const QString& strName, WindowMaker make) {
  m_windows.push_back({strName, std::move(make), false, nullptr});
}

void ShotRegistry::AddMainView(const QString& strName, ViewVariant variant) {
  m_windows.push_back({strName, nullptr, true, std::move(variant)});
}

namespace {

// The look of a link that is up; the tool runs without a processor, so nothing else of a link.
std::function<void()> Online(CLumoraView& view) {
  view.ShowLinkState(true);
  return [&view] { view.ShowLinkState(false); };
}

// The current preset locked, as a loaded locked preset shows it: the lock key and the pages.
std::function<void()> LockedPreset(CLumoraView& view) {
  const bool bWas = g_bDataLocked;
  g_bDataLocked = true;
  view.OnModelNotice({ModelEvent::kLockChanged, -1, 1});
  return [&view, bWas] {
    g_bDataLocked = bWas;
    view.OnModelNotice({ModelEvent::kLockChanged, -1, bWas ? 1 : 0});
  };
}

// The 10-band EQ mode: the menu's text, the curves' layout and the output page follow it.
std::function<void()> TenBands(CLumoraView& view) {
  auto& byMode = g_DevSys.system_data[lumora::link::kEqModeByte];
  const std::uint8_t byWas = byMode;
  byMode = 1;
  view.OnModelNotice({ModelEvent::kEqMode, -1, 1});
  return [&view, byWas] {
    g_DevSys.system_data[lumora::link::kEqModeByte] = byWas;
    view.OnModelNotice({ModelEvent::kEqMode, -1, byWas != 0 ? 1 : 0});
  };
}

}  // namespace

void RegisterShellWindows(ShotRegistry& registry) {
  registry.AddMainView("main");
  registry.AddMainView("main-online", Online);
  registry.AddMainView("main-locked", LockedPreset);
  registry.AddMainView("main-ten-band", TenBands);
  registry.Add("remap", [](ShotContext& ctx) -> std::unique_ptr<QWidget> {
    return std::make_unique<CReMap_Dlg>(ctx.pView);
  });
}

void RegisterAllWindows(ShotRegistry& registry) {
  RegisterShellWindows(registry);
  RegisterGraphWindows(registry);
  RegisterOutputPageWindows(registry);
  RegisterMixerWindows(registry);
  RegisterInputPageWindows(registry);
  RegisterLevelMapWindows(registry);
}

namespace {

QString ShownText(const QWidget& w) {
  auto oneLine = [](QString s) { return s.replace('\t', ' ').replace('\n', ' '); };
  auto key = [&](bool bChecked, const QAbstractButton& b) {
    return QString("checked=%1 %2").arg(bChecked ? 1 : 0).arg(oneLine(b.text())).trimmed();
  };
  if (const auto* p = qobject_cast<const CBitmapSlider*>(&w)) return QString::number(p->GetPos());
  if (const auto* p = qobject_cast<const QAbstractSlider*>(&w)) return QString::number(p->value());
  // The skinned keys keep their own state; Qt's check flag is never set on them.
  if (const auto* p = qobject_cast<const CBitButton*>(&w)) return key(p->IsToggled(), *p);
  if (const auto* p = qobject_cast<const CXPButton*>(&w)) return key(p->IsChecked(), *p);
  if (const auto* p = qobject_cast<const QAbstractButton*>(&w)) return key(p->isChecked(), *p);
  if (const auto* p = qobject_cast<const QLabel*>(&w)) return oneLine(p->text());
  if (const auto* p = qobject_cast<const QLineEdit*>(&w)) return oneLine(p->text());
  return QString();
}

}  // namespace

QString TextSheet(const QWidget& window) {
  QString out;
  const auto children = window.findChildren<QWidget*>();
  for (const QWidget* p : children) {
    if (!p->isVisibleTo(&window) || p->isWindow()) continue;
    // Qt's own parts of a widget (scroll bars of a view, a line edit's buttons) are not controls.
    if (p->objectName().startsWith("qt_")) continue;
    const QPoint at = p->mapTo(&window, QPoint(0, 0));
    out += QString("%1\t%2\t%3,%4,%5,%6\t%7\n")
               .arg(lumora::controls::ControlId(*p))
               .arg(QString::fromUtf8(p->metaObject()->className()))
               .arg(at.x())
               .arg(at.y())
               .arg(p->width())
               .arg(p->height())
               .arg(ShownText(*p));
  }
  return out;
}

}  // namespace lumora::shots
