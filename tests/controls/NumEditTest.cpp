#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <memory>

#include "controls/BitmapSlider.h"
#include "controls/NumEdit.h"
#include "controls/VirtualKey.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/WidgetTestWindow.h"

namespace {
class NumEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetChineseUi(false);
    m_edit = new CNumEdit(&m_win.w, 2837);
    m_edit->setGeometry(20, 20, 90, 20);
    m_other = new QLineEdit(&m_win.w);
    m_other->setGeometry(20, 60, 90, 20);
    m_edit->show();
    m_other->show();
    FocusAway(m_other);
  }
  void TearDown() override { SetChineseUi(false); }

  void Configure(int nKind, int nMin, int nMax, double dScale = 0, double dOffset = 0,
                 const QString& strUnit = {}) {
    m_edit->SetRange(nMin, nMax);
    m_edit->SetScale(dScale);
    m_edit->SetOffset(dOffset);
    m_edit->SetValueKind(static_cast<NumKind>(nKind), strUnit);
  }

  // Focus in, the whole text replaced by typing, then the focus moved on.
  void TypeAndLeave(const QString& strText) {
    m_edit->setFocus(Qt::TabFocusReason);
    m_edit->selectAll();
    QTest::keyClicks(m_edit, strText);
    FocusAway(m_other);
  }

  ActiveWindow m_win;
  CNumEdit* m_edit = nullptr;
  QLineEdit* m_other = nullptr;
};
}  // namespace

TEST_F(NumEditTest, TypedTextParsedOnceAtFocusLossAndNotifiedOnce) {
  Configure(10, 80, 320, 0.1, 20);  // EQ gain
  QSignalSpy commands(m_edit, &CNumEdit::command);
  struct Case {
    const char* typed;
    int value;
    const char* shown;
  } cases[] = {{"-20", 80, "-12.0"}, {"5.55", 255, "5.5"}, {"abc", 200, "0.0"}};
  for (const Case& c : cases) {
    commands.clear();
    TypeAndLeave(c.typed);
    EXPECT_EQ(commands.count(), 1) << c.typed;
    EXPECT_EQ(commands.value(0).value(0).toInt(), 2837);
    EXPECT_EQ(m_edit->text(), c.shown);
    EXPECT_FALSE(m_edit->IsModified());
    EXPECT_EQ(m_edit->GetValue(), c.value);
  }
  // The Tab key moves the focus on: one parse, one notice.
  commands.clear();
  m_edit->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(m_edit, "1.5");
  QTest::keyClick(m_edit, Qt::Key_Tab);
  EXPECT_TRUE(m_other->hasFocus());
  EXPECT_EQ(commands.count(), 1);
  EXPECT_EQ(m_edit->GetValue(), 215);
  EXPECT_EQ(m_edit->text(), "1.5");
  // Focus in and out without typing: no parse, no notice.
  commands.clear();
  m_edit->setFocus(Qt::TabFocusReason);
  FocusAway(m_other);
  EXPECT_EQ(commands.count(), 0);
}

// The value read back is the value shown: the shown text is never converted a second time.
TEST_F(NumEditTest, ReadBackIsTheShownValueWithoutDrift) {
  struct Case {
    int kind, max;
    const char* typed;
    int value;
    const char* shown;
  } cases[] = {
      {11, 295, "24.04", 1, "24.04"},  // Q: the entry shown, not the next one down
      {11, 295, "100", 0, "28.85"},
      {2, 354, "14", 49, "14"},  // inch
      {0, 354, "0.062", 3, "0.062"},
  };
  for (const Case& c : cases) {
    Configure(c.kind, 0, c.max);
    TypeAndLeave(c.typed);
    EXPECT_EQ(m_edit->text(), c.shown) << c.typed;
    for (int nRead = 0; nRead < 2; ++nRead) EXPECT_EQ(m_edit->GetValue(), c.value) << c.typed;
  }
  // A value a page sets after typing is what is read, not the typed text.
  Configure(4, 20, 20000);
  m_edit->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(m_edit, "77");
  m_edit->SetValue(1000);
  EXPECT_EQ(m_edit->GetValue(), 1000);
}

TEST_F(NumEditTest, EnterReadByThePageThenFocusLossNeitherParsesNorNotifies) {
  Configure(0, 0, 354, 0, 0, "u");
  QSignalSpy commands(m_edit, &CNumEdit::command);
  QSignalSpy keys(m_edit, &CNumEdit::ctrlNavKey);
  int nRead = -1;
  QObject::connect(m_edit, &CNumEdit::ctrlNavKey, m_edit, [&](int, int nVk) {
    if (nVk != VK_RETURN) return;
    nRead = m_edit->GetValue();  // the page takes the value and moves on
    FocusAway(m_other);
  });
  m_edit->setFocus(Qt::TabFocusReason);
  m_edit->selectAll();
  QTest::keyClicks(m_edit, "1.02");
  DrainPosted();
  keys.clear();
  SendKey(m_edit, Qt::Key_Return);
  DrainPosted();
  ASSERT_EQ(keys.count(), 1);
  EXPECT_EQ(keys.value(0).value(1).toInt(), VK_RETURN);
  EXPECT_EQ(nRead, 49);
  EXPECT_EQ(commands.count(), 0);
  EXPECT_EQ(m_edit->text(), "1.021MS");  // the focus loss shows what was read
  EXPECT_EQ(m_edit->GetValue(), 49);

  // A number the silent read does not accept leaves the value, and the field shows it again.
  m_edit->setFocus(Qt::TabFocusReason);
  m_edit->selectAll();
  QTest::keyClicks(m_edit, "9");
  SendKey(m_edit, Qt::Key_Return);
  DrainPosted();
  EXPECT_EQ(nRead, 49);
  EXPECT_EQ(m_edit->text(), "1.021MS");
  EXPECT_EQ(commands.count(), 0);
}

TEST_F(NumEditTest, FirstClickNotifiesFocusesAndSelectsAllSecondPlacesCaret) {
  Configure(8, 20, 20000);
  m_edit->SetValue(1234);
  QSignalSpy commands(m_edit, &CNumEdit::command);
  QTest::mouseClick(m_edit, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(commands.count(), 1);
  EXPECT_TRUE(m_edit->hasFocus());
  EXPECT_EQ(m_edit->selectedText(), "1234Hz");
  EXPECT_TRUE(m_edit->IsHighlighted());
  QTest::mouseClick(m_edit, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(commands.count(), 2);
  EXPECT_TRUE(m_edit->selectedText().isEmpty());
  FocusAway(m_other);
  EXPECT_FALSE(m_edit->IsHighlighted());
}

TEST_F(NumEditTest, NavigationNoticesSkipCtrlAndShiftAndReadOnlyShiftDoesNothing) {
  Configure(33, 0, 40);
  m_edit->SetValue(12);
  m_edit->setFocus(Qt::TabFocusReason);
  QSignalSpy keys(m_edit, &CNumEdit::ctrlNavKey);
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    int vk;  // -1: no notice
  } cases[] = {{Qt::Key_Left, Qt::NoModifier, VK_LEFT}, {Qt::Key_Right, Qt::NoModifier, VK_RIGHT},
               {Qt::Key_Up, Qt::NoModifier, VK_UP},     {Qt::Key_5, Qt::NoModifier, '5'},
               {Qt::Key_Left, Qt::ControlModifier, -1}, {Qt::Key_Left, Qt::ShiftModifier, -1}};
  for (const Case& c : cases) {
    keys.clear();
    SendKey(m_edit, c.key, c.mods);
    DrainPosted();
    if (c.vk < 0) {
      EXPECT_EQ(keys.count(), 0) << c.key;
    } else {
      ASSERT_EQ(keys.count(), 1) << c.key;
      EXPECT_EQ(keys.value(0).value(0).toInt(), 2837);
      EXPECT_EQ(keys.value(0).value(1).toInt(), c.vk);
    }
  }
  m_edit->SetReadOnly(true);
  m_edit->setCursorPosition(1);
  keys.clear();
  SendKey(m_edit, Qt::Key_End, Qt::ShiftModifier);
  DrainPosted();
  EXPECT_EQ(keys.count(), 0);
  EXPECT_TRUE(m_edit->selectedText().isEmpty());  // the key never reached the field
}

TEST_F(NumEditTest, OutOfRangeSetValueIsIgnored) {
  Configure(23, 0, 600, 0.1, 60);
  m_edit->SetValue(1);
  EXPECT_EQ(m_edit->text(), "-59.9dB");
  m_edit->SetValue(601);
  m_edit->SetValue(-1);
  EXPECT_EQ(m_edit->GetValue(), 1);
  EXPECT_EQ(m_edit->text(), "-59.9dB");
  // SetRange moves the value to the minimum without showing it.
  m_edit->SetRange(10, 20);
  EXPECT_EQ(m_edit->GetValue(), 10);
  EXPECT_EQ(m_edit->text(), "-59.9dB");
}

TEST_F(NumEditTest, OffTextAndDelayUnitFollowTheLanguage) {
  CNumEdit level(&m_win.w), delay(&m_win.w), freq(&m_win.w);
  for (CNumEdit* e : {&level, &delay, &freq}) e->show();
  level.SetRange(0, 66);
  level.SetScale(1);
  level.SetOffset(60);
  level.SetValueKind(NumKind::kLevelDb, {});
  delay.SetRange(0, 354);
  delay.SetValueKind(NumKind::kDelayMs, "u");
  delay.SetValue(48);
  EXPECT_EQ(level.text(), "OFF");
  EXPECT_EQ(delay.text(), "1.000MS");
  SetChineseUi(true);
  level.ApplyLanguage();
  delay.ApplyLanguage();
  EXPECT_EQ(level.text(), QString::fromUtf8("关闭"));
  EXPECT_EQ(delay.text(), QString::fromUtf8("1.000毫秒"));
  SetChineseUi(false);
  level.ApplyLanguage();
  EXPECT_EQ(level.text(), "OFF");
  // OFF typed into a frequency field changes nothing and shows the value again.
  freq.SetRange(20, 20000);
  freq.SetValueKind(NumKind::kFreq, {});
  freq.SetValue(500);
  freq.setFocus(Qt::TabFocusReason);
  freq.selectAll();
  QTest::keyClicks(&freq, "OFF");
  QSignalSpy commands(&freq, &CNumEdit::command);
  FocusAway(m_other);
  EXPECT_EQ(freq.GetValue(), 500);
  EXPECT_EQ(freq.text(), "500Hz");
  EXPECT_EQ(commands.count(), 0);
}

TEST_F(NumEditTest, ShowWindowReportsChanges) {
  EXPECT_TRUE(m_edit->ShowWindow(SW_HIDE));  // was visible
  EXPECT_TRUE(m_edit->ShowChanged());
  EXPECT_TRUE(m_edit->isHidden());
  EXPECT_FALSE(m_edit->ShowWindow(SW_HIDE));  // nothing to do: the shown state is returned
  EXPECT_FALSE(m_edit->ShowChanged());
  m_edit->show();  // visible behind the field's back
  m_edit->ShowWindow(SW_HIDE);
  EXPECT_TRUE(m_edit->ShowChanged());
  EXPECT_TRUE(m_edit->isHidden());
  m_edit->ShowWindow(SW_SHOW);
  EXPECT_TRUE(m_edit->ShowChanged());
  EXPECT_FALSE(m_edit->isHidden());
}

TEST_F(NumEditTest, BuddySliderSharesTheFocusLook) {
  auto slider = std::make_unique<CBitmapSlider>(&m_win.w, 2835);
  slider->setGeometry(150, 20, 40, 150);
  slider->show();
  m_edit->SetBuddySlider(slider.get());
  slider->SetBuddyEdit(m_edit);
  m_edit->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(slider->FocusLook());
  FocusAway(m_other);
  EXPECT_FALSE(slider->FocusLook());
  slider->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(m_edit->IsHighlighted());
  FocusAway(m_other);
  EXPECT_FALSE(m_edit->IsHighlighted());
  // A page may destroy the slider first; the field then no longer reaches for it.
  m_edit->setFocus(Qt::TabFocusReason);
  slider.reset();
  EXPECT_EQ(m_edit->BuddySlider(), nullptr);
  FocusAway(m_other);
  EXPECT_FALSE(m_edit->IsHighlighted());
}

// The limit holds what the user types, never what the field shows: a level of -20.0 dB in a
// six-character field is shown whole, and typing past the limit adds nothing.
TEST_F(NumEditTest, TypingLimitNeverCutsTheShownValue) {
  Configure(23, 0, 600, 0.1, 60);  // output level
  m_edit->SetLimitText(6);
  m_edit->SetValue(400);
  EXPECT_EQ(m_edit->text(), "-20.0dB");
  TypeAndLeave("-12.5dB");
  EXPECT_EQ(m_edit->GetValue(), 475);
  EXPECT_EQ(m_edit->text(), "-12.5dB");
  m_edit->setFocus(Qt::TabFocusReason);
  m_edit->selectAll();
  QTest::keyClicks(m_edit, "-3.25dB");
  EXPECT_EQ(m_edit->text(), "-3.25d");
  FocusAway(m_other);
  EXPECT_EQ(m_edit->GetValue(), 567);
  EXPECT_EQ(m_edit->text(), "-3.3dB");
}
