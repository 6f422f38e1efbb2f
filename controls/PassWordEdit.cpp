/*
 * Limits a line edit to ASCII digits and Latin letters, both for keystrokes and for pasted or set
 * text.
 */
#include "controls/PassWordEdit.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace {
bool Allowed(QChar c) {
  const char16_t u = c.unicode();
  // The checks are plain ASCII ranges, so accented or other letters are refused.
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}
}  // namespace

CPassWordEdit::CPassWordEdit(QWidget* parent) : QLineEdit(parent) {
  // Pasted text passes the same rule as typed text.
  setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9A-Za-z]*"), this));
}

void CPassWordEdit::keyPressEvent(QKeyEvent* e) {
  const QString typed = e->text();
  const bool printable = !typed.isEmpty() && typed.front().isPrint();
  // Keys with no printable text, such as Backspace or the arrows, and Ctrl shortcuts go through;
  // the validator still filters any paste.
  if (printable && !(e->modifiers() & Qt::ControlModifier) && !Allowed(typed.front())) return;
  QLineEdit::keyPressEvent(e);
}
