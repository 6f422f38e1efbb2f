/*
 * Helpers shared by the widget tests. They set the global language flag, grab a widget as it
 * appears inside its window, and save images under the test artefact folder. They also deliver
 * synthetic mouse and leave events straight to a widget, and write solid-colour PNG files named by
 * id.
 */
#include "tests/controls/ControlsTestSupport.h"

#include <QDir>
#include <QPainter>

#include "model/Globals.h"
#include "tests/support/TestSupport.h"

void SetChineseUi(bool bOn) { g_bChineseUi = bOn; }

// The whole top-level window is grabbed, so the picture includes what parents paint beneath the
// widget. It is then cropped to the widget's rectangle in window coordinates.
QImage Shot(QWidget* w) {
  QWidget* top = w->window();
  const QImage all = top->grab().toImage();
  return all.copy(QRect(w->mapTo(top, QPoint(0, 0)), w->size()));
}

void SaveArtefact(const QImage& img, const QString& name) {
  const QString dir = QString::fromStdString(lumora::test::ArtefactDir());
  img.save(QDir(dir).filePath(name + ".png"));
}

#include <QApplication>
#include <QMouseEvent>

void SendMove(QWidget* w, QPoint pt, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  // A move has no button that caused it, so the held buttons are passed separately as the button
  // state.
  QMouseEvent e(QEvent::MouseMove, pt, w->mapToGlobal(pt), Qt::NoButton, buttons, mods);
  QApplication::sendEvent(w, &e);
}

void SendPress(QWidget* w, QPoint pt) {
  QMouseEvent e(QEvent::MouseButtonPress, pt, w->mapToGlobal(pt), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void SendRelease(QWidget* w, QPoint pt) {
  // The release names the left button as its cause, and no button is held after it.
  QMouseEvent e(QEvent::MouseButtonRelease, pt, w->mapToGlobal(pt), Qt::LeftButton, Qt::NoButton,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void SendLeave(QWidget* w) {
  QEvent e(QEvent::Leave);
  QApplication::sendEvent(w, &e);
}

void WriteSolidArt(const QString& dir, std::initializer_list<SolidArt> art) {
  for (const SolidArt& a : art) {
    // Each file is named by its id, so a picture written later with the same id replaces an
    // earlier one.
    QImage img(a.size, QImage::Format_RGB32);
    img.fill(a.color);
    img.save(QDir(dir).filePath(QString::number(a.nId) + ".png"));
  }
}
