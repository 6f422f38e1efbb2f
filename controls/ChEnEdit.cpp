/*
 * Keeps a line edit's text within GB2312. A validator checks every whole text for encodability,
 * the byte limit and, with alignment off, the absence of double-byte characters. Typed and
 * input-method characters first pass Filter, which may put an alignment space before them. Losing
 * the focus pads the whole text.
 */
#include "controls/ChEnEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QValidator>

#include "controls/core/Gb2312Text.h"

namespace {
bool IsDoubleByte(QChar c) { return c.unicode() > 0x7F; }

// nullopt when GB2312 cannot hold the text, which Accepts treats as a refusal.
std::optional<std::size_t> Bytes(const QString& s) {
  return Gb2312ByteCount(s.toUtf8().toStdString());
}

// Guards every way text gets in (typing, input method, paste, drop).
class CChEnValidator : public QValidator {
 public:
  explicit CChEnValidator(const CChEnEdit* pEdit) : QValidator(nullptr), m_pEdit(pEdit) {}
  State validate(QString& input, int&) const override {
    return m_pEdit->Accepts(input) ? Acceptable : Invalid;
  }

 private:
  const CChEnEdit* m_pEdit;
};
}  // namespace

CChEnEdit::CChEnEdit(QWidget* parent) : QLineEdit(parent) {
  auto* validator = new CChEnValidator(this);
  // Parented to the edit, so it is deleted with it.
  validator->setParent(this);
  setValidator(validator);
}

bool CChEnEdit::Accepts(const QString& strText) const {
  const auto bytes = Bytes(strText);
  if (!bytes) return false;
  if (m_nByteLimit > 0 && *bytes > static_cast<std::size_t>(m_nByteLimit)) return false;
  // With alignment off, any character above 0x7F refuses the text.
  if (!m_bByteAlign && std::any_of(strText.begin(), strText.end(), IsDoubleByte)) return false;
  return true;
}

QString CChEnEdit::Filter(const QString& strTyped, const QString& strBefore) const {
  if (strTyped.isEmpty() || !IsDoubleByte(strTyped.front())) return strTyped;
  if (!m_bByteAlign) return {};
  // The space goes in only together with the character it aligns.
  const auto bytes = Bytes(strBefore);
  // Worked case: before "abc" (3 bytes, odd), typing a double-byte character inserts a space
  // first, so the character starts at byte 4.
  if (bytes && *bytes % 2 == 1) return QStringLiteral(" ") + strTyped;
  return strTyped;
}

void CChEnEdit::keyPressEvent(QKeyEvent* e) {
  const QString typed = e->text();
  // ASCII and Ctrl chords take the default path, where only the validator applies.
  if (typed.isEmpty() || !IsDoubleByte(typed.front()) || e->modifiers() & Qt::ControlModifier)
    return QLineEdit::keyPressEvent(e);
  // The text that stays, and where the typed character goes into it.
  QString candidate = text();
  int at = cursorPosition();
  if (hasSelectedText()) {
    at = selectionStart();
    candidate.remove(at, selectedText().size());
  }
  const QString insert = Filter(typed, candidate.left(at));
  // Empty only when alignment is off and the character is double-byte.
  if (insert.isEmpty()) return;  // refused: the text stays as it was
  candidate.insert(at, insert);
  // The whole candidate is checked first, so a character that would pass the limit changes
  // nothing, space included.
  if (Accepts(candidate)) this->insert(insert);
}

void CChEnEdit::inputMethodEvent(QInputMethodEvent* e) {
  const QString commit = e->commitString();
  if (commit.isEmpty() || !IsDoubleByte(commit.front())) return QLineEdit::inputMethodEvent(e);
  // The preedit is kept; only the committed text is rewritten by Filter.
  QInputMethodEvent filtered(e->preeditString(), e->attributes());
  QString before = text().left(cursorPosition());
  if (hasSelectedText()) before = text().left(selectionStart());
  filtered.setCommitString(Filter(commit, before), e->replacementStart(), e->replacementLength());
  QLineEdit::inputMethodEvent(&filtered);
}

void CChEnEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (!m_bByteAlign) return;
  const QString padded = QString::fromStdString(
      PadDoubleByteAlignUtf8(text().toUtf8().toStdString()).value_or(std::string()));
  if (!padded.isEmpty() && padded != text()) setText(padded);
}
