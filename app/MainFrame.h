#pragma once
// The program's window: fixed 1284 x 724, no caption, border or sizing frame; the view draws
// everything, including its own minimise and exit keys. Clipped 2 pixels inside its rectangle.
#include <QWidget>

class CLumoraView;

class CMainFrame : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 1284, kHeight = 724;

  CMainFrame();
  // Centres the window on its screen.
  void CenterOnScreen();
  // After a change of the screen: top-left corner, fixed size, shown above other windows.
  void OnDisplayChange();
  void SetView(CLumoraView* pView) { m_pView = pView; }

 protected:
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void ClipToInset();

  CLumoraView* m_pView = nullptr;
};

// The one child frame that holds the view, filling the main frame.
class CChildFrame : public QWidget {
  Q_OBJECT
 public:
  explicit CChildFrame(QWidget* parent);
};
