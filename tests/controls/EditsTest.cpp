/*
 * Drives CChEnEdit and CPassWordEdit with synthetic key presses, input-method commits, focus loss
 * and clipboard pastes, then checks the text that results. The helpers deliver events straight to
 * the widget, one character per key press.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>

#include "controls/ChEnEdit.h"
#include "controls/PassWordEdit.h"

namespace {
void Type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    // The key code is 0, so only the event's text carries the character.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
  }
}

void Commit(QWidget* w, const QString& text) {
  QInputMethodEvent e;
  e.setCommitString(text);
  QApplication::sendEvent(w, &e);
}

void LoseFocus(QWidget* w) {
  QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(w, &e);
}
}  // namespace

// "abc" fills an odd number of bytes, so a space goes in before 中 so that 中 starts on an even
// byte. After the commit of "d" the count is odd again, so 文 is padded as well.
TEST(ChEnEdit, AlignedTypingPadsBeforeADoubleByteCharacter) {
  CChEnEdit edit;
  Type(&edit, "abc");
  Type(&edit, "中");
  EXPECT_EQ(edit.text(), "abc 中");
  Commit(&edit, "d");
  Commit(&edit, "文");  // an input method commit passes the same filter
  EXPECT_EQ(edit.text(), "abc 中d 文");
}

// Only the character after "a" needs padding: after "a 中bc" six bytes lie before 文.
TEST(ChEnEdit, LeavingAlignsEveryDoubleByteCharacter) {
  CChEnEdit edit;
  edit.setText("a中bc文");
  LoseFocus(&edit);
  EXPECT_EQ(edit.text(), "a 中bc文");
  edit.EnableByteAlign(false);
  edit.setText("a中");
  LoseFocus(&edit);
  EXPECT_EQ(edit.text(), "a中");  // alignment off: leaving changes nothing
}

TEST(ChEnEdit, AlignmentOffRefusesDoubleByteInputEveryWay) {
  CChEnEdit edit;
  edit.EnableByteAlign(false);
  Type(&edit, "ab");
  Type(&edit, "中");
  Commit(&edit, "文");
  QApplication::clipboard()->setText("x字");
  edit.paste();
  EXPECT_EQ(edit.text(), "ab");
  Type(&edit, "c");
  EXPECT_EQ(edit.text(), "abc");
}

// The limit is 13 bytes. 中 would raise the count from 12 to 14, so it is refused. Of "mn", "m"
// reaches 13 and "n" is refused.
TEST(ChEnEdit, LimitCountsBytes) {
  CChEnEdit edit;
  edit.LimitText(13);
  Type(&edit, "abcdefghijkl");  // 12 bytes
  Type(&edit, "中");            // two more bytes: 14
  EXPECT_EQ(edit.text(), "abcdefghijkl");
  Type(&edit, "mn");
  EXPECT_EQ(edit.text(), "abcdefghijklm");
  edit.clear();
  Type(&edit, "中文字体名称");  // 12 bytes in six characters
  Type(&edit, "x");
  Type(&edit, "长");
  EXPECT_EQ(edit.text(), "中文字体名称x");
  edit.selectAll();  // typing over a selection counts the bytes before the caret
  Type(&edit, "长");
  EXPECT_EQ(edit.text(), "长");
  // With the caret after "a", one byte lies before the caret, so 中 is padded even though "b"
  // follows it.
  edit.setText("ab");
  edit.setCursorPosition(1);
  Type(&edit, "中");
  EXPECT_EQ(edit.text(), "a 中b");
}

// € has no GB2312 form, and the pasted four-byte UTF-8 character is refused as well.
TEST(ChEnEdit, TextGb2312CannotHoldIsRefused) {
  CChEnEdit edit;
  Type(&edit, "ab");
  Type(&edit, "€");
  QApplication::clipboard()->setText("\xF0\x9F\x8E\xB5");
  edit.paste();
  EXPECT_EQ(edit.text(), "ab");
}

// Only ASCII letters and digits pass; é, the underscore, the space, the dash and 中 are dropped.
TEST(PassWordEdit, TakesOnlyDigitsLettersAndBackspace) {
  CPassWordEdit edit;
  Type(&edit, "a1 -Zé_9中");
  EXPECT_EQ(edit.text(), "a1Z9");
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "a1Z");
  QApplication::clipboard()->setText("x y");
  // The pasted "x y" contains a space, so the whole paste is refused, not filtered down to "xy".
  edit.paste();
  EXPECT_EQ(edit.text(), "a1Z");
}
