// Pictures of the main window: backdrop, title, window keys, page and input keys, the lock,
// mixer, preset and settings menus, the link key and the preset-name label.
#include "controls/core/SkinCatalog.h"

namespace {
using enum SkinLook;
constexpr SkinKind B = SkinKind::Bitmap;
constexpr SkinLang A = SkinLang::Any;
constexpr SkinLang E = SkinLang::English;
constexpr SkinLang Z = SkinLang::Chinese;
constexpr const char* kMain = "Main window";
constexpr const char* kPages = "Main window: page and input keys";
constexpr const char* kAbout = "About box";

const SkinEntry kMainWindowSkins[] = {
    {284, B, 1284, 724, kShapeBackground, Normal, E, "", "", kMain},
    {285, B, 1284, 724, kShapeBackground, Normal, Z, "", "", kMain},
    {756, B, 260, 40, kShapeTitle, Normal, E, "Lumora DSP Tuner", "Lumora 调音", kMain},
    {757, B, 260, 40, kShapeTitle, Normal, Z, "Lumora DSP Tuner", "Lumora 调音", kMain},
    // The about box's picture: the title's level-meter mark without a name.
    {275, B, 48, 48, kShapeTitle, Normal, A, "", "", kAbout},
    // The window's icon: the same mark, small.
    {273, B, 32, 32, kShapeTitle, Normal, A, "", "", kMain},
    {4946, B, 30, 24, kShapeWindowMinimize, Normal, A, "", "", kMain},
    {4947, B, 30, 24, kShapeWindowMinimize, Hover, A, "", "", kMain},
    {4948, B, 30, 24, kShapeWindowClose, Normal, A, "", "", kMain},
    {4949, B, 30, 24, kShapeWindowClose, Hover, A, "", "", kMain},
    // Preset-name label, shown disabled: plain and with a name.
    {718, B, 216, 28, kShapeLabel, Disabled, A, "", "", kMain},
    {716, B, 216, 28, kShapeLabel, ToggledDisabled, A, "", "", kMain},
    // The preset lock key: its caption names the preset, so that it is not taken for the speaker
    // map's own lock key on the output page.
    {773, B, 72, 28, kShapeButton, Normal, Z, "Lock Preset", "锁定预设", kMain},
    {774, B, 72, 28, kShapeButton, Hover, Z, "Lock Preset", "锁定预设", kMain},
    {780, B, 72, 28, kShapeButton, Toggled, Z, "Preset Locked", "预设已锁定", kMain},
    {779, B, 72, 28, kShapeButton, ToggledHover, Z, "Preset Locked", "预设已锁定", kMain},
    {775, B, 72, 28, kShapeButton, Normal, E, "Lock Preset", "锁定预设", kMain},
    {776, B, 72, 28, kShapeButton, Hover, E, "Lock Preset", "锁定预设", kMain},
    {782, B, 72, 28, kShapeButton, Toggled, E, "Preset Locked", "预设已锁定", kMain},
    {781, B, 72, 28, kShapeButton, ToggledHover, E, "Preset Locked", "预设已锁定", kMain},
    // Mixer key.
    {870, B, 88, 30, kShapeButton, Normal, Z, "Mixer", "混音", kMain},
    {869, B, 88, 30, kShapeButton, Hover, Z, "Mixer", "混音", kMain},
    {873, B, 88, 30, kShapeButton, Normal, E, "Mixer", "混音", kMain},
    {872, B, 88, 30, kShapeButton, Hover, E, "Mixer", "混音", kMain},
    // Preset and settings menu keys: on normal, then one picture for every other state.
    {8701, B, 104, 32, kShapeMenuKey, Normal, Z, "Presets", "场景", kMain},
    {8710, B, 104, 32, kShapeMenuKey, Hover, Z, "Presets", "场景", kMain},
    {8702, B, 104, 32, kShapeMenuKey, Normal, Z, "Settings", "设置", kMain},
    {8711, B, 104, 32, kShapeMenuKey, Hover, Z, "Settings", "设置", kMain},
    {8720, B, 104, 32, kShapeMenuKey, Normal, E, "Presets", "场景", kMain},
    {8730, B, 104, 32, kShapeMenuKey, Hover, E, "Presets", "场景", kMain},
    {8721, B, 104, 32, kShapeMenuKey, Normal, E, "Settings", "设置", kMain},
    {8731, B, 104, 32, kShapeMenuKey, Hover, E, "Settings", "设置", kMain},
    // Link key: linked and not linked.
    {8741, B, 136, 32, kShapeConnect, Normal, Z, "Connected", "已连接", kMain},
    {8750, B, 136, 32, kShapeConnect, Hover, Z, "Connected", "已连接", kMain},
    {8751, B, 136, 32, kShapeConnectOff, Normal, Z, "Connect", "连接设备", kMain},
    {8740, B, 136, 32, kShapeConnectOff, Hover, Z, "Connect", "连接设备", kMain},
    {8743, B, 136, 32, kShapeConnect, Normal, E, "Connected", "已连接", kMain},
    {8752, B, 136, 32, kShapeConnect, Hover, E, "Connected", "已连接", kMain},
    {8753, B, 136, 32, kShapeConnectOff, Normal, E, "Connect", "连接设备", kMain},
    {8742, B, 136, 32, kShapeConnectOff, Hover, E, "Connect", "连接设备", kMain},
    // Drop-list keys: the input type of the main window, the boot source of its dialog.
    {836, B, 124, 30, kShapeMenuKey, Normal, A, "", "", kMain},
    {837, B, 124, 30, kShapeMenuKey, Hover, A, "", "", kMain},
    {883, B, 150, 28, kShapeMenuKey, Normal, A, "", "", kMain},
    {884, B, 150, 28, kShapeMenuKey, Hover, A, "", "", kMain},
    // Page keys: normal, hover, down (the toggled state shows the down picture).
    {4300, B, 80, 32, kShapeButton, Normal, E, "Output", "输出", kPages},
    {4301, B, 80, 32, kShapeButton, Hover, E, "Output", "输出", kPages},
    {4302, B, 80, 32, kShapeButton, Toggled, E, "Output", "输出", kPages},
    {4303, B, 96, 32, kShapeButton, Normal, E, "Input EQ", "输入均衡", kPages},
    {4304, B, 96, 32, kShapeButton, Hover, E, "Input EQ", "输入均衡", kPages},
    {4305, B, 96, 32, kShapeButton, Toggled, E, "Input EQ", "输入均衡", kPages},
    {4306, B, 112, 32, kShapeButton, Normal, E, "Level & Delay", "电平延时", kPages},
    {4307, B, 112, 32, kShapeButton, Hover, E, "Level & Delay", "电平延时", kPages},
    {4308, B, 112, 32, kShapeButton, Toggled, E, "Level & Delay", "电平延时", kPages},
    {4310, B, 80, 32, kShapeButton, Normal, Z, "Output", "输出", kPages},
    {4311, B, 80, 32, kShapeButton, Hover, Z, "Output", "输出", kPages},
    {4312, B, 80, 32, kShapeButton, Toggled, Z, "Output", "输出", kPages},
    {4313, B, 96, 32, kShapeButton, Normal, Z, "Input EQ", "输入均衡", kPages},
    {4314, B, 96, 32, kShapeButton, Hover, Z, "Input EQ", "输入均衡", kPages},
    {4315, B, 96, 32, kShapeButton, Toggled, Z, "Input EQ", "输入均衡", kPages},
    {4316, B, 112, 32, kShapeButton, Normal, Z, "Level & Delay", "电平延时", kPages},
    {4317, B, 112, 32, kShapeButton, Hover, Z, "Level & Delay", "电平延时", kPages},
    {4318, B, 112, 32, kShapeButton, Toggled, Z, "Level & Delay", "电平延时", kPages},
    // Input-type keys: normal, hover, down.
    {8101, B, 92, 30, kShapeButton, Normal, E, "Hi.Level", "高电平", kPages},
    {8111, B, 92, 30, kShapeButton, Hover, E, "Hi.Level", "高电平", kPages},
    {8121, B, 92, 30, kShapeButton, Down, E, "Hi.Level", "高电平", kPages},
    {8103, B, 92, 30, kShapeButton, Normal, E, "AUX1", "AUX1", kPages},
    {8113, B, 92, 30, kShapeButton, Hover, E, "AUX1", "AUX1", kPages},
    {8123, B, 92, 30, kShapeButton, Down, E, "AUX1", "AUX1", kPages},
    {8102, B, 92, 30, kShapeButton, Normal, E, "Phone", "蓝牙", kPages},
    {8112, B, 92, 30, kShapeButton, Hover, E, "Phone", "蓝牙", kPages},
    {8122, B, 92, 30, kShapeButton, Down, E, "Phone", "蓝牙", kPages},
    {8131, B, 92, 30, kShapeButton, Normal, Z, "Hi.Level", "高电平", kPages},
    {8141, B, 92, 30, kShapeButton, Hover, Z, "Hi.Level", "高电平", kPages},
    {8151, B, 92, 30, kShapeButton, Down, Z, "Hi.Level", "高电平", kPages},
    {8133, B, 92, 30, kShapeButton, Normal, Z, "AUX1", "AUX1", kPages},
    {8143, B, 92, 30, kShapeButton, Hover, Z, "AUX1", "AUX1", kPages},
    {8153, B, 92, 30, kShapeButton, Down, Z, "AUX1", "AUX1", kPages},
    {8132, B, 92, 30, kShapeButton, Normal, Z, "Phone", "蓝牙", kPages},
    {8142, B, 92, 30, kShapeButton, Hover, Z, "Phone", "蓝牙", kPages},
    {8152, B, 92, 30, kShapeButton, Down, Z, "Phone", "蓝牙", kPages},
};

const CSkinTableRegistrar kRegistrar(kMainWindowSkins);
}  // namespace

void LinkMainWindowSkins() {}
