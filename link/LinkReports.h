// The road up from the device: what the link reports, as typed signals. The link controller owns
// one on the GUI thread and connects every signal queued to its own handlers, so a report made on
// the I/O worker or the ping thread is handled on the GUI thread, in the order reported, after
// what the GUI thread had already queued. QtCore only: the link builds without widgets.
#pragma once

#include <QObject>

class LinkReports : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  void deviceVersion();
  void deviceReadDone(int nPreset);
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
