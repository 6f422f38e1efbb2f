#pragma once
// Hands calls from any thread to the thread the mailbox lives on, run in the order posted, behind
// the events already posted there.
//
// Qt's event queue orders a post before its delivery under Qt's own mutex, which the race checker
// cannot see (Qt is not built with it): what the posting thread allocated for the call looked
// unsynchronised with the receiving thread's reads. So every post releases an atomic after the
// call is made and before Qt takes it, and the delivery acquires the atomic before it touches the
// event. A signal queued by Qt would not do: Qt allocates its event and argument copies after
// anything the caller could release.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

namespace lumora::platform {

class ThreadMailbox : public QObject {
 public:
  using QObject::QObject;
  // Calls still queued are dropped by QObject's destructor, on this thread: they are handed
  // over first like the delivered ones.
  ~ThreadMailbox() override { Acquire(); }
  ThreadMailbox(const ThreadMailbox&) = delete;
  ThreadMailbox& operator=(const ThreadMailbox&) = delete;

  // Any thread: fn runs on the mailbox's thread, never inside Post.
  void Post(std::function<void()> fn) {
    auto pCall = std::make_unique<Call>(std::move(fn));
    // A read-modify-write: the atomic keeps every posting thread's release, where a store would
    // keep only the last one's.
    m_nPosts.fetch_add(1, std::memory_order_release);
    QCoreApplication::postEvent(this, pCall.release());
  }

 protected:
  bool event(QEvent* e) override {
    Acquire();  // before the event's type is read: the event too was made by the posting thread
    if (e->type() != Call::Type()) return QObject::event(e);
    static_cast<Call*>(e)->fn();
    return true;
  }

 private:
  struct Call : QEvent {
    explicit Call(std::function<void()> f) : QEvent(Type()), fn(std::move(f)) {}
    static QEvent::Type Type() {
      static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
      return type;
    }
    std::function<void()> fn;
  };

  void Acquire() const { (void)m_nPosts.load(std::memory_order_acquire); }

  std::atomic<unsigned> m_nPosts{0};
};

}  // namespace lumora::platform
