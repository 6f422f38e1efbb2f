#include <gtest/gtest.h>

#include <QSignalSpy>

#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SpinBtn.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/WidgetTestWindow.h"
#include "tests/support/TestSupport.h"

namespace {
class NumSpinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetChineseUi(false);
    m_edit = new CNumEdit(&m_win.w, 6000);
    m_edit->setGeometry(20, 20, 66, 18);
    m_spin = new CNumSpin(&m_win.w, 6020);
    m_spin->setGeometry(90, 20, 16, 24);
    m_spin->SetBuddy(m_edit);
    m_edit->show();
    m_spin->show();
  }

  // The order the pages use: kind before the range takes that kind's stepping.
  void KindThenRange(int nKind, int nLower, int nUpper) {
    m_edit->SetValueKind(static_cast<NumKind>(nKind), {});
    m_spin->SetRange32(nLower, nUpper);
  }

  ActiveWindow m_win;
  CNumEdit* m_edit = nullptr;
  CNumSpin* m_spin = nullptr;
};
}  // namespace

TEST_F(NumSpinTest, ArrowStepsByMode) {
  struct Case {
    const char* what;
    int kind;
    bool bKindFirst;
    int lower, upper, from, delta, to;
  } cases[] = {
      {"ratio up to 2.0:1", 40, true, 1, 191, 10, 1, 11},
      {"ratio above 2.0:1", 40, true, 1, 191, 11, 1, 16},
      {"ratio down from 2.0:1", 40, true, 1, 191, 11, -1, 6},
      {"ratio at the bottom", 40, true, 1, 191, 1, -1, 1},
      {"crossover up on the grid", 8, true, 20, 20000, 1000, 1, 1030},
      {"crossover down on the grid", 8, true, 20, 20000, 1000, -1, 972},
      {"crossover at the top", 8, true, 20, 20000, 20000, 1, 20000},
      {"crossover at the bottom", 8, true, 20, 20000, 20, -1, 20},
      {"EQ frequency, range set first", 4, false, 20, 20000, 1000, 1, 1001},
      {"level", 23, true, 0, 600, 600, 1, 600},
  };
  for (const Case& c : cases) {
    if (c.bKindFirst) {
      KindThenRange(c.kind, c.lower, c.upper);
    } else {
      m_edit->SetValueKind(NumKind::kDelayMs, {});  // the kind a new field has
      m_spin->SetRange32(c.lower, c.upper);
      m_edit->SetValueKind(static_cast<NumKind>(c.kind), {});
    }
    m_spin->SetPos(c.from);
    QSignalSpy commands(m_spin, &CNumSpin::command);
    m_spin->OnDeltaPos(c.delta);
    EXPECT_EQ(m_edit->GetValue(), c.to) << c.what;
    EXPECT_EQ(m_spin->GetPos(), c.to) << c.what;
    EXPECT_EQ(commands.count(), 1) << c.what;
  }
}

TEST_F(NumSpinTest, DelayStepsWholeUnitsByKeyboardAndOneCountByMouse) {
  for (int nKind : {1, 2}) {
    KindThenRange(nKind, 0, 354);
    m_spin->SetStepMode(2);
    m_spin->SetPos(48);
    const QString before = m_edit->text();
    std::vector<std::string> order;
    QSignalSpy steps(m_spin, &CNumSpin::numSpinStep);
    auto c1 = QObject::connect(m_spin, &CNumSpin::command, [&] { order.push_back("command"); });
    auto c2 = QObject::connect(m_spin, &CNumSpin::numSpinStep, [&] { order.push_back("step"); });
    m_edit->setFocus(Qt::TabFocusReason);
    SendKey(m_edit, Qt::Key_Up);
    DrainPosted();
    const int v = m_edit->GetValue();
    EXPECT_GT(v, 48);
    EXPECT_EQ(m_edit->text().toInt(), before.toInt() + 1) << nKind;
    EXPECT_EQ(order, (std::vector<std::string>{"command", "step"}));
    ASSERT_EQ(steps.count(), 1);
    EXPECT_EQ(steps.value(0).value(0).toInt(), 6020);
    EXPECT_EQ(steps.value(0).value(1).toInt(), 1);

    // A click on the arrows moves one step count and posts no step.
    steps.clear();
    QTest::mousePress(m_spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, 4));
    QTest::mouseRelease(m_spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, 4));
    DrainPosted();
    EXPECT_EQ(m_edit->GetValue(), v + 1);
    EXPECT_EQ(steps.count(), 0);
    QObject::disconnect(c1);
    QObject::disconnect(c2);
  }
}

TEST_F(NumSpinTest, ClampedPositionIsAnnouncedBeforeItIsStored) {
  KindThenRange(23, 0, 600);
  m_spin->SetPos(300);
  int nSeen = -1;
  QObject::connect(m_spin, &CNumSpin::numSpinClamped, [&] { nSeen = m_edit->GetValue(); });
  m_spin->SetPos(605);
  EXPECT_EQ(nSeen, 300);
  EXPECT_EQ(m_edit->GetValue(), 600);
  nSeen = -1;
  m_spin->SetPos(-3);
  EXPECT_EQ(nSeen, 600);
  EXPECT_EQ(m_spin->GetPos(), 0);
  nSeen = -1;
  m_spin->SetPos(20);  // within range: no notice
  EXPECT_EQ(nSeen, -1);
}

// A step starts from what the field holds, also when a page set it on the field directly.
TEST_F(NumSpinTest, StepStartsFromTheFieldsCurrentValue) {
  KindThenRange(33, 0, 100);
  m_spin->SetPos(10);
  m_edit->SetValue(50);
  m_spin->OnDeltaPos(1);
  EXPECT_EQ(m_edit->GetValue(), 51);
  m_edit->SetValue(70);
  m_spin->Step(-1);
  EXPECT_EQ(m_edit->GetValue(), 69);
  // A typed, not yet taken text is read first.
  m_edit->setFocus(Qt::TabFocusReason);
  m_edit->selectAll();
  QTest::keyClicks(m_edit, "30");
  m_spin->OnDeltaPos(1);
  EXPECT_EQ(m_edit->GetValue(), 31);
}

TEST_F(NumSpinTest, HeldArrowChangesTheFieldButNotifiesAtMostOncePerTick) {
  KindThenRange(33, 0, 10000);
  m_spin->SetPos(0);
  QSignalSpy commands(m_spin, &CNumSpin::command);
  // The test ticks the timers itself: nothing here runs the event loop, so the spin's own ticks
  // cannot come in between.
  QTest::mousePress(m_spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, 4));
  EXPECT_EQ(commands.count(), 0);  // the first step changes the field only
  EXPECT_EQ(m_edit->GetValue(), 1);
  m_spin->OnArrowTimer();
  m_spin->OnArrowTimer();
  EXPECT_EQ(m_edit->GetValue(), 3);  // the field moves with every step
  EXPECT_EQ(commands.count(), 0);
  m_spin->OnNoticeTimer();
  EXPECT_EQ(commands.count(), 1);  // one notice for all the steps since the press
  m_spin->OnNoticeTimer();
  EXPECT_EQ(commands.count(), 1);  // nothing new
  m_spin->OnArrowTimer();
  QTest::mouseRelease(m_spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, 4));
  EXPECT_EQ(m_edit->GetValue(), 4);
  EXPECT_EQ(commands.count(), 2);  // one more at the release
  // A release with nothing new since the last notice tells nothing more.
  QTest::mousePress(m_spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, 4));
  m_spin->OnNoticeTimer();
  QTest::mouseRelease(m_spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, 4));
  EXPECT_EQ(m_edit->GetValue(), 5);
  EXPECT_EQ(commands.count(), 3);

  // The spin's own timers step and tell while the arrow is held.
  m_spin->m_nRepeatMs = 20;
  m_spin->m_nArrowDelayMs = 5;
  m_spin->m_nArrowRepeatMs = 5;
  commands.clear();
  QTest::mousePress(m_spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, 4));
  EXPECT_EQ(m_spin->NoticePeriodMs(), 20);
  ASSERT_TRUE(QTest::qWaitFor([&] { return commands.count() >= 1 && m_edit->GetValue() > 8; },
                              lumora::test::kEventWait));
  const int nDuring = commands.count();
  m_spin->OnDeltaPos(1);  // one more step of the held arrow after the last notice
  QTest::mouseRelease(m_spin, Qt::LeftButton, Qt::NoModifier, QPoint(8, 4));
  EXPECT_EQ(commands.count(), nDuring + 1);  // one more at the release
  EXPECT_EQ(m_spin->NoticePeriodMs(), 0);
}

TEST_F(NumSpinTest, ReadOnlyFieldShowsItsSpinButtonWhoseSideZonesStep) {
  m_edit->CreateSpinButton(5980);
  CSpinBtn& btn = m_edit->SpinButton();
  btn.SetBitmaps(800, 801, 802, 803);
  m_edit->AttachSpin(6020, m_spin);
  KindThenRange(0, 0, 354);
  m_spin->SetStepMode(2);
  m_spin->SetPos(96);
  EXPECT_TRUE(btn.isHidden());
  m_edit->SetReadOnly(true);
  EXPECT_FALSE(btn.isHidden());
  EXPECT_EQ(btn.text(), "2.000");
  EXPECT_EQ(btn.size(), QSize(66, 18));
  EXPECT_EQ(btn.ZoneRect(CSpinBtn::kZoneLeft), QRect(0, 0, 12, 18));
  EXPECT_EQ(btn.ZoneRect(CSpinBtn::kZoneRight), QRect(54, 0, 12, 18));

  // Inactive: zones neither light nor step.
  QTest::mouseClick(&btn, Qt::LeftButton, Qt::NoModifier, QPoint(3, 9));
  QTest::mouseDClick(&btn, Qt::LeftButton, Qt::NoModifier, QPoint(3, 9));
  DrainPosted();
  EXPECT_EQ(m_edit->GetValue(), 96);
  EXPECT_EQ(btn.LitZone(), CSpinBtn::kZoneNone);

  QSignalSpy steps(m_spin, &CNumSpin::numSpinStep);
  btn.SetActive(true);
  EXPECT_EQ(btn.LitZone(), CSpinBtn::kZoneMiddle);
  SendMove(&btn, QPoint(60, 9));
  EXPECT_EQ(btn.LitZone(), CSpinBtn::kZoneRight);
  QTest::mouseClick(&btn, Qt::LeftButton, Qt::NoModifier, QPoint(60, 9));
  QTest::mouseDClick(&btn, Qt::LeftButton, Qt::NoModifier, QPoint(60, 9));
  DrainPosted();
  EXPECT_EQ(m_edit->GetValue(), 97);
  EXPECT_EQ(btn.text(), m_edit->text());
  ASSERT_EQ(steps.count(), 1);
  EXPECT_EQ(steps.value(0).value(1).toInt(), 1);
  // A side zone held past the hover time steps again and again until the release.
  btn.m_nHoverMs = 20;
  btn.m_nRepeatMs = 10;
  SendMove(&btn, QPoint(3, 9));
  QTest::mousePress(&btn, Qt::LeftButton, Qt::NoModifier, QPoint(3, 9));
  EXPECT_TRUE(QTest::qWaitFor([&] { return m_edit->GetValue() <= 94; }, lumora::test::kEventWait));
  EXPECT_TRUE(btn.IsRepeating());
  QTest::mouseRelease(&btn, Qt::LeftButton, Qt::NoModifier, QPoint(3, 9));
  EXPECT_FALSE(btn.IsRepeating());
  DrainPosted();
  steps.clear();
  // A click on the button is a click on the field: it takes the focus, and leaving deactivates.
  EXPECT_TRUE(m_edit->hasFocus());
  FocusAway(m_spin->parentWidget());
  EXPECT_FALSE(btn.IsActive());
  m_edit->SetReadOnly(false);
  EXPECT_TRUE(btn.isHidden());
}
