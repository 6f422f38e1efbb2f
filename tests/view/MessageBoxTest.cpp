// The program's message box: answers by type and closing event, captions by m_nMs, button texts
// and layout in both languages, and the hook that carries the prompt id.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "controls/dialogs/MessageBox.h"
#include "model/Globals.h"
#include "tests/support/TestSupport.h"
#include "tests/view/ViewTestSupport.h"

namespace {

enum class Close { OkButton, Enter, CancelButton, Escape, Timer };

// Builds a box of the given type, closes it the given way and returns m_nResult. Every path also
// expects the box to be hidden afterwards, so a close that leaves it showing fails the case even
// when the answer matches.
int Answer(unsigned nType, Close how) {
  // A short period stands in for the auto-close time; nothing else differs.
  CMessageBox box("text", nType, "caption", how == Close::Timer ? 20 : 0);
  // The box must be shown before keys can reach it, and the timer wait watches isVisible.
  box.show();
  switch (how) {
    case Close::OkButton:
      box.OkButton()->click();
      break;
    case Close::CancelButton:
      box.CancelButton()->click();
      break;
    case Close::Enter:
      QTest::keyClick(&box, Qt::Key_Return);
      break;
    case Close::Escape:
      QTest::keyClick(&box, Qt::Key_Escape);
      break;
    case Close::Timer:
      // Waits up to kEventWait for the 20 ms auto-close. A box that never closes fails here and
      // again at the visibility check below.
      EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }, lumora::test::kEventWait));
      break;
  }
  EXPECT_FALSE(box.isVisible());
  return box.m_nResult;
}

// Each row gives a type, a closing event and the expected answer. For example, type 4 closed by
// Escape answers 7, the same as its Cancel button, while type 0 answers 1 however it closes.
TEST(MessageBox, AnswerTableByTypeAndEvent) {
  const struct {
    unsigned type;
    Close how;
    int answer;
  } cases[] = {
      {0, Close::OkButton, 1},
      {0, Close::Enter, 1},
      {0, Close::Escape, 1},
      {0, Close::Timer, 1},
      {1, Close::OkButton, 1},
      {1, Close::Enter, 1},
      {1, Close::CancelButton, 2},
      {1, Close::Escape, 2},
      {1, Close::Timer, 2},
      {4, Close::OkButton, 6},
      {4, Close::Enter, 6},
      {4, Close::CancelButton, 7},
      {4, Close::Escape, 7},
      {4, Close::Timer, 7},
      {6, Close::CancelButton, 2},
      {6, Close::Escape, 2},
      {6, Close::Timer, 2},
      // With icon bits the answer is the pressed button's id; the timer closes as OK.
      {0x31, Close::OkButton, 1},
      {0x31, Close::CancelButton, 2},
      {0x34, Close::Timer, 1},
  };
  // Streaming the type and the close as int names the failing row, since the loop otherwise
  // reports only the values.
  for (const auto& c : cases)
    EXPECT_EQ(Answer(c.type, c.how), c.answer) << "type " << c.type << " close " << int(c.how);
}

// m_nMs sets both caption and interval. With 0, -7 and 500 the caption passed in is kept. 2000
// gives "Prompting" and 2001 "Warning" in the UI language. -2 to -5 give a fixed caption whatever
// g_bChineseUi says. Only positive values become the interval; negatives give 0.
TEST(MessageBox, CaptionAndTimerByMilliseconds) {
  const struct {
    int ms;
    bool chinese;
    const char* caption;
    int interval;
  } cases[] = {
      {0, false, "own", 0},           {2000, false, "Prompting", 2000}, {2000, true, "提示", 2000},
      {2001, false, "Warning", 2001}, {2001, true, "警告", 2001},       {-2, false, "提示", 0},
      {-3, true, "Prompting", 0},     {-4, false, "警告", 0},           {-5, true, "Warning", 0},
      {-7, false, "own", 0},          {500, true, "own", 500},
  };
  for (const auto& c : cases) {
    // g_bChineseUi is set before the constructor runs, and this test leaves it as its last row set
    // it.
    g_bChineseUi = c.chinese;
    CMessageBox box("text", 0, "own", c.ms);
    box.show();
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8(c.caption)) << c.ms;
    EXPECT_EQ(box.AutoCloseInterval(), c.interval) << c.ms;
    // reject hides the box before the next row builds another.
    box.reject();
  }
}

// Each row gives a type, a language and the expected OK and Cancel texts, where nullptr means that
// button is hidden.
TEST(MessageBox, ButtonsByTypeAndLanguage) {
  const struct {
    unsigned type;
    bool chinese;
    const char* ok;  // nullptr: hidden
    const char* cancel;
  } cases[] = {
      {0, false, "OK", nullptr},
      {0, true, "确定", nullptr},
      {1, false, "OK", "Cancel"},
      {1, true, "确定", "取消"},
      {4, false, "YES", "NO"},
      {4, true, "是", "否"},
      {6, false, nullptr, "Quit"},
      {6, true, nullptr, "退出"},
      // Icon bits keep the template's buttons and texts.
      {0x40, true, "OK", "Cancel"},
  };
  for (const auto& c : cases) {
    g_bChineseUi = c.chinese;
    CMessageBox box("text", c.type, "caption", 0);
    box.show();
    QPushButton* pOk = box.OkButton();
    QPushButton* pCancel = box.CancelButton();
    EXPECT_EQ(pOk->isVisible(), c.ok != nullptr) << c.type;
    EXPECT_EQ(pCancel->isVisible(), c.cancel != nullptr) << c.type;
    if (c.ok) {
      EXPECT_EQ(pOk->text(), QString::fromUtf8(c.ok));
    }
    if (c.cancel) {
      EXPECT_EQ(pCancel->text(), QString::fromUtf8(c.cancel));
    }
    // A single button sits in the middle of the box.
    QPushButton* pOnly = !c.ok ? pCancel : !c.cancel ? pOk : nullptr;
    if (pOnly) {
      // A tolerance of 1 pixel allows for integer halving of the box width.
      EXPECT_NEAR(pOnly->geometry().center().x(), box.width() / 2, 1) << c.type;
    }
    EXPECT_EQ(box.TextStatic()->text(), "text");
    box.reject();
  }
}

// The longest messages the program shows: each keeps a margin from both borders, wraps inside it
// and shows every line above the buttons.
TEST(MessageBox, LongTextsKeepOffTheBordersAndShowWhole) {
  const struct {
    const char* name;
    bool chinese;
    const char* text;
  } cases[] = {
      {"paste_refusal_english", false,
       "Front Left Tweeter (OUT1) is linked with another output, and a linked output cannot take "
       "a copy. Unlink it first."},
      {"paste_refusal_chinese", true, "左前高音已经联调,禁止通道拷贝"},
      {"usb_failure_chinese", true,
       "连接失败  请检查USB线缆是否插好或\n该设备已经连接上了另一软件!"},
      {"firmware_quit_english", false,
       "Update is not completed, will be forced to exit the damaged equipment, whether to exit?"},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE tags each failure with the row's name.
    SCOPED_TRACE(c.name);
    g_bChineseUi = c.chinese;
    CMessageBox box(QString::fromUtf8(c.text), 0, "caption", 0);
    box.show();
    const QLabel* pText = box.TextStatic();
    const QRect rc = pText->geometry();
    EXPECT_GE(rc.left(), 8);
    // QRect::right is inclusive, so the right margin is counted from width - 1.
    EXPECT_GE(box.width() - 1 - rc.right(), 8);
    // heightForWidth at the label's own width is the height the wrapped text needs, so a shorter
    // label clips its last line.
    EXPECT_LE(pText->heightForWidth(rc.width()), rc.height()) << "a line is cut off";
    EXPECT_LT(rc.bottom(), box.OkButton()->geometry().top());
    lumora::test::SaveShot(box.grab().toImage(), std::string("message_") + c.name);
    box.reject();
  }
  // Resets the language flag so later tests start in English.
  g_bChineseUi = false;
}

TEST(MessageBox, DirectUseTakesTheProductTagAsCaption) {
  CMessageBox box(nullptr);
  box.SetContent("hello", 1, 99, 0);
  box.show();
  // Built with a null parent and filled by SetContent, the box still takes the product tag as its
  // title.
  EXPECT_EQ(box.windowTitle(), "VantrelV2");
  box.reject();
}

TEST(MessageBox, HookPassesThePromptIdAndReturnsTheAnswer) {
  lumora::test::ScriptedModal modal;
  QString caption;
  int interval = -1;
  // The callback receives the dialog that AfxMessageBox opens, records its caption and interval,
  // and answers with Cancel.
  modal.Then([&](QDialog& dlg) {
    auto& box = static_cast<CMessageBox&>(dlg);
    caption = box.windowTitle();
    interval = box.AutoCloseInterval();
    box.CancelButton()->click();
  });
  // Type 4 closed by Cancel answers 7, as in the answer table, and AfxMessageBox returns that
  // answer.
  EXPECT_EQ(AfxMessageBox("question", 4, 0), 7);
  EXPECT_EQ(caption, "VantrelV2");
  EXPECT_EQ(interval, 0);
  modal.Then([&](QDialog& dlg) { interval = static_cast<CMessageBox&>(dlg).AutoCloseInterval(); });
  // TimedMessageBox's last argument reaches the box as its auto-close interval of 2000.
  TimedMessageBox(nullptr, "notice", "ignored", 0, 0, 2000);
  EXPECT_EQ(interval, 2000);
}

}  // namespace
