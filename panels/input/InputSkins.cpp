// Pictures of the input page: its backgrounds, the input strip's panel and connectors, the input,
// AUX-mode, high-level-mode and page-wide keys, the mixer-source key, the input name plate, the
// GEQ row caption and the band bypass keys. All drawn here; no file is needed.
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <vector>

#include "controls/Skin.h"
#include "controls/SkinFont.h"
#include "controls/core/SkinCatalog.h"
#include "panels/input/InputLayout.h"

namespace {
using enum SkinLook;
using namespace skincolor;
namespace in = lumora::panels::input;
constexpr SkinKind B = SkinKind::Bitmap;
constexpr SkinKind P = SkinKind::Png;
constexpr SkinLang A = SkinLang::Any;
constexpr SkinLang E = SkinLang::English;
constexpr SkinLang Z = SkinLang::Chinese;
// Group names that form each entry's last field: backgrounds go under kPage, the strip's panel and
// connector pictures under kStrip, and every key, plate and caption under kKeys.
constexpr const char* kPage = "Input page";
constexpr const char* kStrip = "Input page: input strip";
constexpr const char* kKeys = "Input page: keys";

// Shapes of the input page (pages 300-499; the graph took 320 and 321).
enum : int {
  // Each table entry names one of these in its shape field, and the registrars at the end pair
  // each value with its painter. The button and menu-key shapes used below are not in this list.
  kShapeInputGround = 340,  // page background: left column and band area panels
  kShapeInputPanel = 341,   // the processor's input panel behind the connectors
  kShapeRcaSockets = 342,   // a group of RCA sockets; caption "NAME|CH CH ..."
  kShapeHiLevelPlug = 343,  // the high-level plug with its pins
  kShapeDigitalPort = 344,  // optical and coaxial ports
  kShapeBluetooth = 345,    // the Bluetooth antenna
  kShapeNamePlate = 346,    // a sunken plate with a name
  kShapeRowCaption = 347,   // a caption alone, on transparent
};

// QColor::fromRgb ignores the alpha byte of a packed value, so every colour built here is opaque.
// The translucent divider lines in PaintGround build their colour directly for that reason.
QColor C(std::uint32_t rgb) { return QColor::fromRgb(rgb); }

// Columns are id, kind, width, height, shape, look, language, English caption, Chinese caption and
// group. An English or Chinese row paints its own language's caption whatever the interface
// language (see CaptionOf). For example, 459 is a Chinese row and shows "数字", while 452 shows
// "S/PDIF".
const SkinEntry kInputPageSkins[] = {
    {383, B, in::kInputPageW, in::kInputPageH, kShapeInputGround, Normal, E, "", "", kPage},
    {389, B, in::kInputPageW, in::kInputPageH, kShapeInputGround, Normal, Z, "", "", kPage},
    {654, P, in::kStripRect.width(), in::kStripRect.height(), kShapeInputPanel, Normal, A, "", "",
     kStrip},
    // Input name plate: inputs 0..5 and "off".
    {452, B, 148, 30, kShapeNamePlate, Disabled, E, "S/PDIF", "数字", kKeys},
    {453, B, 148, 30, kShapeNamePlate, Disabled, E, "Hi.Level", "高电平", kKeys},
    {454, B, 148, 30, kShapeNamePlate, Disabled, E, "Phone", "蓝牙", kKeys},
    {455, B, 148, 30, kShapeNamePlate, Disabled, E, "AUX1", "AUX1", kKeys},
    {456, B, 148, 30, kShapeNamePlate, Disabled, E, "AUX2", "AUX2", kKeys},
    {457, B, 148, 30, kShapeNamePlate, Disabled, E, "AUX3", "AUX3", kKeys},
    {458, B, 148, 30, kShapeNamePlate, Disabled, E, "OFF", "关闭", kKeys},
    {459, B, 148, 30, kShapeNamePlate, Disabled, Z, "S/PDIF", "数字", kKeys},
    {460, B, 148, 30, kShapeNamePlate, Disabled, Z, "Hi.Level", "高电平", kKeys},
    {461, B, 148, 30, kShapeNamePlate, Disabled, Z, "Phone", "蓝牙", kKeys},
    {462, B, 148, 30, kShapeNamePlate, Disabled, Z, "AUX1", "AUX1", kKeys},
    {463, B, 148, 30, kShapeNamePlate, Disabled, Z, "AUX2", "AUX2", kKeys},
    {464, B, 148, 30, kShapeNamePlate, Disabled, Z, "AUX3", "AUX3", kKeys},
    {465, B, 148, 30, kShapeNamePlate, Disabled, Z, "OFF", "关闭", kKeys},
    // The GEQ layout's caption at the frequency row.
    {797, B, 56, 18, kShapeRowCaption, Disabled, A, "Gain(dB)", "Gain(dB)", kKeys},
    {796, B, 56, 18, kShapeRowCaption, ToggledDisabled, A, "增益", "增益", kKeys},
    // PEQ/GEQ (toggled: GEQ).
    {740, B, 92, 30, kShapeButton, Normal, E, "PEQ", "PEQ", kKeys},
    {743, B, 92, 30, kShapeButton, Hover, E, "PEQ", "PEQ", kKeys},
    {742, B, 92, 30, kShapeButton, Toggled, E, "GEQ", "GEQ", kKeys},
    {741, B, 92, 30, kShapeButton, ToggledHover, E, "GEQ", "GEQ", kKeys},
    {749, B, 92, 30, kShapeButton, Disabled, E, "PEQ", "PEQ", kKeys},
    {751, B, 92, 30, kShapeButton, ToggledDisabled, E, "GEQ", "GEQ", kKeys},
    {744, B, 92, 30, kShapeButton, Normal, Z, "PEQ", "参量均衡", kKeys},
    {747, B, 92, 30, kShapeButton, Hover, Z, "PEQ", "参量均衡", kKeys},
    {746, B, 92, 30, kShapeButton, Toggled, Z, "GEQ", "图示均衡", kKeys},
    {745, B, 92, 30, kShapeButton, ToggledHover, Z, "GEQ", "图示均衡", kKeys},
    {753, B, 92, 30, kShapeButton, Disabled, Z, "PEQ", "参量均衡", kKeys},
    {755, B, 92, 30, kShapeButton, ToggledDisabled, Z, "GEQ", "图示均衡", kKeys},
    // Bypass all (toggled: every band bypassed).
    {8820, B, 92, 30, kShapeButton, Normal, E, "Bypass All", "全部直通", kKeys},
    {8821, B, 92, 30, kShapeButton, Hover, E, "Bypass All", "全部直通", kKeys},
    {8822, B, 92, 30, kShapeButton, Toggled, E, "Bypass All", "全部直通", kKeys},
    {8823, B, 92, 30, kShapeButton, ToggledHover, E, "Bypass All", "全部直通", kKeys},
    {7020, B, 92, 30, kShapeButton, Disabled, E, "Bypass All", "全部直通", kKeys},
    {7021, B, 92, 30, kShapeButton, ToggledDisabled, E, "Bypass All", "全部直通", kKeys},
    {7000, B, 92, 30, kShapeButton, Normal, Z, "Bypass All", "全部直通", kKeys},
    {7005, B, 92, 30, kShapeButton, Hover, Z, "Bypass All", "全部直通", kKeys},
    {7002, B, 92, 30, kShapeButton, Toggled, Z, "Bypass All", "全部直通", kKeys},
    {7001, B, 92, 30, kShapeButton, ToggledHover, Z, "Bypass All", "全部直通", kKeys},
    {7010, B, 92, 30, kShapeButton, Disabled, Z, "Bypass All", "全部直通", kKeys},
    {7011, B, 92, 30, kShapeButton, ToggledDisabled, Z, "Bypass All", "全部直通", kKeys},
    // Reset all.
    {359, B, 92, 30, kShapeButton, Normal, E, "Reset", "复位", kKeys},
    {360, B, 92, 30, kShapeButton, Hover, E, "Reset", "复位", kKeys},
    {7022, B, 92, 30, kShapeButton, Disabled, E, "Reset", "复位", kKeys},
    {7023, B, 92, 30, kShapeButton, Disabled, E, "Reset", "复位", kKeys},
    {7004, B, 92, 30, kShapeButton, Normal, Z, "Reset", "复位", kKeys},
    {7003, B, 92, 30, kShapeButton, Hover, Z, "Reset", "复位", kKeys},
    {7012, B, 92, 30, kShapeButton, Disabled, Z, "Reset", "复位", kKeys},
    {7013, B, 92, 30, kShapeButton, Disabled, Z, "Reset", "复位", kKeys},
    // AUX modes: three stereo inputs, a four-channel and a stereo input, one six-channel input.
    {679, B, 60, 30, kShapeButton, Normal, E, "2+2+2", "2+2+2", kKeys},
    {680, B, 60, 30, kShapeButton, Hover, E, "2+2+2", "2+2+2", kKeys},
    {681, B, 60, 30, kShapeButton, Toggled, E, "2+2+2", "2+2+2", kKeys},
    {682, B, 60, 30, kShapeButton, Normal, E, "4+2", "4+2", kKeys},
    {683, B, 60, 30, kShapeButton, Hover, E, "4+2", "4+2", kKeys},
    {684, B, 60, 30, kShapeButton, Toggled, E, "4+2", "4+2", kKeys},
    {685, B, 60, 30, kShapeButton, Normal, E, "6CH", "6声道", kKeys},
    {686, B, 60, 30, kShapeButton, Hover, E, "6CH", "6声道", kKeys},
    {687, B, 60, 30, kShapeButton, Toggled, E, "6CH", "6声道", kKeys},
    {4420, B, 60, 30, kShapeButton, Normal, Z, "2+2+2", "2+2+2", kKeys},
    {4421, B, 60, 30, kShapeButton, Hover, Z, "2+2+2", "2+2+2", kKeys},
    {4422, B, 60, 30, kShapeButton, Toggled, Z, "2+2+2", "2+2+2", kKeys},
    {4423, B, 60, 30, kShapeButton, Normal, Z, "4+2", "4+2", kKeys},
    {4424, B, 60, 30, kShapeButton, Hover, Z, "4+2", "4+2", kKeys},
    {4425, B, 60, 30, kShapeButton, Toggled, Z, "4+2", "4+2", kKeys},
    {4426, B, 60, 30, kShapeButton, Normal, Z, "6CH", "6声道", kKeys},
    {4427, B, 60, 30, kShapeButton, Hover, Z, "6CH", "6声道", kKeys},
    {4428, B, 60, 30, kShapeButton, Toggled, Z, "6CH", "6声道", kKeys},
    // High-level mode: one-way and two-way.
    {3150, B, 92, 30, kShapeButton, Normal, E, "1-Way", "单向", kKeys},
    {3151, B, 92, 30, kShapeButton, Hover, E, "1-Way", "单向", kKeys},
    {3152, B, 92, 30, kShapeButton, Toggled, E, "1-Way", "单向", kKeys},
    {3153, B, 92, 30, kShapeButton, Normal, E, "2-Way", "双向", kKeys},
    {3154, B, 92, 30, kShapeButton, Hover, E, "2-Way", "双向", kKeys},
    {3155, B, 92, 30, kShapeButton, Toggled, E, "2-Way", "双向", kKeys},
    {3140, B, 92, 30, kShapeButton, Normal, Z, "1-Way", "单向", kKeys},
    {3141, B, 92, 30, kShapeButton, Hover, Z, "1-Way", "单向", kKeys},
    {3142, B, 92, 30, kShapeButton, Toggled, Z, "1-Way", "单向", kKeys},
    {3143, B, 92, 30, kShapeButton, Normal, Z, "2-Way", "双向", kKeys},
    {3144, B, 92, 30, kShapeButton, Hover, Z, "2-Way", "双向", kKeys},
    {3145, B, 92, 30, kShapeButton, Toggled, Z, "2-Way", "双向", kKeys},
    // Band bypass keys: on (checked) and off.
    {8830, B, 40, 18, kShapeButton, Normal, A, "BY", "BY", kKeys},
    {8831, B, 40, 18, kShapeButton, Hover, A, "BY", "BY", kKeys},
    {8832, B, 40, 18, kShapeButton, Toggled, A, "BY", "BY", kKeys},
    {8833, B, 40, 18, kShapeButton, ToggledHover, A, "BY", "BY", kKeys},
    // The mixer-source key before a source is shown.
    {722, B, 192, 32, kShapeMenuKey, Normal, A, "", "", kKeys},
    {723, B, 192, 32, kShapeMenuKey, Hover, A, "", "", kKeys},
};

// Indexed by input 0..6, where 6 is the "off" input. The input-key loop stops at kInputs and makes
// no OFF key, but the mixer-source loop covers all seven.
const char* const kInputEn[] = {"S/PDIF", "Hi.Level", "Phone", "AUX1", "AUX2", "AUX3", "OFF"};
const char* const kInputCn[] = {"数字", "高电平", "蓝牙", "AUX1", "AUX2", "AUX3", "关闭"};

// Generated rows: the input keys (the main window's table already names some of them), the
// mixer-source keys and the strip's connectors.
std::vector<SkinEntry> MakeGeneratedSkins() {
  // Builds ids as a base plus the input index. For input 4 (AUX2) that gives 8104, 8114 and 8124
  // for the English normal, hover and down keys, 8134 to 8154 for the Chinese ones, and 8214 and
  // 8204 for the locked look.
  std::vector<SkinEntry> v;
  auto add = [&](const SkinEntry& e) { v.push_back(e); };
  for (int n = 0; n < in::kInputs; ++n) {
    const char* en = kInputEn[n];
    const char* cn = kInputCn[n];
    // Hi.Level, Phone and AUX1 are the main window's input-type keys, named by its table.
    if (n < 1 || n > 3) {
      add({8100 + n, B, 92, 30, kShapeButton, Normal, E, en, cn, kKeys});
      add({8110 + n, B, 92, 30, kShapeButton, Hover, E, en, cn, kKeys});
      add({8120 + n, B, 92, 30, kShapeButton, Down, E, en, cn, kKeys});
      add({8130 + n, B, 92, 30, kShapeButton, Normal, Z, en, cn, kKeys});
      add({8140 + n, B, 92, 30, kShapeButton, Hover, Z, en, cn, kKeys});
      add({8150 + n, B, 92, 30, kShapeButton, Down, Z, en, cn, kKeys});
    }
    // The selected input while the device's flag locks the EQ.
    add({8210 + n, B, 92, 30, kShapeButton, ToggledDisabled, E, en, cn, kKeys});
    add({8200 + n, B, 92, 30, kShapeButton, ToggledDisabled, Z, en, cn, kKeys});
  }
  // Seven source keys, including OFF. For n = 6 this makes 3126 and 3136 (English normal and
  // hover) and 3106 and 3116 (Chinese). Both captions are stored, and the row's language picks the
  // one painted.
  for (int n = 0; n < 7; ++n) {
    add({3120 + n, B, 192, 32, kShapeMenuKey, Normal, E, kInputEn[n], kInputCn[n], kKeys});
    add({3130 + n, B, 192, 32, kShapeMenuKey, Hover, E, kInputEn[n], kInputCn[n], kKeys});
    add({3100 + n, B, 192, 32, kShapeMenuKey, Normal, Z, kInputEn[n], kInputCn[n], kKeys});
    add({3110 + n, B, 192, 32, kShapeMenuKey, Hover, Z, kInputEn[n], kInputCn[n], kKeys});
  }
  struct Face {
    int nId;
    const char* en;
    const char* cn;
  };
  // Captions are "TITLE|labels": PaintSocketFrame draws the part before '|' as the title and
  // splits the rest on spaces into socket labels. "BLUETOOTH|" therefore yields no labels.
  static const Face kFaces[] = {
      {2705, "DIGITAL|OPT COAX", "数字|光纤 同轴"},
      {2704, "HIGH LEVEL|FL FR", "高电平|FL FR"},
      {2715, "BLUETOOTH|", "蓝牙|"},
      {2706, "AUX1|CH1 CH2", "AUX1|CH1 CH2"},
      {2707, "AUX2|CH3 CH4", "AUX2|CH3 CH4"},
      {2708, "AUX3|CH5 CH6", "AUX3|CH5 CH6"},
      {2710, "AUX1|FL FR RL RR", "AUX1|FL FR RL RR"},
      {2711, "AUX2|CH5 CH6", "AUX2|CH5 CH6"},
      {2712, "AUX3|CH7 CH8", "AUX3|CH7 CH8"},
      {2713, "AUX1|FL FR RL RR CEN SUB", "AUX1|FL FR RL RR CEN SUB"},
      {2714, "AUX2|CH7 CH8", "AUX2|CH7 CH8"},
  };
  for (const Face& f : kFaces) {
    // Every id in kFaces has a row in the connector table. That row supplies the picture's size,
    // taken from the connector's strip rectangle, and its PNG ids.
    const in::Connector* c = in::FindConnector(f.nId);
    // The digital, high-level and Bluetooth connectors each have their own painter; every other id
    // is an RCA socket group.
    const int shape = f.nId == 2705   ? kShapeDigitalPort
                      : f.nId == 2704 ? kShapeHiLevelPlug
                      : f.nId == 2715 ? kShapeBluetooth
                                      : kShapeRcaSockets;
    const int w = c->rc.width(), h = c->rc.height();
    add({c->nNormal, P, w, h, shape, Normal, E, f.en, f.cn, kStrip});
    add({c->nHover, P, w, h, shape, Hover, E, f.en, f.cn, kStrip});
    // The down picture is painted with the Toggled look, which draws the lit rim. In each
    // connector row nLit repeats nDown, so this one picture also serves as the lit connector.
    add({c->nDown, P, w, h, shape, Toggled, E, f.en, f.cn, kStrip});
    // A zero Chinese id means English pictures only. Connectors 2712 and 2714 carry zeros, so they
    // get three rows here instead of six.
    if (c->nCnNormal) {
      add({c->nCnNormal, P, w, h, shape, Normal, Z, f.en, f.cn, kStrip});
      add({c->nCnHover, P, w, h, shape, Hover, Z, f.en, f.cn, kStrip});
      add({c->nCnDown, P, w, h, shape, Toggled, Z, f.en, f.cn, kStrip});
    }
  }
  return v;
}

// ---- painters

void PaintGround(QPainter& p, const QRect& r, const SkinEntry&, bool) {
  // Panel rectangles start on .5 so the 1 px pen falls on whole pixels. The panels are the left
  // column (x 4.5 to 212.5, around kColX 14 + 192), the band block between the graph's bottom and
  // the strip's top, and the box behind the current-input plate at x 1092.
  p.fillRect(r, C(kPanel));
  auto panel = [&p](const QRectF& rc) {
    QLinearGradient g(rc.topLeft(), rc.bottomLeft());
    g.setColorAt(0, C(kPanelLight));
    g.setColorAt(1, C(kPanelDeep));
    p.setPen(QPen(C(kEdge), 1));
    p.setBrush(g);
    p.drawRoundedRect(rc, 6, 6);
  };
  // The left column, the band block under the graph and the panel under the strip.
  panel(QRectF(4.5, 2.5, 208, 440));
  panel(QRectF(220.5, 196.5, 1022, 262));
  panel(QRectF(1086.5, 462.5, 158, 70));
  p.setPen(QPen(QColor(255, 255, 255, 14), 1));
  // Faint dividers between the 15 band columns at the layout's pitch of 63. x runs 353, 416, … up
  // to 1172; 1235 fails the test, so 14 lines separate 15 columns.
  for (int x = 290 + 63; x < 290 + 63 * 15; x += 63) p.drawLine(x, 200, x, 454);
}

QString CaptionOf(const SkinEntry& e, bool bChinese) {
  // Only a row tagged Any follows the interface language; an English or Chinese row always paints
  // its own caption.
  const bool cn = e.lang == SkinLang::Chinese || (e.lang == SkinLang::Any && bChinese);
  return QString::fromUtf8(cn ? e.pszCaptionCn : e.pszCaptionEn);
}

void PaintPanel(QPainter& p, const QRect& r, const SkinEntry&, bool) {
  // Inset 8 px from top and bottom and 2 px from the sides. The name text and the dot below use
  // absolute positions in the 860 x 175 picture, not offsets from r.
  const QRectF body = QRectF(r).adjusted(2, 8, -2, -8);
  QLinearGradient g(body.topLeft(), body.bottomLeft());
  g.setColorAt(0, QColor(70, 76, 88));
  g.setColorAt(0.5, QColor(44, 48, 58));
  g.setColorAt(1, QColor(30, 33, 40));
  p.setPen(QPen(QColor(120, 128, 144), 1.5));
  p.setBrush(g);
  p.drawRoundedRect(body, 14, 14);
  // Screws in the corners and a name on the free right part.
  p.setBrush(QColor(150, 156, 168));
  p.setPen(QPen(QColor(60, 64, 72), 1));
  // One screw 10 px in from each corner of the body, each of radius 4.
  for (const QPointF& at :
       {QPointF(body.left() + 10, body.top() + 10), QPointF(body.right() - 10, body.top() + 10),
        QPointF(body.left() + 10, body.bottom() - 10),
        QPointF(body.right() - 10, body.bottom() - 10)})
    p.drawEllipse(at, 4, 4);
  p.setPen(QColor(180, 186, 198));
  p.setFont(SkinFont("Arial", 14, 700));
  p.drawText(QRectF(640, 60, 200, 24), Qt::AlignCenter, QStringLiteral("LUMORA DSP"));
  p.setFont(SkinFont("Arial", 11));
  p.drawText(QRectF(640, 84, 200, 18), Qt::AlignCenter, QStringLiteral("INPUT"));
  p.setBrush(C(kGlow));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(740, 118), 4, 4);
}

// The rim and ground every connector shares: the lit one glows in the accent colour.
void PaintSocketFrame(QPainter& p, const QRectF& r, const SkinEntry& e, bool bChinese,
                      QStringList& labels) {
  // Toggled is the lit or down state: an accent rim 2.5 px wide on a teal ground. Hover only
  // darkens the accent rim, and the normal look uses a grey rim.
  const bool lit = e.look == Toggled;
  const bool hover = e.look == Hover;
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, lit ? QColor(18, 70, 74) : QColor(36, 40, 48));
  g.setColorAt(1, lit ? QColor(10, 40, 44) : QColor(22, 24, 30));
  p.setPen(QPen(lit     ? C(kGlow)
                : hover ? C(kGlow).darker(130)
                        : QColor(96, 104, 120),
                lit ? 2.5 : 1.5));
  p.setBrush(g);
  p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 8, 8);
  // For "AUX1|FL FR RL RR" the title is "AUX1" and labels becomes FL, FR, RL, RR. When there is no
  // '|', value(1) is empty and labels ends up empty.
  const QStringList parts = CaptionOf(e, bChinese).split('|');
  p.setPen(lit ? C(kGlow) : C(kText));
  p.setFont(SkinCaptionFont(bChinese, 13, 700));
  p.drawText(QRectF(r.left(), r.top() + 4, r.width(), 18), Qt::AlignCenter, parts.value(0));
  labels = parts.value(1).split(' ', Qt::SkipEmptyParts);
}

void PaintRca(QPainter& p, const QRect& rc, const SkinEntry& e, bool bChinese) {
  const QRectF r(rc);
  QStringList labels;
  PaintSocketFrame(p, r, e, bChinese, labels);
  const bool lit = e.look == Toggled;
  // With no labels one socket is still drawn, and n never reaches zero in the division. Example:
  // 2710 is 290 wide with four labels, so pitch = (290 − 16) / 4 = 68.5 and the first centre sits
  // 8 + 34.25 px from the left.
  const int n = std::max<int>(1, static_cast<int>(labels.size()));
  const qreal pitch = (r.width() - 16) / n;
  for (int i = 0; i < n; ++i) {
    const QPointF c(r.left() + 8 + pitch * (i + 0.5), r.top() + 56);
    // Left channels white, right channels red, as on a car stereo.
    const QColor ring = (i % 2 == 0) ? QColor(230, 230, 232) : QColor(214, 56, 52);
    p.setPen(QPen(QColor(20, 20, 24), 1));
    p.setBrush(QColor(190, 170, 110));
    p.drawEllipse(c, 17, 17);
    p.setBrush(ring);
    p.drawEllipse(c, 13, 13);
    p.setBrush(QColor(16, 16, 18));
    p.drawEllipse(c, 6, 6);
    p.setBrush(lit ? C(kGlow) : QColor(200, 200, 200));
    p.drawEllipse(c, 2, 2);
    p.setPen(lit ? C(kGlow) : C(kTextDim).lighter(140));
    p.setFont(SkinFont("Arial", 10, 700));
    p.drawText(QRectF(c.x() - pitch / 2, r.bottom() - 26, pitch, 16), Qt::AlignCenter,
               labels.value(i));
  }
}

void PaintHiLevel(QPainter& p, const QRect& rc, const SkinEntry& e, bool bChinese) {
  const QRectF r(rc);
  QStringList labels;
  PaintSocketFrame(p, r, e, bChinese, labels);
  const bool lit = e.look == Toggled;
  // The plug is inset 14 px each side. For 2704, 150 wide, the plug is 122 wide, the pin pitch is
  // (122 − 20) / 4 = 25.5, and each pin is 19.5 wide, in two rows 20 px apart.
  const QRectF plug(r.left() + 14, r.top() + 30, r.width() - 28, 50);
  p.setPen(QPen(QColor(10, 10, 12), 1));
  p.setBrush(QColor(28, 28, 30));
  p.drawRoundedRect(plug, 4, 4);
  // Two rows of four pins: tweeter and mid-woofer, plus and minus, left and right.
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 4; ++i) {
      const QRectF pin(plug.left() + 10 + i * (plug.width() - 20) / 4, plug.top() + 8 + row * 20,
                       (plug.width() - 20) / 4 - 6, 13);
      p.setBrush(lit ? C(kGlow) : QColor(196, 160, 80));
      p.drawRect(pin);
    }
  p.setPen(lit ? C(kGlow) : C(kTextDim).lighter(140));
  p.setFont(SkinFont("Arial", 10, 700));
  // The labels go on one centred line, joined by three spaces, instead of one under each pin.
  p.drawText(QRectF(r.left(), r.bottom() - 26, r.width(), 16), Qt::AlignCenter,
             labels.join(QStringLiteral("   ")));
}

void PaintDigital(QPainter& p, const QRect& rc, const SkinEntry& e, bool bChinese) {
  const QRectF r(rc);
  QStringList labels;
  PaintSocketFrame(p, r, e, bChinese, labels);
  const bool lit = e.look == Toggled;
  // The optical port sits at 30% of the width and the coax at 70%. Only the first two labels are
  // drawn: the first under the optical port, the second under the coax.
  const QPointF opt(r.left() + r.width() * 0.3, r.top() + 56);
  p.setPen(QPen(QColor(10, 10, 12), 1));
  p.setBrush(QColor(24, 24, 26));
  p.drawRect(QRectF(opt.x() - 12, opt.y() - 10, 24, 20));
  p.setBrush(lit ? C(kGlow) : QColor(200, 40, 40));
  p.drawEllipse(opt, 4, 4);
  const QPointF coax(r.left() + r.width() * 0.7, r.top() + 56);
  p.setBrush(QColor(190, 170, 110));
  p.drawEllipse(coax, 14, 14);
  p.setBrush(QColor(240, 160, 40));
  p.drawEllipse(coax, 10, 10);
  p.setBrush(QColor(16, 16, 18));
  p.drawEllipse(coax, 4, 4);
  p.setPen(lit ? C(kGlow) : C(kTextDim).lighter(140));
  p.setFont(SkinFont("Arial", 10, 700));
  for (int i = 0; i < labels.size() && i < 2; ++i)
    p.drawText(QRectF((i ? coax : opt).x() - 30, r.bottom() - 26, 60, 16), Qt::AlignCenter,
               labels[i]);
}

void PaintBluetooth(QPainter& p, const QRect& rc, const SkinEntry& e, bool bChinese) {
  const QRectF r(rc);
  QStringList labels;
  PaintSocketFrame(p, r, e, bChinese, labels);
  const bool lit = e.look == Toggled;
  // The labels are not used; the Bluetooth face has none. The rune is one open path through six
  // points around a centre 60 px below the top, drawn with round caps and joins and no fill.
  const QPointF m(r.center().x(), r.top() + 60);
  QPainterPath rune;
  rune.moveTo(m + QPointF(-9, -9));
  rune.lineTo(m + QPointF(9, 9));
  rune.lineTo(m + QPointF(0, 18));
  rune.lineTo(m + QPointF(0, -18));
  rune.lineTo(m + QPointF(9, -9));
  rune.lineTo(m + QPointF(-9, 9));
  p.setPen(
      QPen(lit ? C(kGlow) : QColor(90, 150, 240), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(rune);
}

void PaintNamePlate(QPainter& p, const QRect& rc, const SkinEntry& e, bool bChinese) {
  const QRectF r(rc);
  // The gradient runs from deep at the top to the panel colour at the bottom, and the name is
  // centred in the area right of the 4 px accent bar.
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, C(kPanelDeep));
  g.setColorAt(1, C(kPanel));
  p.setPen(QPen(C(kEdge), 1));
  p.setBrush(g);
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  p.setPen(Qt::NoPen);
  p.setBrush(C(kAccent));
  p.drawRect(QRectF(r.left() + 6, r.top() + 6, 4, r.height() - 12));
  p.setPen(C(kGlow));
  p.setFont(SkinCaptionFont(bChinese, 16, 700));
  p.drawText(r.adjusted(14, 0, 0, 0), Qt::AlignCenter, CaptionOf(e, bChinese));
}

void PaintRowCaption(QPainter& p, const QRect& rc, const SkinEntry& e, bool bChinese) {
  p.setPen(QColor(200, 200, 206));
  // Picks the Chinese caption font when the interface is Chinese or the look is ToggledDisabled.
  // Entry 796 uses that look, so its "增益" gets the Chinese font even in an English interface.
  p.setFont(SkinCaptionFont(bChinese || e.look == ToggledDisabled, 12));
  p.drawText(rc, Qt::AlignLeft | Qt::AlignVCenter, CaptionOf(e, bChinese));
}

// kGenerated is defined before its registrar. Namespace-scope objects in one file are initialised
// in order of definition, so the vector is already filled when kGeneratedRegistrar receives it.
const CSkinTableRegistrar kRegistrar(kInputPageSkins);
const std::vector<SkinEntry> kGenerated = MakeGeneratedSkins();
const CSkinTableRegistrar kGeneratedRegistrar(kGenerated);
// Each shape of the enum above gets its painter. Every painter takes the painter, the target
// rectangle, the skin entry and whether the interface is Chinese.
const CSkinShapeRegistrar kGround(kShapeInputGround, PaintGround);
const CSkinShapeRegistrar kPanelShape(kShapeInputPanel, PaintPanel);
const CSkinShapeRegistrar kRca(kShapeRcaSockets, PaintRca);
const CSkinShapeRegistrar kHiLevel(kShapeHiLevelPlug, PaintHiLevel);
const CSkinShapeRegistrar kDigital(kShapeDigitalPort, PaintDigital);
const CSkinShapeRegistrar kBt(kShapeBluetooth, PaintBluetooth);
const CSkinShapeRegistrar kPlate(kShapeNamePlate, PaintNamePlate);
const CSkinShapeRegistrar kRow(kShapeRowCaption, PaintRowCaption);

}  // namespace

// Called by the page and the strip: keeps this table in every program that uses them.
void LinkInputPageSkins() {}
