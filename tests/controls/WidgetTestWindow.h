#pragma once
// A shown, active top-level window for widget tests that need the keyboard focus, and helpers to
// deliver keys and let posted notices arrive.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

struct ActiveWindow {
  QWidget w;
  ActiveWindow() {
    w.resize(400, 300);
    QPalette pal = w.palette();
    pal.setColor(QPalette::Window, QColor(27, 34, 50));
    w.setPalette(pal);
    w.setAutoFillBackground(true);
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    (void)QTest::qWaitForWindowActive(&w);
  }
};

// Runs the notices that widgets posted.
inline void DrainPosted() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

inline void SendKey(QWidget* target, int nKey, Qt::KeyboardModifiers mods = Qt::NoModifier,
                    const QString& text = {}) {
  QKeyEvent e(QEvent::KeyPress, nKey, mods, text);
  QApplication::sendEvent(target, &e);
}

// Moves the focus off a widget, the way Tab or a click elsewhere does.
inline void FocusAway(QWidget* away) {
  away->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}
