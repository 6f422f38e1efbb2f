#pragma once
// The curve toggles beside the output graph: one toggle per output whose curve the graph draws
// in grey behind the current output's, and the 10-band EQ indicator, which stays hidden and is
// driven by the view's EQ-mode call only.
#include <QWidget>
#include <array>

class CBitButton;
class COutputDlg;

class CChangnal_Line : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kFirstToggle = 2839, kEqModeToggle = 2847;

  CChangnal_Line(COutputDlg* pPage, QWidget* parent);
  // The toggles show g_bShowCurve.
  void RefreshToggles();
  // The 10-band indicator's look (toggled = 10 bands).
  void SetEqModeToggle(bool bToggled);
  bool EqModeToggled() const;
  CBitButton* Toggle(int nOutput) const { return m_pToggle[static_cast<std::size_t>(nOutput)]; }
  CBitButton* EqModeToggle() const { return m_pEqMode; }
  // Toggle rectangle k (0..7), and the indicator's (8).
  static QRect ToggleRect(int k);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void OnToggle(int nOutput);

  COutputDlg* m_pPage;
  std::array<CBitButton*, 8> m_pToggle{};
  CBitButton* m_pEqMode = nullptr;
};
