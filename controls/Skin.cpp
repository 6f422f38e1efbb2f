/*
 * Produces skin pictures by id and caches them by id, language and kind. Render tries an override
 * file from a directory first, then the catalog entry. A catalog entry is drawn by a built-in
 * shape painter or by one added through CSkinShapeRegistrar. A missing or broken picture becomes a
 * magenta placeholder showing its id, and a warning is logged once per id. The shared key and
 * caption helpers in skinpaint are also used by widgets that paint themselves.
 */
#include "controls/Skin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <map>

#include "controls/SkinFont.h"
#include "controls/core/UiLanguage.h"

Q_LOGGING_CATEGORY(lcSkin, "lumora.skin")

namespace {
// The smallest caption a key shrinks its text to.
constexpr int kMinCaptionPixels = 9;
}  // namespace

// Defined next to the main window's table; calling it keeps that table in every program.
void LinkMainWindowSkins();

namespace {
struct SkinState {
  QString strOverrideDir;
  QHash<qint64, QPixmap> cache;  // key: (id * 2 + language) * 2 + kind
  // Holds whether each cached picture is a placeholder, under the same key as the cache.
  QHash<qint64, bool> placeholder;
  QSet<int> warned;
  bool bClashesReported = false;
};

SkinState& State() {
  static SkinState state;
  // The lambda runs only on the first call, so the post routine is added once.
  static const bool cleared = [] {
    // Pixmaps must go before the application object does, not with the other statics.
    qAddPostRoutine([] { CSkin::ClearCache(); });
    return true;
  }();
  (void)cleared;
  return state;
}

// A function-local static is built on first use, so registrars running during other static
// initialisation always find the map ready.
std::map<int, SkinShapePainter>& Painters() {
  static std::map<int, SkinShapePainter> painters;
  return painters;
}

QColor C(std::uint32_t rgb) { return QColor::fromRgb(rgb); }

void WarnOnce(int nId, const char* why) {
  SkinState& s = State();
  // Warnings are counted per id, not per reason, so a second reason for the same id is not logged.
  if (s.warned.contains(nId)) return;
  s.warned.insert(nId);
  qCWarning(lcSkin) << "skin id" << nId << why << "- drawing a placeholder";
}

QString OverrideFile(int nId) {
  const QString& dir = State().strOverrideDir;
  if (dir.isEmpty()) return {};
  // The .png file is tried before the .bmp, so dir/12.png wins over dir/12.bmp.
  for (const char* ext : {".png", ".bmp"}) {
    const QString path = QDir(dir).filePath(QString::number(nId) + ext);
    if (QFileInfo::exists(path)) return path;
  }
  return {};
}

QPixmap Placeholder(int nId, QSize size) {
  // The size comes from the catalog when the entry exists, and the empty case falls back to 48 by
  // 24 pixels.
  if (size.isEmpty()) size = QSize(48, 24);
  QPixmap pm(size);
  pm.fill(QColor(255, 0, 255));
  QPainter p(&pm);
  p.setPen(QPen(Qt::black, 3));
  for (int x = -size.height(); x < size.width(); x += 12)
    p.drawLine(x, size.height(), x + size.height(), 0);
  p.setPen(QPen(Qt::black, 2));
  p.drawRect(QRect(QPoint(0, 0), size).adjusted(1, 1, -1, -1));
  // The id's text height is half the picture's height, held within 8 to 14 pixels; a 24-pixel
  // picture gets 12.
  p.setFont(SkinFont("Arial", qBound(8, size.height() / 2, 14), 700));
  p.setPen(Qt::white);
  p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QString::number(nId));
  return pm;
}

void PaintEntry(QPainter& p, const SkinEntry& e, bool bChinese, bool& bKnown);

QPixmap Render(int nId, bool bChinese, SkinKind kind, bool& bPlaceholder) {
  // The call is made on each render, which keeps the main window's table linked in.
  LinkMainWindowSkins();
  SkinState& s = State();
  // The clash check runs once per process; ClearCache does not reset it.
  if (!s.bClashesReported) {
    s.bClashesReported = true;
    for (int id : CSkinCatalog::Instance().Clashes())
      qCWarning(lcSkin) << "skin id" << id << "is named by two tables; the first one holds";
  }
  SkinEntry e{};
  const bool inCatalog = CSkinCatalog::Instance().Find(nId, kind, e);
  bPlaceholder = false;
  const QString file = OverrideFile(nId);
  // An override file takes precedence over the catalog, even for an id the catalog knows.
  if (!file.isEmpty()) {
    QPixmap pm(file);
    if (!pm.isNull()) return pm;
    WarnOnce(nId, "has an override file that does not decode");
    bPlaceholder = true;
    return Placeholder(nId, inCatalog ? QSize(e.nWidth, e.nHeight) : QSize());
  }
  if (!inCatalog) {
    WarnOnce(nId, "is in no skin table");
    bPlaceholder = true;
    return Placeholder(nId, {});
  }
  QPixmap pm(e.nWidth, e.nHeight);
  // A transparent start keeps the corners outside rounded keys see-through.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  bool known = true;
  PaintEntry(p, e, bChinese, known);
  p.end();
  // known is false only when neither the built-in switch nor the registry has a painter for the
  // shape.
  if (!known) {
    WarnOnce(nId, "has a shape without a painter");
    bPlaceholder = true;
    return Placeholder(nId, QSize(e.nWidth, e.nHeight));
  }
  return pm;
}

// ---- the shared shapes ----

using namespace skincolor;

void Glyph(QPainter& p, const QRectF& r, int nShape, const QColor& c) {
  p.save();
  QPen pen(c, 2.0, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  const QPointF m = r.center();
  // On a 20 by 20 key, d is 4.4, giving a cross 8.8 pixels wide; the minimize bar sits 0.6 d below
  // the centre.
  const qreal d = qMin(r.width(), r.height()) * 0.22;
  if (nShape == kShapeWindowMinimize) {
    p.drawLine(QPointF(m.x() - d, m.y() + d * 0.6), QPointF(m.x() + d, m.y() + d * 0.6));
  } else {
    p.drawLine(QPointF(m.x() - d, m.y() - d), QPointF(m.x() + d, m.y() + d));
    p.drawLine(QPointF(m.x() - d, m.y() + d), QPointF(m.x() + d, m.y() - d));
  }
  p.restore();
}

void PaintWindowKey(QPainter& p, const QRectF& r, const SkinEntry& e) {
  const bool hot = e.look == SkinLook::Hover || e.look == SkinLook::Down;
  // Only the close key, when hovered or pressed, gets the warning-coloured face with a white
  // cross.
  if (e.nShape == kShapeWindowClose && hot) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, C(kWarn).lighter(115));
    g.setColorAt(1, C(kWarn).darker(125));
    p.setPen(QPen(C(kWarn).lighter(140), 1));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    Glyph(p, r, e.nShape, Qt::white);
    return;
  }
  skinpaint::Key(p, r, e.look, 4);
  Glyph(p, r, e.nShape, CSkin::LookColors(e.look).text);
}

void PaintConnect(QPainter& p, const QRectF& r, const SkinEntry& e, bool bChinese) {
  // A radius of half the height gives round ends. The lamp disc sits near the left end: green for
  // the connect shape, warning colour for the other.
  skinpaint::Key(p, r, e.look, r.height() / 2);
  const qreal d = r.height() * 0.32;
  const QPointF c(r.left() + r.height() * 0.55, r.center().y());
  const QColor lamp = e.nShape == kShapeConnect ? QColor(0, 200, 51) : C(kWarn);
  QRadialGradient g(c - QPointF(d * 0.3, d * 0.3), d);
  g.setColorAt(0, lamp.lighter(160));
  g.setColorAt(1, lamp.darker(115));
  p.setPen(QPen(C(kPanelDeep), 1));
  p.setBrush(g);
  p.drawEllipse(c, d / 2 + 1, d / 2 + 1);
  skinpaint::Caption(p, r.adjusted(r.height() * 0.7, 0, 0, 0), e, bChinese,
                     qRound(r.height() * 0.42));
}

void PaintMenuKey(QPainter& p, const QRectF& r, const SkinEntry& e, bool bChinese) {
  skinpaint::Key(p, r, e.look);
  const qreal a = r.height() * 0.14;
  // The chevron's tip sits 0.45 of the height from the right edge, and the caption's box is
  // narrowed by 0.6 of the height to keep clear of it.
  const QPointF tip(r.right() - r.height() * 0.45, r.center().y() + a * 0.6);
  QPainterPath chevron;
  chevron.moveTo(tip + QPointF(-a, -a));
  chevron.lineTo(tip);
  chevron.lineTo(tip + QPointF(a, -a));
  p.setPen(QPen(CSkin::LookColors(e.look).text, 1.6, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(chevron);
  skinpaint::Caption(p, r.adjusted(0, 0, -r.height() * 0.6, 0), e, bChinese,
                     qRound(r.height() * 0.42));
}

void PaintLabel(QPainter& p, const QRectF& r, const SkinEntry& e) {
  const bool on = e.look == SkinLook::Toggled || e.look == SkinLook::ToggledDisabled;
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, C(kPanelDeep));
  g.setColorAt(1, C(kPanel));
  p.setPen(QPen(C(kEdge), 1));
  p.setBrush(g);
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  // The tag at the left marks a shown name.
  const QRectF tag(r.left() + 6, r.top() + 5, 4, r.height() - 10);
  p.setPen(Qt::NoPen);
  // The tag is lit in the accent colour only for the toggled looks.
  p.setBrush(on ? C(kAccent).lighter(130) : C(kEdge));
  p.drawRoundedRect(tag, 2, 2);
}

void PaintTitle(QPainter& p, const QRectF& r, const SkinEntry& e, bool bChinese) {
  QLinearGradient g(r.topLeft(), r.topRight());
  g.setColorAt(0, C(kAccent));
  g.setColorAt(1, C(kPanel));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRoundedRect(r.adjusted(0, r.height() - 3, 0, 0), 1.5, 1.5);
  // A small level-meter mark before the name.
  for (int i = 0; i < 4; ++i) {
    // The four bars are 25, 40, 55 and 70 percent of the height; the last ends 30 pixels in,
    // before the text starts at 38.
    const qreal h = r.height() * (0.25 + 0.15 * i);
    p.setBrush(C(i == 3 ? kGlow : kAccent));
    p.drawRoundedRect(QRectF(r.left() + 4 + i * 7, r.bottom() - 7 - h, 5, h), 1.5, 1.5);
  }
  p.setPen(C(kText));
  p.setFont(SkinCaptionFont(bChinese, qRound(r.height() * 0.45), 700));
  const QString text =
      QString::fromUtf8(bChinese || e.lang == SkinLang::Chinese ? e.pszCaptionCn : e.pszCaptionEn);
  p.drawText(r.adjusted(38, 0, 0, -4), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void PaintBackground(QPainter& p, const QRectF& r) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, C(kPanelLight));
  g.setColorAt(0.08, C(kPanel));
  g.setColorAt(1, C(kPanelDeep));
  p.fillRect(r, g);
  // Header band and a fine grid: the ground of a measuring instrument.
  p.fillRect(QRectF(r.left(), r.top(), r.width(), 44), C(kPanelDeep));
  p.fillRect(QRectF(r.left(), r.top() + 44, r.width(), 2), C(kAccent));
  QPen grid(QColor(255, 255, 255, 10), 1);
  p.setPen(grid);
  for (qreal x = r.left() + 16; x < r.right(); x += 32)
    p.drawLine(QPointF(x, 60), QPointF(x, r.bottom()));
  for (qreal y = 60; y < r.bottom(); y += 32)
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
}

void PaintRound(QPainter& p, const QRectF& r, const SkinEntry& e, bool bChinese) {
  const SkinLookColors c = CSkin::LookColors(e.look);
  const QRectF disc = r.adjusted(2, 2, -2, -2);
  // The gradient's centre is raised a quarter of the disc's height, so the light falls from above.
  QRadialGradient g(disc.center() - QPointF(0, disc.height() * 0.25), disc.width() * 0.7);
  g.setColorAt(0, c.top.lighter(125));
  g.setColorAt(1, c.bottom);
  p.setPen(QPen(c.rim, 2));
  p.setBrush(g);
  p.drawEllipse(disc);
  skinpaint::Caption(p, disc, e, bChinese, qRound(r.height() * 0.3));
}

void PaintEntry(QPainter& p, const SkinEntry& e, bool bChinese, bool& bKnown) {
  const QRectF r(0, 0, e.nWidth, e.nHeight);
  // Built-in shapes are handled first, so a registrar for one of these shape numbers is never
  // used.
  switch (e.nShape) {
    case kShapeButton:
      skinpaint::Key(p, r, e.look);
      skinpaint::Caption(p, r, e, bChinese, qRound(qMin(r.height() * 0.45, 15.0)));
      return;
    case kShapeWindowMinimize:
    case kShapeWindowClose:
      PaintWindowKey(p, r, e);
      return;
    case kShapeConnect:
    case kShapeConnectOff:
      PaintConnect(p, r, e, bChinese);
      return;
    case kShapeMenuKey:
      PaintMenuKey(p, r, e, bChinese);
      return;
    case kShapeLabel:
      PaintLabel(p, r, e);
      return;
    case kShapeTitle:
      PaintTitle(p, r, e, bChinese);
      return;
    case kShapeBackground:
      PaintBackground(p, r);
      return;
    case kShapeRound:
      PaintRound(p, r, e, bChinese);
      return;
    default:
      break;
  }
  const auto it = Painters().find(e.nShape);
  if (it == Painters().end()) {
    bKnown = false;
    return;
  }
  // Registered painters receive the rectangle rounded to integers.
  it->second(p, r.toRect(), e, bChinese);
}
}  // namespace

namespace skinpaint {
bool IsDownLook(SkinLook look) { return look == SkinLook::Down || look == SkinLook::ToggledDown; }

void Key(QPainter& p, const QRectF& r, SkinLook look, qreal radius) {
  const SkinLookColors c = CSkin::LookColors(look);
  // Insetting by half a pixel puts the one-pixel rim on pixel centres, so it draws sharp.
  const QRectF body = r.adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient g(body.topLeft(), body.bottomLeft());
  g.setColorAt(0, c.top);
  g.setColorAt(1, c.bottom);
  // The save and restore leave the caller's pen and brush as they were.
  p.save();
  p.setPen(QPen(c.rim, 1));
  p.setBrush(g);
  p.drawRoundedRect(body, radius, radius);
  // A gloss line under the top edge on raised looks, a shadow line on pressed ones.
  const bool flat = look == SkinLook::Disabled || look == SkinLook::ToggledDisabled;
  if (!flat) {
    const bool down = IsDownLook(look);
    p.setPen(QPen(down ? QColor(0, 0, 0, 90) : QColor(255, 255, 255, 40), 1));
    p.drawLine(QPointF(body.left() + radius, body.top() + 1.5),
               QPointF(body.right() - radius, body.top() + 1.5));
  }
  p.restore();
}

void Caption(QPainter& p, const QRectF& r, const SkinEntry& e, bool bChinese, int nPixelHeight) {
  // An entry for one language always uses that language; only an entry for any language follows
  // bChinese.
  const bool cn = e.lang == SkinLang::Chinese || (e.lang == SkinLang::Any && bChinese);
  const char* text = cn ? e.pszCaptionCn : e.pszCaptionEn;
  if (!text || !*text) return;
  p.save();
  p.setPen(CSkin::LookColors(e.look).text);
  // The Chinese face draws smaller at one pixel height: give it a little more.
  const int nWeight = cn ? 500 : 600;
  // With a height of 13, a Chinese caption starts at 15. It then loses a pixel at a time while
  // wider than the key less 8 pixels, and never goes below 9.
  int nSize = cn ? nPixelHeight + 2 : nPixelHeight;
  const QString strText = QString::fromUtf8(text);
  // A caption wider than its key shrinks until it fits, a few pixels clear of the rim.
  const qreal dRoom = r.width() - 8;
  while (nSize > kMinCaptionPixels &&
         QFontMetricsF(SkinCaptionFont(cn, nSize, nWeight)).horizontalAdvance(strText) > dRoom)
    --nSize;
  p.setFont(SkinCaptionFont(cn, nSize, nWeight));
  // Pressed looks move the text down a pixel, to match the shadow line Key draws.
  const QRectF tr = IsDownLook(e.look) ? r.translated(0, 1) : r;
  p.drawText(tr, Qt::AlignCenter, strText);
  p.restore();
}
}  // namespace skinpaint

SkinLookColors CSkin::LookColors(SkinLook look) {
  switch (look) {
    case SkinLook::Normal:
      return {C(0x2E3A56), C(0x1E2638), C(kEdge), C(kText)};
    case SkinLook::Highlight:
      return {C(0x2E3A56), C(0x1E2638), C(kAmber), C(kAmber)};
    case SkinLook::Hover:
      return {C(0x3A4B72), C(0x26324C), C(kGlow), QColor(255, 255, 255)};
    case SkinLook::Down:
      return {C(0x10151F), C(0x1E2638), C(kAccent), C(kGlow)};
    case SkinLook::Toggled:
      return {C(0x15A3A9), C(kAccent), C(0x5FE0DA), QColor(255, 255, 255)};
    case SkinLook::ToggledHover:
      return {C(0x22C4C9), C(0x12999E), QColor(230, 255, 254), QColor(255, 255, 255)};
    case SkinLook::ToggledDown:
      return {C(0x07484B), C(0x0B6A6E), C(kGlow), C(0xC8F4F2)};
    case SkinLook::Disabled:
      return {C(0x20273A), C(0x20273A), C(0x2C3447), C(kTextDim)};
    case SkinLook::ToggledDisabled:
      return {C(0x1B3A40), C(0x1B3A40), C(0x27555A), C(0x7FA3A6)};
  }
  // This is reached only for a value outside the enumerators listed above.
  return {C(kPanel), C(kPanel), C(kEdge), C(kText)};
}

QPixmap CSkin::Pixmap(int nId, bool* pbPlaceholder) {
  // The current interface language picks the caption.
  return Pixmap(nId, IsChineseUi(), pbPlaceholder);
}

QPixmap CSkin::Pixmap(int nId, bool bChinese, bool* pbPlaceholder) {
  return Picture(nId, bChinese, SkinKind::Bitmap, pbPlaceholder);
}

QPixmap CSkin::Picture(int nId, bool bChinese, SkinKind kind, bool* pbPlaceholder) {
  SkinState& s = State();
  // Id 12, Chinese, Png gives (24 + 1) * 2 + 1 = 51; the same id in English as a Bitmap gives 48.
  const qint64 key = (qint64(nId) * 2 + (bChinese ? 1 : 0)) * 2 + (kind == SkinKind::Png ? 1 : 0);
  auto it = s.cache.find(key);
  if (it == s.cache.end()) {
    bool placeholder = false;
    it = s.cache.insert(key, Render(nId, bChinese, kind, placeholder));
    // Placeholders are cached too, so a later fix shows only after ClearCache. The flag is stored
    // with the picture, so later calls report it without rendering again.
    s.placeholder.insert(key, placeholder);
  }
  if (pbPlaceholder) *pbPlaceholder = s.placeholder.value(key);
  return *it;
}

QImage CSkin::Image(int nId, bool bChinese, bool* pbPlaceholder) {
  // The picture is converted to premultiplied ARGB, a format that carries alpha.
  return Picture(nId, bChinese, SkinKind::Png, pbPlaceholder)
      .toImage()
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool CSkin::Contains(int nId) {
  LinkMainWindowSkins();
  SkinEntry e{};
  // Nothing is rendered here, so an entry whose shape has no painter still counts.
  return CSkinCatalog::Instance().Find(nId, e) || !OverrideFile(nId).isEmpty();
}

void CSkin::SetOverrideDir(const QString& strDir) {
  State().strOverrideDir = strDir;
  // Clearing keeps pictures rendered from the previous directory from being returned.
  ClearCache();
}

QString CSkin::OverrideDir() { return State().strOverrideDir; }

void CSkin::ClearCache() {
  State().cache.clear();
  // Both maps are cleared together, so each key always has its flag. The warned set stays, so each
  // id is still warned about only once.
  State().placeholder.clear();
}

CSkinShapeRegistrar::CSkinShapeRegistrar(int nShape, SkinShapePainter painter) {
  // A second registration for the same shape replaces the first.
  Painters()[nShape] = painter;
}
