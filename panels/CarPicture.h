#pragma once
// The car seen from above, front at the top, drawn by code for the speaker map and the level
// and delay page, and the pictures of the position buttons and speaker-group links that sit on
// it (registered in the skin catalogue by the .cpp).
#include <QRectF>

class QPainter;

namespace lumora::panels {

// Paints the car into r: body, windscreen, rear window, seats and wheels, in the theme's colours.
void PaintCarTopView(QPainter& p, const QRectF& r);

}  // namespace lumora::panels
