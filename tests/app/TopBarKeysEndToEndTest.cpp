// The top bar's Input EQ and lock keys through the whole program, in both languages, against the
// simulated processor over TCP on 127.0.0.1: the Input EQ key brings up the input page, whose
// edits reach the processor; the lock key locks the current preset with a password (its outputs
// arrive masked, behind the marker) and opens it again with the same password.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "controls/BitButton.h"
#include "controls/NumEdit.h"
#include "controls/core/ButtonLooks.h"
#include "link/LinkGlobals.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "model/PresetLock.h"
#include "panels/input/InPutDlg.h"
#include "platform/qt/IniSettings.h"
#include "tests/app/SimAppSession.h"
#include "tests/support/SentWait.h"
#include "tests/view/ViewTestSupport.h"
#include "tools/sim/SimHidBackend.h"
#include "tools/sim/SimImage.h"
#include "view/LumoraView.h"
#include "view/UnlockDlg.h"
#include "view/ViewLink.h"

namespace {

namespace sim = lumora::sim;
using lumora::model::kLockKey;
using lumora::model::kLockMarkerOffset;
using lumora::model::kLockPasswordOffset;

constexpr int kWait = 30000;

class TopBarKeysEndToEnd : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_session.Started());
    lumora::platform::IniSettings(m_session.dir.filePath("Vantrel/VantrelV2.ini"))
        .Write("DspMcu", "Language", Chinese() ? "Chinese" : "English");
    // An open preset on the device; no USB device, so the program links over the network.
    auto image = Device().Current();
    image[kLockMarkerOffset] = lumora::model::kUnlockedMarker;
    Device().SetCurrent(image);
    m_backend.Unplug(0);
    m_app.SetLinkFactory(
        [this](CKTV_Data& data, lumora::ModelEvents& events) -> std::unique_ptr<ShellLink> {
          return std::make_unique<CViewLink>(data, events, m_backend, m_probe,
                                             lumora::link::LinkTimes{},
                                             m_session.dir.filePath("usb-locks").toStdString());
        });
    ASSERT_TRUE(m_app.InitInstance());
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return g_bOnline.load() && g_nLinkType == 2 && !g_bShowTransfer; }, kWait));
    ASSERT_TRUE(QTest::qWaitFor([this] { return View().isEnabled(); }, kWait));
    ASSERT_TRUE(lumora::test::WaitUntilSent(Device()));
    ASSERT_EQ(g_bChineseUi, Chinese());
  }
  void TearDown() override {
    m_app.MainFrame()->close();
    EXPECT_EQ(m_app.ExitInstance(), 0);
  }

  static bool Chinese() { return GetParam(); }
  CLumoraView& View() { return *m_app.View(); }
  sim::SimDevice& Device() { return m_session.device; }
  static void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // The lock key's password prompt answered by typing, then its first key.
  void AnswerPassword(const char* pszPassword, QString& strOkText) {
    m_modal.Then([pszPassword, &strOkText](QDialog& dlg) {
      auto& unlock = static_cast<CUnlockDlg&>(dlg);
      QTest::keyClicks(unlock.m_editPassword, pszPassword);
      strOkText = unlock.m_btnOk->text();
      unlock.m_btnOk->click();
    });
  }

  // Whether the processor holds output 2 as the program does, every byte XORed with byMask.
  bool SecondOutputOnDevice(std::uint8_t byMask) {
    const auto image = Device().Current();
    const std::uint8_t* pOut = g_CurPreset.out[1].data();
    for (std::size_t i = 0; i < sim::kOutBlockSize; ++i)
      if (image[sim::kOutOffset + sim::kOutBlockSize + i] != (pOut[i] ^ byMask)) return false;
    return true;
  }

  lumora::test::SimAppSession m_session;
  sim::SimHidBackend m_backend{m_session.device};
  lumora::test::LoopbackProbe m_probe;
  lumora::test::ScriptedModal m_modal;
  CLumoraApp m_app;
};

TEST_P(TopBarKeysEndToEnd, InputEqKeyShowsTheInputPageAndItsEditsReachTheProcessor) {
  CLumoraView& view = View();
  ASSERT_TRUE(view.m_btnPageInput->isVisible());
  EXPECT_EQ(view.m_btnPageInput->LookBitmap(BitLook::Normal), Chinese() ? 4313 : 4303);
  Click(view.m_btnPageInput);
  auto& page = dynamic_cast<CInPutDlg&>(*view.InputDlg().Widget());
  ASSERT_TRUE(page.isVisible());
  EXPECT_FALSE(view.OutputDlg().Widget()->isVisible());
  EXPECT_TRUE(view.m_btnPageInput->IsToggled());
  EXPECT_FALSE(view.m_btnPageOutput->IsToggled());

  // The AUX1 key: the source goes out as system item 2.
  Click(page.Control(3963));
  EXPECT_EQ(View().Selection().CurrentInput(), 3);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Device().System()[sim::kSourceSetOffset] == 3; }, kWait));

  // Band 2's gain typed as +4.5 dB: its slot on the processor holds gain code 245 (+400).
  QWidget* edit = page.Control(3651);
  QApplication::setActiveWindow(view.window());
  edit->setFocus(Qt::MouseFocusReason);
  static_cast<CNumEdit*>(edit)->selectAll();
  QTest::keyClicks(edit, "4.5");
  page.setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(m_app.Data()->GetMusicInput(3)->GetBand(1)->GetGainCode(), 245);
  const std::size_t at = sim::kMusicOffset + 3 * sim::kMusicBlockSize + 1 * sim::kSlotSize + 2;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const auto image = Device().Current();
        return (image[at] | image[at + 1] << 8) == 245 + 400;
      },
      kWait));

  // And back to the output page.
  Click(view.m_btnPageOutput);
  EXPECT_FALSE(page.isVisible());
  EXPECT_TRUE(view.OutputDlg().Widget()->isVisible());
}

TEST_P(TopBarKeysEndToEnd, LockKeyLocksThePresetOnTheProcessorAndOpensItWithThePassword) {
  CLumoraView& view = View();
  CBitButton* key = view.m_btnLock;
  ASSERT_TRUE(key->isVisible());
  EXPECT_EQ(key->LookBitmap(BitLook::Normal), Chinese() ? 773 : 775);
  EXPECT_EQ(key->LookBitmap(BitLook::ToggledNormal), Chinese() ? 780 : 782);
  ASSERT_FALSE(key->IsToggled());

  QString okText;
  AnswerPassword("Kq7#2z", okText);
  Click(key);
  ASSERT_EQ(m_modal.m_seen, QStringList{"CUnlockDlg"});
  EXPECT_EQ(okText, Chinese() ? QString::fromUtf8("确定") : QString("OK"));
  EXPECT_TRUE(g_bDataLocked);
  EXPECT_TRUE(key->IsToggled());
  // On the processor: the marker, and the password masked with the key.
  const auto locked = [&] {
    const auto image = Device().Current();
    if (image[kLockMarkerOffset] != lumora::model::kLockMarker) return false;
    std::string password;
    for (std::size_t i = 0; i < 6; ++i) password += char(image[kLockPasswordOffset + i] ^ kLockKey);
    return password == "Kq7#2z";
  };
  ASSERT_TRUE(QTest::qWaitFor(locked, kWait));
  // Output 2 arrives masked byte for byte.
  EXPECT_TRUE(QTest::qWaitFor([&] { return SecondOutputOnDevice(kLockKey); }, kWait));

  // The same key again asks for the password and opens the lock.
  AnswerPassword("Kq7#2z", okText);
  Click(key);
  EXPECT_EQ(okText, Chinese() ? QString::fromUtf8("确定") : QString("Unlock"));
  EXPECT_FALSE(g_bDataLocked);
  EXPECT_FALSE(key->IsToggled());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return Device().Current()[kLockMarkerOffset] == lumora::model::kUnlockedMarker; },
      kWait));
  EXPECT_TRUE(QTest::qWaitFor([&] { return SecondOutputOnDevice(0); }, kWait));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TopBarKeysEndToEnd, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Chinese" : "English"; });

}  // namespace
