#pragma once
// The desktop colours the widgets fall back on (button face, shadow, highlight ...), read from
// the application's palette so that tests and the widgets agree on them.
#include <QColor>

namespace lumora::controls {

enum class SysColor { BtnFace, BtnShadow, BtnHighlight, Highlight, WindowText };

QColor SystemColor(SysColor which);

}  // namespace lumora::controls
