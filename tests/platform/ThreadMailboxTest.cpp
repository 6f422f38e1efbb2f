/*
 * Tests ThreadMailbox, which holds posted calls and runs them through Qt's posted-event queue:
 * calls posted from any thread run in posting order on the test's thread, and only once posted
 * events are sent. Calls still queued when the mailbox is destroyed never run, and other events
 * still reach QObject. The fixture makes a QCoreApplication when none exists, since sending posted
 * events needs one.
 */
#include "platform/qt/ThreadMailbox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <memory>
#include <thread>
#include <vector>

using lumora::platform::ThreadMailbox;

namespace {

class ThreadMailboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QCoreApplication::instance()) m_pApp = std::make_unique<QCoreApplication>(m_argc, m_argv);
  }

 private:
  int m_argc = 1;
  // The argument strings live in the fixture because the application keeps argc and argv for its
  // whole life.
  char m_arg0[8] = "mailbox";
  char* m_argv[2] = {m_arg0, nullptr};
  std::unique_ptr<QCoreApplication> m_pApp;
};

}  // namespace

TEST_F(ThreadMailboxTest, CallsRunOnItsThreadInTheOrderPostedNeverInsidePost) {
  ThreadMailbox mailbox;
  std::vector<int> order;
  std::vector<QThread*> threads;
  const auto call = [&](int n) {
    return [&, n] {
      order.push_back(n);
      threads.push_back(QThread::currentThread());
    };
  };
  mailbox.Post(call(1));
  // The second call is posted from another thread, yet it has to run here, between calls 1 and 3.
  std::thread other([&] { mailbox.Post(call(2)); });
  other.join();
  mailbox.Post(call(3));
  EXPECT_TRUE(order.empty());
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(threads, std::vector<QThread*>(3, QThread::currentThread()));
}

TEST_F(ThreadMailboxTest, CallsStillQueuedWhenItGoesNeverRun) {
  int nRuns = 0;
  {
    ThreadMailbox mailbox;
    mailbox.Post([&] { ++nRuns; });
  }
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(nRuns, 0);
}

// Its other events are QObject's as before: a deferred delete still deletes.
TEST_F(ThreadMailboxTest, OtherEventsAreLeftToQObject) {
  auto* pMailbox = new ThreadMailbox;
  bool bGone = false;
  QObject::connect(pMailbox, &QObject::destroyed, [&] { bGone = true; });
  pMailbox->deleteLater();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(bGone);
}
