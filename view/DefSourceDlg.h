#pragma once
// Chooses the input source the processor plays after power-up (system item 8, byte 1). The
// dialog sends its choice itself, through the sender it was given.
#include <QDialog>
#include <functional>

class CComBoxBtn;
class QLabel;

class CDefSourceDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr unsigned kNotifyId = 36941;
  // Queues a system item (the view's SendCommand with the item and 0).
  using SendItem = std::function<void(int nItem)>;

  CDefSourceDlg(SendItem send, QWidget* parent = nullptr);

  CComBoxBtn* SourceButton() const { return m_pSource; }
  QLabel* Prompt() const { return m_pPrompt; }
  // The list's choice (its selection signal); other notify ids are ignored.
  void OnDropListSelect(unsigned nNotifyId, int nIndex);

 private:
  SendItem m_send;
  CComBoxBtn* m_pSource;
  QLabel* m_pPrompt;
};
