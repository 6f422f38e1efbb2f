/*
 * Draws the input panel picture and puts one PNG button per connector of the layout table on it.
 * Which connectors show follows g_nDeviceVariant, and which one is lit follows the view's current
 * input. A click lights the connector at once, before anything is applied, and posts
 * WM_INPUT_SELECTED with the connector's input to the owner. The owner then changes the input and
 * calls back here to relight. Button finds a connector's button by control id, by a linear search
 * over m_buttons.
 */
#include "panels/input/InMode_Dlg.h"

#include <QPainter>

#include "controls/BtnPng.h"
#include "controls/Skin.h"
#include "model/Globals.h"
#include "panels/ViewState.h"
#include "panels/input/InputLayout.h"
#include "platform/qt/PostedMessage.h"

namespace in = lumora::panels::input;

// Defined next to the page's skin table.
void LinkInputPageSkins();

namespace {
constexpr int kPanelPicture = 654;
// Each row holds a variant's first and last connector id, both inclusive; ClearHighlights walks
// every id in between and skips ids that have no button.
constexpr int kVariantConnectors[in::kVariants][2] = {{2706, 2708}, {2710, 2712}, {2713, 2714}};
}  // namespace

CInMode_Dlg::CInMode_Dlg(const lumora::ViewState& view, QWidget* parent)
    : QWidget(parent), m_view(view) {
  LinkInputPageSkins();
  m_image = CSkin::Pixmap(kPanelPicture);
  setFixedSize(m_image.size());
  // Buttons fill m_buttons in table order, so the table can have no more connectors than m_buttons
  // has slots.
  std::size_t i = 0;
  for (const in::Connector& c : in::Connectors()) {
    auto* b = new CBtnPng(this, c.nId);
    b->move(c.rc.topLeft());
    connect(b, &CBtnPng::command, this, [this](int nId) { OnConnector(nId); });
    m_buttons[i++] = b;
  }
  // Runs after the loop because LoadSkins looks each button up by id through Button.
  LoadSkins();
  // Connectors that no variant shows stay hidden.
  for (const in::Connector& c : in::Connectors())
    if (c.nVariant == -2) Button(c.nId)->hide();
}

void CInMode_Dlg::LoadSkins() {
  for (const in::Connector& c : in::Connectors()) {
    CBtnPng* b = Button(c.nId);
    b->LoadPngImages(c.nNormal, c.nHover, c.nDown);
    b->LoadCheckedPngImages(c.nLit, c.nLit, c.nLit);
    // Only connectors whose table entry gives a nonzero Chinese image get the Chinese looks.
    if (c.nCnNormal)
      b->LoadChinesePngImages(c.nCnNormal, c.nCnHover, c.nCnDown, c.nCnDown, c.nCnDown, c.nCnDown);
    b->update();
  }
  update();
}

CBtnPng* CInMode_Dlg::Button(int nId) const {
  for (CBtnPng* b : m_buttons)
    if (b && b->GetDlgCtrlID() == nId) return b;
  return nullptr;
}

void CInMode_Dlg::ShowVariantButtons() {
  for (const in::Connector& c : in::Connectors())
    if (c.nVariant >= 0) Button(c.nId)->setVisible(c.nVariant == g_nDeviceVariant);
}

void CInMode_Dlg::ShowPhoneButton(bool bShow) { Button(2715)->setVisible(bShow); }
void CInMode_Dlg::ShowDigitalButton(bool bShow) { Button(2705)->setVisible(bShow); }

void CInMode_Dlg::ClearHighlights() {
  for (int nId : {2705, 2704, 2715}) Button(nId)->SetToggled(false);
  // A variant outside 0..kVariants-1 has no id range, so only the three fixed connectors are
  // un-lit.
  if (g_nDeviceVariant < 0 || g_nDeviceVariant >= in::kVariants) return;
  const auto& range = kVariantConnectors[g_nDeviceVariant];
  for (int nId = range[0]; nId <= range[1]; ++nId)
    if (CBtnPng* b = Button(nId)) b->SetToggled(false);
}

void CInMode_Dlg::HighlightInput() {
  ClearHighlights();
  // Button returns null for an id no connector has, so an input without a connector leaves
  // everything dark.
  if (CBtnPng* b = Button(in::LitConnector(m_view.CurrentInput(), g_nDeviceVariant)))
    b->SetToggled(true);
}

void CInMode_Dlg::UnhighlightInput() {
  if (CBtnPng* b = Button(in::ClearedConnector(m_view.CurrentInput(), g_nDeviceVariant)))
    b->SetToggled(false);
}

void CInMode_Dlg::OnConnector(int nId) {
  const in::Connector* c = in::FindConnector(nId);
  if (!c) return;
  // Clicking the connector of the input already shown changes no lighting, but the owner is still
  // told below.
  if (m_view.CurrentInput() != c->nInput) {
    UnhighlightInput();
    Button(nId)->SetToggled(true);
  }
  // The message is posted, so the owner handles it later from its event loop. Without an owner the
  // click only changes the lighting.
  if (m_pOwner) lumora::platform::PostMessageTo(m_pOwner, WM_INPUT_SELECTED, 0, c->nInput);
}

void CInMode_Dlg::paintEvent(QPaintEvent*) {
  // The picture's transparent corners show the page under the strip, as Qt composes children.
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawPixmap(0, 0, m_image);
}
