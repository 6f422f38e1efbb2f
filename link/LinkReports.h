// The road up from the device: what the link reports, as typed signals. The link controller owns
// them on the GUI thread, behind a LinkReportQueue that queues every report: a report made on the
// I/O worker or the ping thread is handled on the GUI thread, in the order reported, after what
// the GUI thread had already queued. QtCore only: the link builds without widgets.
#pragma once

#include <QObject>
#include <utility>

#include "platform/qt/ThreadMailbox.h"

class LinkReports : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  void deviceVersion();
  // nRead: the number of the read into the current image (CKTVCommand::ImageRead).
  void deviceReadDone(int nPreset, int nRead);
  void presetsReadDone();
  void systemUpdated();
  void deviceStatus(int nCount);
  void transferDone(bool bWrite);
  void networkSettingsDone(bool bOk);
  void linkLost(int nReason);
  void firmwareDone(int nCode);
  void firmwareOutdated();
  void deviceReachable();
  // The controller's own: the network link it opened for a reachable device is up.
  void networkUp();
};

// The only way to the reports. The controller emits them under its report mutex, which each of
// its handlers takes: a handler run inside the emit would wait on itself. So Emit only queues the
// report in a mailbox on the GUI thread, which the race checker sees hand it over (a signal queued
// by Qt it cannot), and the signals are emitted there, from the mailbox alone.
class LinkReportQueue {
 public:
  // Handler runs on the GUI thread (the queue's), after the handlers connected before it.
  template <typename Signal, typename Handler>
  QMetaObject::Connection Connect(Signal signal, Handler&& handler) {
    return QObject::connect(&m_reports, signal, &m_reports, std::forward<Handler>(handler),
                            Qt::DirectConnection);
  }
  // For the controller, and for tests that stand in for a part of the link. Any thread.
  template <typename Signal, typename... Args>
  void Emit(Signal signal, Args&&... args) {
    m_mailbox.Post(
        [this, signal, ... values = std::forward<Args>(args)] { (m_reports.*signal)(values...); });
  }

 private:
  LinkReports m_reports;
  // Declared last: gone first, with the reports still queued in it.
  lumora::platform::ThreadMailbox m_mailbox;
};
