#include "tests/controls/ControlsTestSupport.h"

#include <QDir>
#include <QPainter>
#include <atomic>

#include "tests/support/TestSupport.h"

extern std::atomic<bool> g_bControlsChineseUi;

void SetChineseUi(bool bOn) { g_bControlsChineseUi = bOn; }

QImage Shot(QWidget* w) {
  QWidget* top = w->window();
  const QImage all = top->grab().toImage();
  return all.copy(QRect(w->mapTo(top, QPoint(0, 0)), w->size()));
}

void SaveArtefact(const QImage& img, const QString& name) {
  const QString dir = QString::fromStdString(lumora::test::ArtefactDir());
  img.save(QDir(dir).filePath(name + ".png"));
}
