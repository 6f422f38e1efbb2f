#pragma once
// A text field for the fixed-width GB2312 name fields. With byte alignment on it pads with spaces
// so every double-byte character starts at an even byte offset; with it off it refuses
// double-byte characters. Typing, input methods and pasting all pass the same filter, and a text
// that GB2312 cannot hold or that is longer than the limit in bytes is refused whole.
#include <QLineEdit>

class CChEnEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CChEnEdit(QWidget* parent = nullptr);

  void EnableByteAlign(bool bOn) { m_bByteAlign = bOn; }
  // Limit of the text in GB2312 bytes; 0 for none.
  void LimitText(int nBytes) { m_nByteLimit = nBytes; }
  int GetLimitText() const { return m_nByteLimit; }

  // Whether the filter accepts a whole text.
  bool Accepts(const QString& strText) const;

  bool m_bByteAlign = true;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  // The text to insert for typed text after strBefore: refused (empty) or led by an alignment
  // space when the bytes before it are odd.
  QString Filter(const QString& strTyped, const QString& strBefore) const;

  int m_nByteLimit = 0;
};
