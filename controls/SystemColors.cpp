/*
 * Maps each desktop colour name onto a role of the application palette, read again on every call
 * so that a palette change shows at once.
 */
#include "controls/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace lumora::controls {

QColor SystemColor(SysColor which) {
  const QPalette p = QGuiApplication::palette();
  switch (which) {
    case SysColor::BtnFace:
      return p.color(QPalette::Button);
    case SysColor::BtnShadow:
      return p.color(QPalette::Dark);
    case SysColor::BtnHighlight:
      return p.color(QPalette::Light);
    case SysColor::Highlight:
      return p.color(QPalette::Highlight);
    case SysColor::WindowText:
      return p.color(QPalette::WindowText);
  }
  // Reached only by a value outside the enumeration, and gives an invalid QColor.
  return {};
}

}  // namespace lumora::controls
