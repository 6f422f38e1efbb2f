// The input page in the view with an all-presets file that says input 6 ("off") and carries the
// system flag: the page shows no input, locks its band controls and sends nothing of its own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "panels/input/InPutDlg.h"
#include "panels/output/CFStatic.h"
#include "tests/view/PresetTestSupport.h"
#include "view/LumoraPageFactory.h"
#include "view/LumoraView.h"
#include "view/ViewPresetCommands.h"

using lumora::test::PresetLink;
using lumora::test::ScriptedFiles;
using lumora::test::TempSettings;

namespace {

TEST(InputPageFile, InputOffFromAnAllPresetsFileShowsNoInputAndSendsNothing) {
  InitData();
  LoadDefaultOutputBlocks();  // every output band as the program's defaults have it
  g_bChineseUi = false;
  TempSettings tmp;
  QTemporaryDir files;
  auto pIni = tmp.Open();
  CKTV_Data data;
  lumora::ModelEventHub events;
  auto link = std::make_unique<PresetLink>();
  PresetLink* pLink = link.get();
  CLumoraView view(*pIni, &data, events, std::move(link), nullptr);
  view.SetPageFactory(std::make_unique<CLumoraPageFactory>());
  view.OnInitialUpdate();
  QCoreApplication::processEvents();
  auto& commands = static_cast<CViewPresetCommands&>(view.Presets());
  auto& page = dynamic_cast<CInPutDlg&>(*view.InputDlg().Widget());
  ASSERT_TRUE(page.Control(3650)->isEnabled());

  // A file written while the device reported input 6 and its flag.
  ScriptedFiles chooser;
  chooser.Then(files.filePath("off"));
  g_DevSys.pc_source_set[0] = 6;
  g_DevSys.system_data[DeviceSystemBlock::kSourceSwitched] = 1;
  ASSERT_TRUE(commands.AskAllPresetsFileName());
  ASSERT_TRUE(commands.WriteAllPresetsFile());
  g_DevSys.pc_source_set[0] = 3;
  g_DevSys.system_data[DeviceSystemBlock::kSourceSwitched] = 0;
  view.Selection().SelectInput(3);
  page.RefreshPage();
  ASSERT_TRUE(page.Control(3650)->isEnabled());

  pLink->m_calls.clear();
  chooser.Then(files.filePath("off.qwha"));
  ASSERT_TRUE(commands.LoadAllPresetsFile());
  QCoreApplication::processEvents();
  EXPECT_EQ(view.Selection().CurrentInput(), 6);
  EXPECT_EQ(g_DevSys.pc_source_set[0], 6);
  EXPECT_FALSE(page.Control(3650)->isEnabled());
  EXPECT_FALSE(page.Control(3950)->isEnabled());
  EXPECT_EQ(page.Graph().GetDrawMode(), CCFStatic::kUnbound);
  for (const QString& call : pLink->m_calls) {
    EXPECT_FALSE(call.startsWith("SendInput")) << call.toStdString();
    EXPECT_FALSE(call.startsWith("ResetInputEq")) << call.toStdString();
  }
}

}  // namespace
