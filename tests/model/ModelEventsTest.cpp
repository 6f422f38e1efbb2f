// The model-event hub: order of delivery, sinks leaving during a delivery, and the assertion
// that no page is called while the calling thread holds the send lock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "model/Globals.h"
#include "model/ModelEvents.h"

namespace {

using lumora::ModelEvent;
using lumora::ModelNotice;

struct Sink : lumora::ModelEventSink {
  explicit Sink(std::vector<std::string>& log, std::string name)
      : log(log), name(std::move(name)) {}
  void OnModelEvent(const ModelNotice& n) override {
    log.push_back(name + ":" + lumora::ModelEventName(n.what));
    if (onEvent) onEvent();
  }
  std::vector<std::string>& log;
  std::string name;
  std::function<void()> onEvent;
};

std::vector<std::string> g_violations;
void Record(const char* pszWhere) { g_violations.emplace_back(pszWhere); }

TEST(ModelEventHub, DeliversInSubscriptionOrderAndOnlyOnce) {
  std::vector<std::string> log;
  Sink a(log, "a"), b(log, "b");
  lumora::ModelEventHub hub;
  hub.Subscribe(&a);
  hub.Subscribe(&b);
  hub.Subscribe(&a);  // a second subscription is ignored
  hub.Dispatch({ModelEvent::kLockChanged, -1, 1});
  hub.Dispatch({ModelEvent::kImageLoaded, 0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"a:LockChanged", "b:LockChanged", "a:ImageLoaded",
                                           "b:ImageLoaded"}));
}

// The end of a change reaches every sink once: after a lone notice, and after the last notice
// of a batch (nested batches make one change).
TEST(ModelEventHub, TellsTheEndOfAChangeOnceAfterAllItsNotices) {
  struct DoneSink : Sink {
    using Sink::Sink;
    void OnModelEventsDone() override { log.push_back(name + ":done"); }
  };
  std::vector<std::string> log;
  DoneSink a(log, "a"), b(log, "b");
  lumora::ModelEventHub hub;
  hub.Subscribe(&a);
  hub.Subscribe(&b);
  hub.Dispatch({ModelEvent::kLockChanged, -1, 1});
  EXPECT_EQ(log, (std::vector<std::string>{"a:LockChanged", "b:LockChanged", "a:done", "b:done"}));
  log.clear();
  {
    lumora::ModelEventHub::Batch batch(hub);
    hub.Dispatch({ModelEvent::kEqMode, -1, 1});
    {
      lumora::ModelEventHub::Batch inner(hub);
      hub.Dispatch({ModelEvent::kImageLoaded, 0, 0});
    }
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:EqMode", "b:EqMode", "a:ImageLoaded", "b:ImageLoaded"}));
  }
  EXPECT_EQ(log, (std::vector<std::string>{"a:EqMode", "b:EqMode", "a:ImageLoaded", "b:ImageLoaded",
                                           "a:done", "b:done"}));
}

TEST(ModelEventHub, ASinkMayLeaveOrJoinDuringADelivery) {
  std::vector<std::string> log;
  Sink a(log, "a"), b(log, "b"), c(log, "c");
  lumora::ModelEventHub hub;
  hub.Subscribe(&a);
  hub.Subscribe(&b);
  // a unsubscribes b (as a closing dialog would) and subscribes c; c hears only the next one.
  a.onEvent = [&] {
    hub.Unsubscribe(&b);
    hub.Subscribe(&c);
  };
  hub.Dispatch({ModelEvent::kEqMode});
  EXPECT_EQ(log, (std::vector<std::string>{"a:EqMode"}));
  a.onEvent = nullptr;
  log.clear();
  hub.Dispatch({ModelEvent::kMapLock});
  EXPECT_EQ(log, (std::vector<std::string>{"a:MapLock", "c:MapLock"}));
  EXPECT_EQ(hub.SinkCount(), 2u);
}

TEST(ModelEventHub, DeliveryUnderTheSendLockTripsTheAssertion) {
  const auto previous = lumora::model::SetLockViolationHandler(&Record);
  g_violations.clear();
  std::vector<std::string> log;
  Sink a(log, "a");
  lumora::ModelEventHub hub;
  hub.Subscribe(&a);
  hub.Dispatch({ModelEvent::kMasterVolume});
  EXPECT_TRUE(g_violations.empty());
  {
    lumora::model::SendLock lock(g_csSend);
    lumora::model::SendLock again(g_csSend);  // recursive: still held after the inner release
    hub.Dispatch({ModelEvent::kMasterVolume});
  }
  EXPECT_EQ(g_violations, (std::vector<std::string>{"a model event"}));
  EXPECT_FALSE(g_csSend.HeldByThisThread());
  lumora::model::SetLockViolationHandler(previous);
}

TEST(SendMutex, KnowsItsHolderAcrossThreads) {
  EXPECT_FALSE(g_csSend.HeldByThisThread());
  lumora::model::SendLock lock(g_csSend);
  EXPECT_TRUE(g_csSend.HeldByThisThread());
  bool bOtherSeesHeld = true;
  std::thread([&] { bOtherSeesHeld = g_csSend.HeldByThisThread(); }).join();
  EXPECT_FALSE(bOtherSeesHeld);
}

}  // namespace
