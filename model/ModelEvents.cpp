/*
 * Names model events for logs and delivers notices to subscribed sinks. Dispatch wraps each notice
 * in its own Batch, so a lone notice is followed by exactly one OnModelEventsDone. Notices sent
 * inside an outer Batch share a single done call when that outer Batch ends. ForEachSink counts
 * how deeply deliveries nest, so an unsubscribe during a delivery only empties a slot. The emptied
 * slots are swept when the outermost delivery returns.
 */
#include "model/ModelEvents.h"

#include <algorithm>

#include "model/Globals.h"

namespace lumora {

const char* ModelEventName(ModelEvent what) {
  switch (what) {
    case ModelEvent::kImageLoaded:
      return "ImageLoaded";
    case ModelEvent::kSystemUpdated:
      return "SystemUpdated";
    case ModelEvent::kMasterVolume:
      return "MasterVolume";
    case ModelEvent::kInputType:
      return "InputType";
    case ModelEvent::kRolesChanged:
      return "RolesChanged";
    case ModelEvent::kMapLock:
      return "MapLock";
    case ModelEvent::kLockChanged:
      return "LockChanged";
    case ModelEvent::kEqMode:
      return "EqMode";
    case ModelEvent::kOutputEqReset:
      return "OutputEqReset";
    case ModelEvent::kInputEqReset:
      return "InputEqReset";
    case ModelEvent::kInputTitle:
      return "InputTitle";
    case ModelEvent::kOutputLinksCleared:
      return "OutputLinksCleared";
    case ModelEvent::kLinkClosed:
      return "LinkClosed";
    case ModelEvent::kLanguage:
      return "Language";
    case ModelEvent::kNetworkAddress:
      return "NetworkAddress";
    case ModelEvent::kNetDefaultsEnabled:
      return "NetDefaultsEnabled";
    case ModelEvent::kSourceChanged:
      return "SourceChanged";
    case ModelEvent::kDeviceInputType:
      return "DeviceInputType";
    case ModelEvent::kDeviceGone:
      return "DeviceGone";
    case ModelEvent::kOutputEdited:
      return "OutputEdited";
  }
  // Reached only for a value outside the enumerators, such as one cast from an int.
  return "?";
}

void ModelEventHub::Subscribe(ModelEventSink* pSink) {
  // Null and an already subscribed sink are ignored, so no sink hears a notice twice.
  if (pSink && std::find(m_sinks.begin(), m_sinks.end(), pSink) == m_sinks.end())
    m_sinks.push_back(pSink);
}

void ModelEventHub::Unsubscribe(ModelEventSink* pSink) {
  const auto it = std::find(m_sinks.begin(), m_sinks.end(), pSink);
  if (it == m_sinks.end()) return;
  // During a delivery the slot is emptied rather than erased, so the loop's indices hold.
  if (m_nDepth > 0)
    *it = nullptr;
  else
    m_sinks.erase(it);
}

template <typename Call>
void ModelEventHub::ForEachSink(Call call) {
  ++m_nDepth;
  // Sinks that subscribe during the delivery get the next notice, not this one.
  const std::size_t nCount = m_sinks.size();
  for (std::size_t i = 0; i < nCount; ++i)
    if (ModelEventSink* pSink = m_sinks[i]) call(*pSink);
  // Only the outermost delivery sweeps the emptied slots, so a nested delivery never shifts
  // indices under an outer loop.
  if (--m_nDepth == 0) std::erase(m_sinks, nullptr);
}

void ModelEventHub::Dispatch(const ModelNotice& notice) {
  lumora::model::AssertSendLockFree("a model event");
  // A notice on its own is a change of its own.
  Batch batch(*this);
  // The Batch ends after the loop, so OnModelEventsDone follows only once every sink has had this
  // notice.
  ForEachSink([&](ModelEventSink& sink) { sink.OnModelEvent(notice); });
}

void ModelEventHub::DeliverDone() {
  ForEachSink([](ModelEventSink& sink) { sink.OnModelEventsDone(); });
}

std::size_t ModelEventHub::SinkCount() const {
  // Counts live slots only: during a delivery an unsubscribed sink leaves a null that is not yet
  // erased.
  return static_cast<std::size_t>(
      std::count_if(m_sinks.begin(), m_sinks.end(), [](const ModelEventSink* p) { return p; }));
}

}  // namespace lumora
