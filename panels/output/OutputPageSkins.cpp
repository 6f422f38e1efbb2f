// Pictures of the output page: the strip backdrop, the select, role, mute and phase keys of each
// strip (and the page's own phase key), the toggle strip's backdrop and its CH1..CH8 toggles lit
// in each output's curve colour, the shelf-shape toggles and the lists. The band bypass keys are
// the input page's.
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "controls/Skin.h"
#include "controls/core/SkinCatalog.h"

namespace {
using enum SkinLook;
constexpr SkinKind B = SkinKind::Bitmap;
constexpr SkinLang A = SkinLang::Any;
constexpr SkinLang E = SkinLang::English;
constexpr SkinLang Z = SkinLang::Chinese;
constexpr const char* kStrip = "Output page: strips";
constexpr const char* kCurves = "Output page: curve toggles";
constexpr const char* kBands = "Output page: bands and lists";

// Shapes of the output page.
enum : int {
  kShapeStripBack = 300,    // a strip's backdrop: panel with a sunken field column
  kShapeCurveBack = 301,    // the toggle strip's backdrop
  kShapeCurveToggle = 302,  // a key with a lamp of its output's curve colour
  kShapePhaseWave = 303,    // the phase label: one period of a sine, upright or inverted
};
constexpr const char* kLeft = "Output page: left column";

const SkinEntry kOutputPageSkins[] = {
    {390, B, 106, 212, kShapeStripBack, Normal, Z, "", "", kStrip},
    {844, B, 106, 212, kShapeStripBack, Normal, E, "", "", kStrip},
    // Select keys: CH n, lit while the output is current or linked to it.
    {400, B, 98, 20, kShapeButton, Normal, A, "CH1", "CH1", kStrip},
    {401, B, 98, 20, kShapeButton, Normal, A, "CH2", "CH2", kStrip},
    {402, B, 98, 20, kShapeButton, Normal, A, "CH3", "CH3", kStrip},
    {403, B, 98, 20, kShapeButton, Normal, A, "CH4", "CH4", kStrip},
    {404, B, 98, 20, kShapeButton, Normal, A, "CH5", "CH5", kStrip},
    {405, B, 98, 20, kShapeButton, Normal, A, "CH6", "CH6", kStrip},
    {406, B, 98, 20, kShapeButton, Normal, A, "CH7", "CH7", kStrip},
    {407, B, 98, 20, kShapeButton, Normal, A, "CH8", "CH8", kStrip},
    {410, B, 98, 20, kShapeButton, Toggled, A, "CH1", "CH1", kStrip},
    {411, B, 98, 20, kShapeButton, Toggled, A, "CH2", "CH2", kStrip},
    {412, B, 98, 20, kShapeButton, Toggled, A, "CH3", "CH3", kStrip},
    {413, B, 98, 20, kShapeButton, Toggled, A, "CH4", "CH4", kStrip},
    {414, B, 98, 20, kShapeButton, Toggled, A, "CH5", "CH5", kStrip},
    {415, B, 98, 20, kShapeButton, Toggled, A, "CH6", "CH6", kStrip},
    {416, B, 98, 20, kShapeButton, Toggled, A, "CH7", "CH7", kStrip},
    {417, B, 98, 20, kShapeButton, Toggled, A, "CH8", "CH8", kStrip},
    {420, B, 98, 20, kShapeButton, Hover, A, "CH1", "CH1", kStrip},
    {421, B, 98, 20, kShapeButton, Hover, A, "CH2", "CH2", kStrip},
    {422, B, 98, 20, kShapeButton, Hover, A, "CH3", "CH3", kStrip},
    {423, B, 98, 20, kShapeButton, Hover, A, "CH4", "CH4", kStrip},
    {424, B, 98, 20, kShapeButton, Hover, A, "CH5", "CH5", kStrip},
    {425, B, 98, 20, kShapeButton, Hover, A, "CH6", "CH6", kStrip},
    {426, B, 98, 20, kShapeButton, Hover, A, "CH7", "CH7", kStrip},
    {427, B, 98, 20, kShapeButton, Hover, A, "CH8", "CH8", kStrip},
    // Role key: the button writes the role's name; the picture gives the drop arrow.
    {594, B, 98, 18, kShapeMenuKey, Normal, A, "", "", kStrip},
    {595, B, 98, 18, kShapeMenuKey, Hover, A, "", "", kStrip},
    {596, B, 98, 18, kShapeMenuKey, Down, A, "", "", kStrip},
    {641, B, 98, 18, kShapeMenuKey, Disabled, A, "", "", kStrip},
    // On/mute key (toggled: the output sounds); the master block's key uses the same.
    {529, B, 40, 20, kShapeButton, Normal, A, "MUTE", "静音", kStrip},
    {530, B, 40, 20, kShapeButton, Hover, A, "MUTE", "静音", kStrip},
    {531, B, 40, 20, kShapeButton, Down, A, "MUTE", "静音", kStrip},
    {526, B, 40, 20, kShapeButton, Toggled, A, "ON", "开启", kStrip},
    {527, B, 40, 20, kShapeButton, ToggledHover, A, "ON", "开启", kStrip},
    {528, B, 40, 20, kShapeButton, ToggledDown, A, "ON", "开启", kStrip},
    {4376, B, 40, 20, kShapeButton, Disabled, A, "MUTE", "静音", kStrip},
    {4377, B, 40, 20, kShapeButton, ToggledDisabled, A, "ON", "开启", kStrip},
    // Phase keys of the strips (toggled: inverted).
    {4370, B, 40, 20, kShapeButton, Normal, E, "0°", "0°", kStrip},
    {4371, B, 40, 20, kShapeButton, Hover, E, "0°", "0°", kStrip},
    {4373, B, 40, 20, kShapeButton, Toggled, E, "180°", "180°", kStrip},
    {4374, B, 40, 20, kShapeButton, ToggledHover, E, "180°", "180°", kStrip},
    {4378, B, 40, 20, kShapeButton, Disabled, E, "0°", "0°", kStrip},
    {4379, B, 40, 20, kShapeButton, ToggledDisabled, E, "180°", "180°", kStrip},
    {4380, B, 40, 20, kShapeButton, Normal, Z, "", "正相", kStrip},
    {4381, B, 40, 20, kShapeButton, Hover, Z, "", "正相", kStrip},
    {4383, B, 40, 20, kShapeButton, Toggled, Z, "", "反相", kStrip},
    {4384, B, 40, 20, kShapeButton, ToggledHover, Z, "", "反相", kStrip},
    {4388, B, 40, 20, kShapeButton, Disabled, Z, "", "正相", kStrip},
    {4389, B, 40, 20, kShapeButton, ToggledDisabled, Z, "", "反相", kStrip},
    // The page's phase key of the current output.
    {4350, B, 35, 20, kShapeButton, Normal, E, "0°", "0°", kStrip},
    {4351, B, 35, 20, kShapeButton, Hover, E, "0°", "0°", kStrip},
    {4352, B, 35, 20, kShapeButton, Down, E, "0°", "0°", kStrip},
    {4353, B, 35, 20, kShapeButton, Toggled, E, "180°", "180°", kStrip},
    {4354, B, 35, 20, kShapeButton, ToggledHover, E, "180°", "180°", kStrip},
    {4355, B, 35, 20, kShapeButton, ToggledDown, E, "180°", "180°", kStrip},
    {4360, B, 35, 20, kShapeButton, Normal, Z, "", "正相", kStrip},
    {4361, B, 35, 20, kShapeButton, Hover, Z, "", "正相", kStrip},
    {4362, B, 35, 20, kShapeButton, Down, Z, "", "正相", kStrip},
    {4363, B, 35, 20, kShapeButton, Toggled, Z, "", "反相", kStrip},
    {4364, B, 35, 20, kShapeButton, ToggledHover, Z, "", "反相", kStrip},
    {4365, B, 35, 20, kShapeButton, ToggledDown, Z, "", "反相", kStrip},
    // The curve toggles: normal, hover, and down (also the toggled look) per output.
    {813, B, 40, 207, kShapeCurveBack, Normal, A, "", "", kCurves},
    {814, B, 31, 18, kShapeCurveToggle, Normal, A, "CH1", "CH1", kCurves},
    {815, B, 31, 18, kShapeCurveToggle, Hover, A, "CH1", "CH1", kCurves},
    {816, B, 31, 18, kShapeCurveToggle, Toggled, A, "CH1", "CH1", kCurves},
    {817, B, 31, 18, kShapeCurveToggle, Normal, A, "CH2", "CH2", kCurves},
    {818, B, 31, 18, kShapeCurveToggle, Hover, A, "CH2", "CH2", kCurves},
    {819, B, 31, 18, kShapeCurveToggle, Toggled, A, "CH2", "CH2", kCurves},
    {820, B, 31, 18, kShapeCurveToggle, Normal, A, "CH3", "CH3", kCurves},
    {821, B, 31, 18, kShapeCurveToggle, Hover, A, "CH3", "CH3", kCurves},
    {822, B, 31, 18, kShapeCurveToggle, Toggled, A, "CH3", "CH3", kCurves},
    {823, B, 31, 18, kShapeCurveToggle, Normal, A, "CH4", "CH4", kCurves},
    {824, B, 31, 18, kShapeCurveToggle, Hover, A, "CH4", "CH4", kCurves},
    {825, B, 31, 18, kShapeCurveToggle, Toggled, A, "CH4", "CH4", kCurves},
    {826, B, 31, 18, kShapeCurveToggle, Normal, A, "CH5", "CH5", kCurves},
    {827, B, 31, 18, kShapeCurveToggle, Hover, A, "CH5", "CH5", kCurves},
    {828, B, 31, 18, kShapeCurveToggle, Toggled, A, "CH5", "CH5", kCurves},
    {829, B, 31, 18, kShapeCurveToggle, Normal, A, "CH6", "CH6", kCurves},
    {830, B, 31, 18, kShapeCurveToggle, Hover, A, "CH6", "CH6", kCurves},
    {831, B, 31, 18, kShapeCurveToggle, Toggled, A, "CH6", "CH6", kCurves},
    {838, B, 31, 18, kShapeCurveToggle, Normal, A, "CH7", "CH7", kCurves},
    {839, B, 31, 18, kShapeCurveToggle, Hover, A, "CH7", "CH7", kCurves},
    {840, B, 31, 18, kShapeCurveToggle, Toggled, A, "CH7", "CH7", kCurves},
    {841, B, 31, 18, kShapeCurveToggle, Normal, A, "CH8", "CH8", kCurves},
    {842, B, 31, 18, kShapeCurveToggle, Hover, A, "CH8", "CH8", kCurves},
    {843, B, 31, 18, kShapeCurveToggle, Toggled, A, "CH8", "CH8", kCurves},
    // The 10-band indicator (kept hidden).
    {845, B, 31, 18, kShapeButton, Hover, A, "10EQ", "10EQ", kCurves},
    {846, B, 31, 18, kShapeButton, Toggled, A, "10EQ", "10EQ", kCurves},
    {847, B, 31, 18, kShapeButton, ToggledHover, A, "10EQ", "10EQ", kCurves},
    {848, B, 31, 18, kShapeButton, Normal, A, "10EQ", "10EQ", kCurves},
    // Shape toggles of the shelf bands: peak, low shelf, high shelf (the down look is the lit one).
    {2830, B, 9, 16, kShapeButton, Normal, A, "P", "P", kBands},
    {2831, B, 9, 16, kShapeButton, Hover, A, "P", "P", kBands},
    {2832, B, 9, 16, kShapeButton, Toggled, A, "P", "P", kBands},
    {2833, B, 9, 16, kShapeButton, Normal, A, "L", "L", kBands},
    {2834, B, 9, 16, kShapeButton, Hover, A, "L", "L", kBands},
    {2835, B, 9, 16, kShapeButton, Toggled, A, "L", "L", kBands},
    {2836, B, 9, 16, kShapeButton, Normal, A, "H", "H", kBands},
    {2837, B, 9, 16, kShapeButton, Hover, A, "H", "H", kBands},
    {2838, B, 9, 16, kShapeButton, Toggled, A, "H", "H", kBands},
    // Crossover lists (normal, hover, disabled) and the shelf-slope lists.
    {697, B, 110, 20, kShapeMenuKey, Normal, A, "", "", kBands},
    {698, B, 110, 20, kShapeMenuKey, Hover, A, "", "", kBands},
    {699, B, 110, 20, kShapeMenuKey, Disabled, A, "", "", kBands},
    {2827, B, 36, 16, kShapeMenuKey, Normal, A, "", "", kBands},
    {2828, B, 36, 16, kShapeMenuKey, Hover, A, "", "", kBands},
    // The key that opens the level and delay page.
    {691, B, 92, 22, kShapeButton, Normal, E, "Level & Delay", "电平延时", kLeft},
    {692, B, 92, 22, kShapeButton, Hover, E, "Level & Delay", "电平延时", kLeft},
    {693, B, 92, 22, kShapeButton, Down, E, "Level & Delay", "电平延时", kLeft},
    {694, B, 92, 22, kShapeButton, Normal, Z, "Level & Delay", "电平延时", kLeft},
    {695, B, 92, 22, kShapeButton, Hover, Z, "Level & Delay", "电平延时", kLeft},
    {696, B, 92, 22, kShapeButton, Down, Z, "Level & Delay", "电平延时", kLeft},
    // The delay unit keys share one picture; each key writes its own unit on it.
    {4341, B, 34, 18, kShapeButton, Normal, A, "", "", kLeft},
    {4340, B, 34, 18, kShapeButton, Hover, A, "", "", kLeft},
    {4342, B, 34, 18, kShapeButton, Toggled, A, "", "", kLeft},
    // The phase labels beside the phase key: normal and inverted.
    {712, B, 35, 20, kShapePhaseWave, Normal, A, "", "", kLeft},
    {713, B, 35, 20, kShapePhaseWave, Toggled, A, "", "", kLeft},
};

QColor C(std::uint32_t rgb) { return QColor::fromRgb(rgb); }

// The response graph's colours of outputs 1..8.
const QColor kCurveColours[8] = {{255, 0, 0},   {0, 192, 0},   {128, 128, 192}, {255, 64, 255},
                                 {0, 192, 192}, {192, 168, 0}, {125, 128, 0},   {0, 0, 255}};

void PaintStripBack(QPainter& p, const QRect& r, const SkinEntry&, bool) {
  p.fillRect(r, C(skincolor::kPanelDeep));
  p.setPen(QPen(C(skincolor::kEdge), 1));
  p.setBrush(C(skincolor::kPanel));
  p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  // The field column right of the fader.
  p.setPen(Qt::NoPen);
  p.setBrush(C(skincolor::kPanelLight));
  p.drawRoundedRect(QRectF(r.left() + 58, r.top() + 46, 46, r.height() - 52), 4, 4);
}

void PaintCurveBack(QPainter& p, const QRect& r, const SkinEntry&, bool) {
  p.fillRect(r, C(skincolor::kPanelDeep));
  p.setPen(QPen(C(skincolor::kEdge), 1));
  p.setBrush(C(skincolor::kPanel));
  p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void PaintCurveToggle(QPainter& p, const QRect& r, const SkinEntry& e, bool bChinese) {
  p.fillRect(r, C(skincolor::kPanel));
  skinpaint::Key(p, QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), e.look, 3);
  // The lamp takes the output's curve colour when lit, a dim rim otherwise.
  const int k = e.pszCaptionEn[2] - '1';
  const QColor lamp = kCurveColours[std::clamp(k, 0, 7)];
  const QRectF dot(r.left() + 3, r.center().y() - 2.5, 5, 5);
  p.setPen(QPen(lamp, 1));
  p.setBrush(e.look == Toggled ? lamp : QColor(Qt::transparent));
  p.drawEllipse(dot);
  skinpaint::Caption(p, QRectF(r).adjusted(8, 0, 0, 0), e, bChinese, 9);
}

void PaintPhaseWave(QPainter& p, const QRect& r, const SkinEntry& e, bool) {
  const QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(C(skincolor::kEdge), 1));
  p.setBrush(C(skincolor::kPanelDeep));
  p.drawRoundedRect(box, 4, 4);
  // The zero line, then the wave: starting upward when normal, downward when inverted.
  const qreal mid = box.center().y(), amp = box.height() * 0.3;
  const qreal x0 = box.left() + 4, w = box.width() - 8;
  p.setPen(QPen(C(skincolor::kTextDim), 1));
  p.drawLine(QPointF(x0, mid), QPointF(x0 + w, mid));
  const qreal sign = e.look == Toggled ? 1.0 : -1.0;
  QPainterPath wave;
  for (int i = 0; i <= 32; ++i) {
    const qreal t = i / 32.0;
    const QPointF pt(x0 + w * t, mid + sign * amp * std::sin(t * 2 * M_PI));
    i == 0 ? wave.moveTo(pt) : wave.lineTo(pt);
  }
  p.setPen(QPen(e.look == Toggled ? C(skincolor::kAmber) : C(skincolor::kGlow), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(wave);
}

const CSkinTableRegistrar kRegistrar(kOutputPageSkins);
const CSkinShapeRegistrar kPhaseWave(kShapePhaseWave, PaintPhaseWave);
const CSkinShapeRegistrar kStripBack(kShapeStripBack, PaintStripBack);
const CSkinShapeRegistrar kCurveBack(kShapeCurveBack, PaintCurveBack);
const CSkinShapeRegistrar kCurveToggle(kShapeCurveToggle, PaintCurveToggle);
}  // namespace

void LinkOutputPageSkins() {}
