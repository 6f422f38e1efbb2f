#pragma once
// Helpers of the widget tests: language switch, screenshots, pixel probes.
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QString>
#include <QWidget>

// Switches the interface language the widgets paint in.
void SetChineseUi(bool bOn);

// Renders a widget (with what its parent shows beneath it) into an image.
QImage Shot(QWidget* w);
// Saves an image under the test artefact folder as NAME.png.
void SaveArtefact(const QImage& img, const QString& name);

// Mouse and leave events delivered straight to a widget (no window system in between).
void SendMove(QWidget* w, QPoint pt, Qt::MouseButtons buttons = Qt::NoButton,
              Qt::KeyboardModifiers mods = Qt::NoModifier);
void SendPress(QWidget* w, QPoint pt);
void SendRelease(QWidget* w, QPoint pt);
void SendLeave(QWidget* w);

// Writes solid-colour pictures named by id into dir (the skin's override folder).
struct SolidArt {
  int nId;
  QColor color;
  QSize size;
};
void WriteSolidArt(const QString& dir, std::initializer_list<SolidArt> art);

// Counts the paint events a widget receives from the moment it is made.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int nPaints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++nPaints;
    return false;
  }
};
