// The exit prompt, the factory-reset confirmation and the boot-source chooser.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "controls/ComBoxBtn.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "view/DefSourceDlg.h"
#include "view/INIT.h"
#include "view/SaveData_Dlg.h"

namespace {

// From the table, Return gives the same result as the Yes button and Escape the same as Cancel; No
// has a result of its own.
TEST(SaveDataDlg, AnswersYesNoCancelByKeyAndButton) {
  const struct {
    const char* how;
    int answer;
  } cases[] = {{"enter", 6}, {"escape", 2}, {"yes", 6}, {"no", 7}, {"cancel", 2}};
  for (const auto& c : cases) {
    // A fresh dialog for each row, so one row's result cannot carry into the next.
    CSaveData_Dlg dlg;
    // Shown first, so the key clicks reach it and the isVisible check below proves that each
    // answer closes it.
    dlg.show();
    const std::string how = c.how;
    if (how == "enter") QTest::keyClick(&dlg, Qt::Key_Return);
    if (how == "escape") QTest::keyClick(&dlg, Qt::Key_Escape);
    if (how == "yes") dlg.YesButton()->click();
    if (how == "no") dlg.NoButton()->click();
    if (how == "cancel") dlg.CancelButton()->click();
    EXPECT_EQ(dlg.m_nResult, c.answer) << c.how;
    EXPECT_FALSE(dlg.isVisible()) << c.how;
  }
}

// The dialog takes its texts when it is built, so the flag is set before each constructor; the
// Chinese texts come from UTF-8 literals.
TEST(SaveDataDlg, TextsInBothLanguages) {
  g_bChineseUi = true;
  CSaveData_Dlg cn;
  EXPECT_EQ(cn.Question()->text(), QString::fromUtf8("是否保存当前场景文件?"));
  EXPECT_EQ(cn.windowTitle(), QString::fromUtf8("提示"));
  EXPECT_EQ(cn.NoButton()->text(), QString::fromUtf8("否"));
  g_bChineseUi = false;
  CSaveData_Dlg en;
  EXPECT_EQ(en.Question()->text(), "Whether to save the current Presets file?");
  EXPECT_EQ(en.windowTitle(), "Prompting");
  EXPECT_EQ(en.YesButton()->text(), "YES");
}

// The cancel button is labelled "Quit" here; the OK click must leave the result as Accepted.
TEST(InitDlg, TextsAndResult) {
  g_bChineseUi = false;
  CINIT en;
  EXPECT_EQ(en.windowTitle(), "Restore factory settings");
  EXPECT_EQ(en.Header()->text(), "Warning! ");
  EXPECT_EQ(en.CancelButton()->text(), "Quit");
  en.show();
  en.OkButton()->click();
  EXPECT_EQ(en.result(), QDialog::Accepted);
  // Only a dialog built after this line is Chinese; the English one above keeps its texts.
  g_bChineseUi = true;
  CINIT cn;
  EXPECT_EQ(cn.windowTitle(), QString::fromUtf8("恢复出厂设置"));
  EXPECT_EQ(cn.Text()->text(), QString::fromUtf8("   该操作将引起设备重启并恢复到出厂时的状态"));
}

// The dialog reads system_extra[1] when it is built: stored codes 1, 3 and 5 select Hi_Level, AUX
// and Player, while 2 and 0 select nothing and leave the button text empty.
TEST(DefSourceDlg, SelectsTheStoredSource) {
  const struct {
    int stored;
    const char* shown;  // empty: nothing selected
  } cases[] = {{1, "Hi_Level"}, {3, "AUX"}, {5, "Player"}, {2, ""}, {0, ""}};
  g_bChineseUi = false;
  for (const auto& c : cases) {
    // Set before each dialog is built, since it is read only then.
    g_DevSys.system_extra[1] = static_cast<std::uint8_t>(c.stored);
    CDefSourceDlg dlg(nullptr);
    EXPECT_EQ(dlg.SourceButton()->text(), QString::fromUtf8(c.shown)) << c.stored;
  }
}

// The constructor's callback receives the item to send, so the vector records each send.
TEST(DefSourceDlg, SendsANewChoiceOnceAndNothingForTheStoredOne) {
  g_DevSys.system_extra[1] = 1;
  std::vector<int> sent;
  CDefSourceDlg dlg([&](int item) { sent.push_back(item); });
  // Entry 0 is Hi_Level, which stored code 1 already selects, so choosing it sends nothing.
  dlg.OnDropListSelect(CDefSourceDlg::kNotifyId, 0);  // already stored
  EXPECT_TRUE(sent.empty());
  // A notice carrying another list's id is ignored and leaves the stored byte as it was.
  dlg.OnDropListSelect(12345, 2);  // another list's notice
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(g_DevSys.system_extra[1], 1);
  // Entry 2 stores code 5 and sends item 8, exactly once.
  dlg.OnDropListSelect(CDefSourceDlg::kNotifyId, 2);
  EXPECT_EQ(g_DevSys.system_extra[1], 5);
  EXPECT_EQ(sent, std::vector<int>{8});
}

TEST(DefSourceDlg, TextsInBothLanguages) {
  g_bChineseUi = true;
  CDefSourceDlg cn(nullptr);
  EXPECT_EQ(cn.windowTitle(), QString::fromUtf8("开机默认音源"));
  EXPECT_EQ(cn.SourceButton()->GetEntryText(0), QString::fromUtf8("高电平"));
  g_bChineseUi = false;
  CDefSourceDlg en(nullptr);
  EXPECT_EQ(en.Prompt()->text(), "Please select the default source \nfor powering up:");
  EXPECT_EQ(en.SourceButton()->GetEntryText(2), "Player");
}

}  // namespace

#include <map>

#include "controls/dialogs/MessageBox.h"
#include "tests/view/ViewTestSupport.h"

namespace {

// Each dialog is drawn, and drawn in the language chosen: the two shots of one dialog differ.
TEST(ShellDialogs, ScreenshotsInBothLanguages) {
  // Index 0 holds the English shots and index 1 the Chinese ones, each keyed by the same name, so
  // the second loop can pair them.
  std::map<std::string, QImage> shots[2];
  for (bool chinese : {false, true}) {
    g_bChineseUi = chinese;
    auto& shot = shots[chinese ? 1 : 0];
    const std::string lang = chinese ? "_cn" : "_en";
    // Shows the widget before grabbing it so it is laid out, then saves the picture under its name
    // with the language suffix.
    auto take = [&](QWidget& w, const std::string& name) {
      w.show();
      shot[name] = w.grab().toImage();
      lumora::test::SaveShot(shot[name], name + lang);
    };
    CMessageBox box(chinese ? QString::fromUtf8("没有连接可以打开") : "No connection can be opened",
                    4, "caption", CMessageBox::kCaptionPromptEn);
    take(box, "message_box_yesno");
    CSaveData_Dlg save;
    take(save, "exit_prompt");
    CINIT reset;
    take(reset, "factory_reset");
    CDefSourceDlg source(nullptr);
    take(source, "boot_source");
  }
  // Walks the English shots and takes the Chinese shot of the same name.
  for (const auto& [name, en] : shots[0]) {
    const QImage& cn = shots[1][name];
    ASSERT_FALSE(en.isNull()) << name;
    // Not one flat colour: the dialog's parts are drawn.
    const QImage flat = en.convertToFormat(QImage::Format_RGB32);
    // Stops at the first pixel that differs from the top-left one; a grab of a single colour
    // leaves this false.
    bool bDrawn = false;
    for (int y = 0; y < flat.height() && !bDrawn; ++y)
      for (int x = 0; x < flat.width() && !bDrawn; ++x)
        bDrawn = flat.pixel(x, y) != flat.pixel(0, 0);
    EXPECT_TRUE(bDrawn) << name;
    // Both images are converted to one format, so only drawn content can make them differ.
    EXPECT_NE(cn.convertToFormat(QImage::Format_RGB32), flat) << name << ": same in both languages";
  }
}

}  // namespace
