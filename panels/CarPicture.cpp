/*
 * Registers the car page's button pictures in the skin catalog and draws the car's top view. The
 * registrars at the end of the unnamed namespace run at this file's static initialisation. They
 * add the speaker skins, twelve six-look group-link sets and the link badge, and tie each shape
 * number to its painter. PaintSpeaker, PaintGroupLink and PaintBadge each draw one skin entry into
 * its rectangle according to the entry's look. PaintCarTopView draws the wheels, body, glass and
 * seats scaled to any rectangle.
 */
#include "panels/CarPicture.h"

#include <QPainter>
#include <QPainterPath>

#include "controls/Skin.h"
#include "controls/core/SkinCatalog.h"

namespace lumora::panels {
namespace {

using enum SkinLook;
// These one-letter aliases keep each table row on one line: P marks a PNG entry, B a bitmap entry
// and A any language.
constexpr SkinKind P = SkinKind::Png;
constexpr SkinKind B = SkinKind::Bitmap;
constexpr SkinLang A = SkinLang::Any;
// Every entry of both tables carries this same text as its last field.
constexpr const char* kCar = "Car picture: speaker positions and links";

// Shapes of the car's buttons (page range 300-499).
enum : int {
  kShapeSpeaker = 370,    // round speaker cone; its caption is the kind of speaker
  kShapeGroupLink = 371,  // chain link between two delay fields
  kShapeLinkBadge = 372,  // small chain mark beside a linked strip
};

// Position buttons: tweeters T, midranges M, woofers W in their colours, subwoofers S.
const SkinEntry kCarSkins[] = {
    {7100, P, 14, 14, kShapeSpeaker, Normal, A, "T", "T", kCar},
    {7101, P, 14, 14, kShapeSpeaker, Hover, A, "T", "T", kCar},
    {7102, P, 14, 14, kShapeSpeaker, Toggled, A, "T", "T", kCar},
    {7103, P, 14, 14, kShapeSpeaker, Normal, A, "M", "M", kCar},
    {7104, P, 14, 14, kShapeSpeaker, Hover, A, "M", "M", kCar},
    {7105, P, 14, 14, kShapeSpeaker, Toggled, A, "M", "M", kCar},
    {7106, P, 14, 14, kShapeSpeaker, Normal, A, "W", "W", kCar},
    {7107, P, 14, 14, kShapeSpeaker, Hover, A, "W", "W", kCar},
    {7108, P, 14, 14, kShapeSpeaker, Toggled, A, "W", "W", kCar},
    {7110, P, 14, 14, kShapeSpeaker, Normal, A, "T", "T", kCar},
    {7111, P, 14, 14, kShapeSpeaker, Hover, A, "T", "T", kCar},
    {7112, P, 14, 14, kShapeSpeaker, Toggled, A, "T", "T", kCar},
    {7113, P, 14, 14, kShapeSpeaker, Normal, A, "M", "M", kCar},
    {7114, P, 14, 14, kShapeSpeaker, Hover, A, "M", "M", kCar},
    {7115, P, 14, 14, kShapeSpeaker, Toggled, A, "M", "M", kCar},
    {7116, P, 14, 14, kShapeSpeaker, Normal, A, "W", "W", kCar},
    {7117, P, 14, 14, kShapeSpeaker, Hover, A, "W", "W", kCar},
    {7118, P, 14, 14, kShapeSpeaker, Toggled, A, "W", "W", kCar},
    {7120, P, 14, 14, kShapeSpeaker, Normal, A, "T", "T", kCar},
    {7121, P, 14, 14, kShapeSpeaker, Hover, A, "T", "T", kCar},
    {7122, P, 14, 14, kShapeSpeaker, Toggled, A, "T", "T", kCar},
    {7123, P, 14, 14, kShapeSpeaker, Normal, A, "W", "W", kCar},
    {7124, P, 14, 14, kShapeSpeaker, Hover, A, "W", "W", kCar},
    {7125, P, 14, 14, kShapeSpeaker, Toggled, A, "W", "W", kCar},
    {582, P, 16, 20, kShapeSpeaker, Normal, A, "S", "S", kCar},
    {583, P, 16, 20, kShapeSpeaker, Hover, A, "S", "S", kCar},
    {584, P, 16, 20, kShapeSpeaker, Toggled, A, "S", "S", kCar},
    {585, P, 16, 20, kShapeSpeaker, Normal, A, "L", "L", kCar},
    {586, P, 16, 20, kShapeSpeaker, Hover, A, "L", "L", kCar},
    {587, P, 16, 20, kShapeSpeaker, Toggled, A, "L", "L", kCar},
    {588, P, 16, 20, kShapeSpeaker, Normal, A, "R", "R", kCar},
    {589, P, 16, 20, kShapeSpeaker, Hover, A, "R", "R", kCar},
    {590, P, 16, 20, kShapeSpeaker, Toggled, A, "R", "R", kCar},
    // Link badge beside linked outputs.
    {708, B, 26, 13, kShapeLinkBadge, Normal, A, "", "", kCar},
};

// The speaker-group links: six ids per button (three untoggled, three toggled).
std::vector<SkinEntry> GroupLinkEntries() {
  // Uses twelve bases 10 apart, each with ids base..base+5 in the order of looks (for example
  // 7330..7335 for the first button), giving 72 entries. Ids base+6..base+9 stay unused.
  std::vector<SkinEntry> v;
  const SkinLook looks[] = {Normal, Hover, Down, Toggled, ToggledHover, ToggledDown};
  for (int nBase : {7330, 7340, 7350, 7360, 7370, 7380, 7390, 7400, 7410, 7420, 7430, 7440})
    for (int k = 0; k < 6; ++k)
      v.push_back({nBase + k, P, 14, 14, kShapeGroupLink, looks[k], A, "", "", kCar});
  return v;
}

// QColor::fromRgb ignores the alpha byte, so every colour built here is opaque.
QColor C(std::uint32_t rgb) { return QColor::fromRgb(rgb); }

void PaintSpeaker(QPainter& p, const QRect& r, const SkinEntry& e, bool bChinese) {
  p.setRenderHint(QPainter::Antialiasing, true);
  // Down counts as lit alongside the three toggled looks.
  const bool bLit =
      e.look == Toggled || e.look == ToggledHover || e.look == ToggledDown || e.look == Down;
  // The one-pixel inset keeps the 1.2-wide rim pen inside the entry's rectangle.
  const QRectF body = QRectF(r).adjusted(1, 1, -1, -1);
  const QColor rim = bLit              ? C(skincolor::kAmber)
                     : e.look == Hover ? C(skincolor::kGlow)
                                       : C(skincolor::kEdge);
  p.setPen(QPen(rim, 1.2));
  p.setBrush(bLit ? C(skincolor::kAccent) : C(skincolor::kPanelDeep));
  // A rectangle taller than it is wide gets a rounded box; any other gets an ellipse, so the
  // square 14-by-14 entries come out round.
  if (r.height() > r.width())
    p.drawRoundedRect(body, 3, 3);
  else
    p.drawEllipse(body);
  // The caption is drawn from a copy whose look is folded to Toggled or Normal, so Caption only
  // ever sees those two. Its size is 60% of the body's shorter side: a 14-wide entry gives a
  // 12-wide body and size 7.
  SkinEntry text = e;
  text.look = bLit ? Toggled : Normal;
  skinpaint::Caption(p, body, text, bChinese, qRound(qMin(body.width(), body.height()) * 0.6));
}

void PaintChain(QPainter& p, const QRectF& r, const QColor& c) {
  // Each link is 42% of the width and 30% of the height. The joining line starts and stops 70% of
  // a link's width in from each side. For a 10-wide rectangle the links are 4.2 wide and the line
  // runs from left+2.94 to right-2.94.
  const qreal w = r.width() * 0.42, h = r.height() * 0.3;
  p.setPen(QPen(c, 1.6));
  p.setBrush(Qt::NoBrush);
  // The left link is inset 1 from the left edge; the next line places the right link the same way
  // from the right edge.
  p.drawRoundedRect(QRectF(r.left() + 1, r.center().y() - h / 2, w, h), h / 2, h / 2);
  p.drawRoundedRect(QRectF(r.right() - 1 - w, r.center().y() - h / 2, w, h), h / 2, h / 2);
  p.drawLine(QPointF(r.left() + w * 0.7, r.center().y()),
             QPointF(r.right() - w * 0.7, r.center().y()));
}

void PaintGroupLink(QPainter& p, const QRect& r, const SkinEntry& e, bool) {
  p.setRenderHint(QPainter::Antialiasing, true);
  // Unlike in PaintSpeaker, Down alone is not on: only the three toggled looks get the accent fill
  // and a white chain.
  const bool bOn = e.look == Toggled || e.look == ToggledHover || e.look == ToggledDown;
  p.setPen(QPen(
      e.look == Hover || e.look == ToggledHover ? C(skincolor::kGlow) : C(skincolor::kEdge), 1));
  p.setBrush(bOn ? C(skincolor::kAccent) : C(skincolor::kPanelDeep));
  // The half-pixel inset puts the 1-wide pen on pixel centres, so the border is drawn crisp.
  p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  PaintChain(p, QRectF(r).adjusted(2, 2, -2, -2),
             bOn ? QColor(255, 255, 255) : C(skincolor::kTextDim));
}

void PaintBadge(QPainter& p, const QRect& r, const SkinEntry&, bool) {
  // Filling with the panel colour first makes the badge opaque before the amber chain is drawn.
  p.fillRect(r, C(skincolor::kPanel));
  p.setRenderHint(QPainter::Antialiasing, true);
  PaintChain(p, QRectF(r).adjusted(2, 1, -2, -1), C(skincolor::kAmber));
}

const CSkinTableRegistrar kRegistrar(kCarSkins);
// kLinks must exist before kLinkRegistrar uses it. Definitions in one file initialise in the order
// written, so this line must stay above the registrar.
const std::vector<SkinEntry> kLinks = GroupLinkEntries();
const CSkinTableRegistrar kLinkRegistrar(kLinks);
// Each shape number from the enum is tied to the painter that draws entries of that shape.
const CSkinShapeRegistrar kSpeakerShape(kShapeSpeaker, PaintSpeaker);
const CSkinShapeRegistrar kLinkShape(kShapeGroupLink, PaintGroupLink);
const CSkinShapeRegistrar kBadgeShape(kShapeLinkBadge, PaintBadge);

}  // namespace

void PaintCarTopView(QPainter& p, const QRectF& r) {
  // save and restore bracket the whole drawing, so the caller's pen, brush and render hints come
  // back unchanged.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const qreal w = r.width(), h = r.height();
  // Wheels first, under the body.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x0C1018));
  // Wheels are 9% of the width by 14% of the height. fx 0 and 1 put them flush with the left and
  // right edges, and fy puts them 17% and 72% down. With w = 200 and h = 400, each wheel is 18 by
  // 56, the rows start at y 68 and 288, and the right wheels start at x 182.
  const qreal ww = w * 0.09, wh = h * 0.14;
  for (qreal fy : {0.17, 0.72})
    for (qreal fx : {0.0, 1.0})
      p.drawRoundedRect(QRectF(r.left() + fx * (w - ww), r.top() + fy * h, ww, wh), 2, 2);
  // Body: rounded nose at the top, squarer tail.
  const QRectF body(r.left() + w * 0.06, r.top() + h * 0.02, w * 0.88, h * 0.96);
  QPainterPath path;
  path.addRoundedRect(body, w * 0.22, h * 0.09);
  // The horizontal gradient has the same colour at both sides and a different one at the middle.
  QLinearGradient g(body.topLeft(), body.topRight());
  g.setColorAt(0, C(skincolor::kPanelLight));
  g.setColorAt(0.5, QColor(0x39466A));
  g.setColorAt(1, C(skincolor::kPanelLight));
  p.setPen(QPen(C(skincolor::kEdge), 1.5));
  p.setBrush(g);
  p.drawPath(path);
  // Windscreen, roof and rear window.
  p.setPen(QPen(C(skincolor::kEdge), 1));
  p.setBrush(QColor(0x16202F));
  // The glass spans the middle 72% of the body, from 14% in. The windscreen's top edge curves from
  // 30% of the height up toward a control point at 20%.
  const qreal gx = body.left() + body.width() * 0.14, gw = body.width() * 0.72;
  QPainterPath screen;
  screen.moveTo(gx, body.top() + body.height() * 0.30);
  screen.quadTo(body.center().x(), body.top() + body.height() * 0.20, gx + gw,
                body.top() + body.height() * 0.30);
  // The screen's lower edge at 38% is narrower, from 8% to 92% of the glass width.
  screen.lineTo(gx + gw * 0.92, body.top() + body.height() * 0.38);
  screen.lineTo(gx + gw * 0.08, body.top() + body.height() * 0.38);
  screen.closeSubpath();
  p.drawPath(screen);
  p.drawRoundedRect(
      QRectF(gx + gw * 0.08, body.top() + body.height() * 0.80, gw * 0.84, body.height() * 0.07), 3,
      3);
  // Seats: two in front, a bench behind.
  p.setBrush(QColor(0x242E44));
  // Each front seat is 26% by 13% of the body, 16% in from its side and 44% down.
  const qreal sw = body.width() * 0.26, sh = body.height() * 0.13;
  p.drawRoundedRect(
      QRectF(body.left() + body.width() * 0.16, body.top() + body.height() * 0.44, sw, sh), 4, 4);
  p.drawRoundedRect(
      QRectF(body.right() - body.width() * 0.16 - sw, body.top() + body.height() * 0.44, sw, sh), 4,
      4);
  // The bench is 68% wide from the same 16% inset, so it spans from the left seat's outer edge to
  // the right seat's outer edge, 62% down.
  p.drawRoundedRect(QRectF(body.left() + body.width() * 0.16, body.top() + body.height() * 0.62,
                           body.width() * 0.68, sh),
                    4, 4);
  p.restore();
}

}  // namespace lumora::panels
