#pragma once
// Changes go up as events: the link and the view's commands say what changed in the parameter
// set, once, and every page and page dialog decides for itself what to reload. Events are
// delivered on the GUI thread, one at a time, never while that thread holds the send lock.
#include <algorithm>
#include <utility>
#include <vector>

namespace lumora {

enum class ModelEvent {
  // The whole parameter set was reloaded (device read, preset file, factory defaults): reload
  // everything. nIndex: the preset read (0..6), -1 for a file or defaults.
  kImageLoaded,
  // The system block was read from the device: input type, volumes, roles and the map lock.
  // nValue: the input type it selects (the view makes it the input page's input).
  kSystemUpdated,
  // The active source's master volume or the master-on byte changed.
  kMasterVolume,
  // The input type changed (nValue: the type).
  kInputType,
  // The speaker roles changed (nIndex: the output, -1 for all).
  kRolesChanged,
  // The speaker map's lock was applied again (after roles came from the device).
  kMapLock,
  // The current preset was locked (nValue 1) or unlocked (0).
  kLockChanged,
  // The EQ-band mode (nValue 1: 10 bands, 0: 31 bands).
  kEqMode,
  // An EQ was reset: an output (nIndex) and its link group; a music input (nIndex).
  kOutputEqReset,
  kInputEqReset,
  // The mixer source or its availability changed: the input page shows its title again (the
  // page knows the input it shows; the notice carries none).
  kInputTitle,
  // Every output is back in its own link group.
  kOutputLinksCleared,
  // The link closed: level lamps off.
  kLinkClosed,
  // The interface language switched.
  kLanguage,
  // The device's network address was read, or its factory-defaults key may be used (nValue).
  kNetworkAddress,
  kNetDefaultsEnabled,
  // A page began an input or variant change (nIndex: the input before it, nValue: the system
  // flag then): the other input-choosing page moves its highlight.
  kSourceChanged,
  // The device plays input type nValue (read with the system block, changed by a status reply,
  // or sent again after a bulk transfer): the view shows it, and raises kInputType when the
  // input page showed another.
  kDeviceInputType,
  // The open USB device was pulled out outside a firmware update: the view puts the factory
  // defaults in place of its data.
  kDeviceGone,
  // An edit of one output went onto it and its link group (nIndex: the output edited); the
  // page that made it shows it already and skips the notice by its pSender.
  kOutputEdited,
};

// The event's name without its k, for logs and test records ("ImageLoaded").
const char* ModelEventName(ModelEvent what);

// One change. pSender is the page or dialog that made it, so it can ignore its own echo.
struct ModelNotice {
  ModelEvent what = ModelEvent::kImageLoaded;
  int nIndex = -1;
  int nValue = 0;
  const void* pSender = nullptr;

  friend bool operator==(const ModelNotice&, const ModelNotice&) = default;
};

class ModelEventSink {
 public:
  virtual ~ModelEventSink() = default;
  virtual void OnModelEvent(const ModelNotice& notice) = 0;
  // After every notice of one change has reached every sink: a sink that put a reload off
  // while the notices came does it here, once for them all.
  virtual void OnModelEventsDone() {}
};

// A sink's reload put off to the end of the change: each notice asks for what it needs (the
// most asked for wins, Reload's zero value is nothing), OnModelEventsDone takes it once.
template <typename Reload>
class DeferredReload {
 public:
  void Ask(Reload reload) { m_pending = std::max(m_pending, reload); }
  Reload Take() { return std::exchange(m_pending, Reload{}); }

 private:
  Reload m_pending{};
};

// Where pages register (in their constructor, and unregister in their destructor) and where a
// change is announced: by the model operation that made it, or by the link for what the device
// sent.
class ModelEvents {
 public:
  // The notices dispatched while a Batch lives are one change: the sinks hear that it is done
  // once, when the outermost Batch ends (a device read's lock, EQ mode and image).
  class Batch {
   public:
    explicit Batch(ModelEvents& events) : m_events(events) { m_events.OpenBatch(); }
    ~Batch() { m_events.CloseBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    ModelEvents& m_events;
  };

  virtual ~ModelEvents() = default;
  virtual void Subscribe(ModelEventSink* pSink) = 0;
  virtual void Unsubscribe(ModelEventSink* pSink) = 0;
  virtual void Dispatch(const ModelNotice& notice) = 0;

 private:
  virtual void OpenBatch() = 0;
  virtual void CloseBatch() = 0;
};

// The dispatcher: delivers each notice to every sink in the order they subscribed, then tells
// every sink the change is done. A sink may unsubscribe (itself or another) during a delivery.
// Dispatch asserts that the calling thread does not hold the send lock.
class ModelEventHub : public ModelEvents {
 public:
  void Subscribe(ModelEventSink* pSink) override;
  void Unsubscribe(ModelEventSink* pSink) override;
  void Dispatch(const ModelNotice& notice) override;
  std::size_t SinkCount() const;

 private:
  void OpenBatch() override { ++m_nBatch; }
  void CloseBatch() override {
    if (--m_nBatch == 0) DeliverDone();
  }
  template <typename Call>
  void ForEachSink(Call call);
  void DeliverDone();

  std::vector<ModelEventSink*> m_sinks;
  int m_nDepth = 0;
  int m_nBatch = 0;
};

}  // namespace lumora
