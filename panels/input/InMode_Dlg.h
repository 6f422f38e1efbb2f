#pragma once
// The input selection strip: a picture of the processor's input panel with one PNG button per
// connector. Only the connectors of the current AUX mode show; the selected input's connector is
// lit. A click tells the owner (the input page) which input was picked; the owner applies it.
#include <QPixmap>
#include <QWidget>
#include <array>

class CBtnPng;
class QObject;
namespace lumora {
class ViewState;
}

// Connector to the owner, posted: 0, the connector's input 0..5.
inline constexpr unsigned WM_INPUT_SELECTED = 0x0400 + 401;

class CInMode_Dlg : public QWidget {
  Q_OBJECT
 public:
  // The strip lights the view's shown input.
  explicit CInMode_Dlg(const lumora::ViewState& view, QWidget* parent = nullptr);

  void SetOwner(QObject* pOwner) { m_pOwner = pOwner; }
  // The connectors' English and Chinese looks.
  void LoadSkins();
  // By g_nDeviceVariant: the variant's connectors show, the others hide.
  void ShowVariantButtons();
  void ShowPhoneButton(bool bShow);
  void ShowDigitalButton(bool bShow);
  // Un-lights S/PDIF, Hi.Level, Phone and the current variant's connectors.
  void ClearHighlights();
  // Lights the connector of the shown input (none for an input without one).
  void HighlightInput();
  void UnhighlightInput();

  CBtnPng* Button(int nId) const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void OnConnector(int nId);

  const lumora::ViewState& m_view;
  QObject* m_pOwner = nullptr;
  QPixmap m_image;
  std::array<CBtnPng*, 11> m_buttons{};
};
