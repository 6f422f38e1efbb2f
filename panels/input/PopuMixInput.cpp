/*
 * Shows one CRouteMixCom strip per output, eight in all, side by side, for the source type that is
 * active when the dialog opens, and paints the arrows down to the outputs and the captions around
 * them. Each row's controls get that row's name as a tooltip. Model notices only record a pending
 * reload; OnModelEventsDone then runs it once per batch. After an image load it rebinds every
 * strip to its output, and after a system, input-type or source change it refreshes the strips'
 * values. The dialog's height is set only in the constructor.
 */
#include "panels/input/PopuMixInput.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "controls/NumEdit.h"
#include "controls/SharedResources.h"
#include "controls/Skin.h"
#include "controls/core/SkinCatalog.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "panels/PageDialog.h"
#include "panels/input/RouteMixCom.h"

namespace {

using enum SkinLook;
constexpr SkinKind B = SkinKind::Bitmap;
constexpr SkinLang A = SkinLang::Any;
constexpr const char* kMixerGroup = "Output mixer";

// The row keys: on/off lamps and the (hidden) input-enable keys of both languages.
const SkinEntry kMixerSkins[] = {
    {865, B, 20, 10, kShapeButton, Normal, A, "", "", kMixerGroup},
    {864, B, 20, 10, kShapeButton, Hover, A, "", "", kMixerGroup},
    {866, B, 20, 10, kShapeButton, Toggled, A, "", "", kMixerGroup},
    {855, B, 20, 10, kShapeButton, Normal, A, "", "", kMixerGroup},
    {854, B, 20, 10, kShapeButton, Hover, A, "", "", kMixerGroup},
    {857, B, 20, 10, kShapeButton, Down, A, "", "", kMixerGroup},
    {856, B, 20, 10, kShapeButton, Toggled, A, "", "", kMixerGroup},
    {859, B, 20, 10, kShapeButton, Normal, A, "", "", kMixerGroup},
    {858, B, 20, 10, kShapeButton, Hover, A, "", "", kMixerGroup},
    {862, B, 20, 10, kShapeButton, Down, A, "", "", kMixerGroup},
    {860, B, 20, 10, kShapeButton, Toggled, A, "", "", kMixerGroup},
};
const CSkinTableRegistrar kRegistrar(kMixerSkins);

// Offsets added to 134*i in StripX: strip 0 starts at 139, strip 1 at 274, strip 2 at 408 and
// strip 7 at 1081, so the gaps alternate between 135 and 134.
constexpr int kStripStep[8] = {139, 140, 140, 141, 141, 142, 142, 143};

// The row names by source type, English and Chinese; none for the sources without mix values.
QString RowName(int nType, int nRow) {
  // The language flag is read on every call, so the tooltips keep the language set at opening,
  // while paintEvent picks up a later switch.
  const bool cn = g_bChineseUi;
  switch (nType) {
    case 1:
      return cn ? QString::fromUtf8("高电平%1").arg(nRow) : QStringLiteral("Hi.Level%1").arg(nRow);
    case 3:
      return cn ? QString::fromUtf8("低电平%1").arg(nRow) : QStringLiteral("AUX%1").arg(nRow);
    case 2:
    case 5:
      // For types 2 and 5 only rows 1 and 2 have names; row 3 and above return an empty string,
      // which paintEvent skips.
      if (nRow == 1) return cn ? QString::fromUtf8("蓝牙左") : QStringLiteral("Bluetooth-L");
      if (nRow == 2) return cn ? QString::fromUtf8("蓝牙右") : QStringLiteral("Bluetooth-R");
      return QString();
    default:
      return QString();
  }
}

}  // namespace

CPopuMixInput::CPopuMixInput(const lumora::PageServices& services, QWidget* parent)
    : QDialog(parent), m_services(services), m_nSourceType(lumora::panels::ActiveSourceType()) {
  // Types 1 and 3 use the tall layout: the strips start at y 19 instead of 21, and the dialog
  // takes kTallHeight.
  const bool bTall = m_nSourceType == 1 || m_nSourceType == 3;
  setWindowTitle(g_bChineseUi ? QString::fromUtf8("输入信号") : QStringLiteral("Input Signal"));
  setFont(g_fontArial16);
  const int y = bTall ? 19 : 21;
  for (int i = 0; i < 8; ++i) {
    auto* s = new CRouteMixCom(*this, i, m_services.data.GetOutput(i), m_nSourceType);
    s->SetupStrip();
    s->move(StripX(i), y);
    s->show();
    for (int k = 0; k < CRouteMixCom::kRows; ++k) {
      const QString name = RowName(m_nSourceType, k + 1);
      // Each of the row's four controls gets the same name; an id for which the strip returns no
      // control is skipped.
      for (int nId : {CRouteMixCom::kEditIds[k], CRouteMixCom::kSliderIds[k],
                      CRouteMixCom::kOnOffIds[k], CRouteMixCom::kEnableIds[k]})
        if (QWidget* w = s->Control(nId)) w->setToolTip(name);
    }
    m_strips[static_cast<std::size_t>(i)] = s;
  }
  setFixedSize(kWidth, bTall ? kTallHeight : kShortHeight);
  // Subscribing only after all eight strips are stored means a later reload never walks an
  // unfilled strip array.
  m_services.events.Subscribe(this);
}

CPopuMixInput::~CPopuMixInput() {
  // Hidden while still whole: the level being typed is taken before the strips lose their owner.
  hide();
  m_services.events.Unsubscribe(this);
}

int CPopuMixInput::StripX(int i) { return 134 * i + kStripStep[i]; }

void CPopuMixInput::OnModelEvent(const lumora::ModelNotice& notice) {
  // The reloads wait for the end of the change: a read's image and source reload once.
  switch (notice.what) {
    case lumora::ModelEvent::kImageLoaded:
      m_reload.Ask(Reload::kBind);
      break;
    case lumora::ModelEvent::kSystemUpdated:
    case lumora::ModelEvent::kInputType:
    case lumora::ModelEvent::kSourceChanged:
      m_reload.Ask(Reload::kStrips);
      break;
    default:
      break;
  }
}

void CPopuMixInput::OnModelEventsDone() {
  switch (m_reload.Take()) {
    case Reload::kBind:
      BindOutputs();
      break;
    case Reload::kStrips:
      // Another source: the layout stays as opened, the rows show that source's levels.
      RefreshStrips();
      break;
    case Reload::kNone:
      break;
  }
}

void CPopuMixInput::RefreshStrips() {
  // The counter goes up for both kinds of reload, so the tests can see that a batch reloaded once.
  ++m_nRefreshes;
  for (CRouteMixCom* s : m_strips) s->RefreshStrip();
  update();
}

void CPopuMixInput::BindOutputs() {
  ++m_nRefreshes;
  // Each strip is handed the output the model now returns for its index, replacing the one given
  // at construction.
  for (int i = 0; i < 8; ++i) Strip(i).Bind(m_services.data.GetOutput(i));
  update();
}

void CPopuMixInput::mousePressEvent(QMouseEvent* e) {
  // A click beside the fields takes the level being typed.
  setFocus(Qt::MouseFocusReason);
  QDialog::mousePressEvent(e);
}

void CPopuMixInput::keyPressEvent(QKeyEvent* e) {
  // The mixer closes from its close box only.
  if (!lumora::panels::KeepOpenOnKey(*this, e)) QDialog::keyPressEvent(e);
}

void CPopuMixInput::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), CSkin::Rgb(skincolor::kPanel));
  // The layout follows the type read at opening, while the row names and the caption check follow
  // the type active now.
  const int t = lumora::panels::ActiveSourceType();
  const int nLayoutRows = lumora::panels::MixRowsOf(m_nSourceType);
  const bool bTall = nLayoutRows == 6;
  const int y0 = bTall ? 19 : 21;
  const int h = bTall ? CRouteMixCom::kTallHeight : CRouteMixCom::kShortHeight;
  p.setRenderHint(QPainter::Antialiasing, true);
  // Each strip's arrow down to its output, with the output's name.
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(14);
  f.setBold(true);
  p.setFont(f);
  for (int i = 0; i < 8; ++i) {
    const qreal cx = StripX(i) + CRouteMixCom::kWidth / 2.0;
    // The arrow starts 3 px below the strips with its tip 20 px lower. The shaft stops 6 px short
    // so its round cap stays inside the 14 px wide, 8 px tall head.
    const qreal top = y0 + h + 3, tip = top + 20;
    p.setPen(QPen(CSkin::Rgb(skincolor::kAccent), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx, top), QPointF(cx, tip - 6));
    QPainterPath head;
    head.moveTo(cx - 7, tip - 8);
    head.lineTo(cx + 7, tip - 8);
    head.lineTo(cx, tip);
    head.closeSubpath();
    p.fillPath(head, CSkin::Rgb(skincolor::kAccent));
    p.setPen(CSkin::Rgb(skincolor::kText));
    const QString out =
        g_bChineseUi ? QString::fromUtf8("输出%1").arg(i + 1) : QStringLiteral("OUT%1").arg(i + 1);
    p.drawText(QRectF(cx - 50, tip + 2, 100, 22), Qt::AlignCenter, out);
  }
  // Sources without mix values have no captions.
  if (!lumora::panels::MixRowsStore(t)) return;
  // The input-signal caption runs down the left edge; the row names stand by their rows.
  p.save();
  // Rotating by -90 about this point makes the caption read bottom to top, centred on the strips'
  // height 22 px from the left edge.
  p.translate(22, y0 + h / 2.0);
  p.rotate(-90);
  p.setPen(CSkin::Rgb(skincolor::kTextDim));
  p.drawText(QRectF(-h / 2.0, -12, h, 24), Qt::AlignCenter,
             g_bChineseUi ? QString::fromUtf8("输入信号") : QStringLiteral("Input Signal"));
  p.restore();
  f.setBold(false);
  f.setPixelSize(14);
  p.setFont(f);
  p.setPen(CSkin::Rgb(skincolor::kText));
  const CRouteMixCom& first = Strip(0);
  for (int k = 0; k < nLayoutRows; ++k) {
    const QString name = RowName(t, k + 1);
    if (name.isEmpty()) continue;
    const QWidget* edit = first.Edit(k);
    // The edit's centre is in strip coordinates, so y0 moves it into the dialog and the extra 14
    // px lowers the name onto the row.
    const int cy = y0 + edit->geometry().center().y() + 14;
    // Names are right-aligned in a box from x 40 to 6 px left of strip 0, which is 93 px wide when
    // StripX(0) is 139.
    p.drawText(QRect(40, cy - 12, StripX(0) - 46, 24), Qt::AlignRight | Qt::AlignVCenter, name);
  }
}
