#pragma once
// The catalog of every bitmap and PNG id the program paints: what each id shows (kind, size,
// shape, state look, language, captions). The pictures themselves are painted from these entries
// by the Qt skin; tables are added by the widget family or page that uses the ids.
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

enum class SkinKind : std::uint8_t { Bitmap, Png };

// The visual state an id stands for; every state has its own colours.
enum class SkinLook : std::uint8_t {
  Normal,
  Hover,
  Down,
  Toggled,
  ToggledHover,
  ToggledDown,
  Disabled,
  ToggledDisabled,
  Highlight,
};

// What is drawn. These are the shared shapes; a widget family or page that needs a shape of its
// own picks a number in its range (sliders and spins 100-199, lists, tabs and bars 200-299,
// pages 300-499) and registers a painter for it next to its table.
enum SkinShape : int {
  kShapeButton,          // rounded key with a caption
  kShapeWindowMinimize,  // title-bar minimise glyph
  kShapeWindowClose,     // title-bar close glyph
  kShapeConnect,         // link key while a device is linked: green lamp and caption
  kShapeMenuKey,         // menu opener with a caption and a drop arrow
  kShapeLabel,           // sunken text field for a name shown on a disabled button
  kShapeTitle,           // product banner
  kShapeBackground,      // window or page backdrop
  kShapeRound,           // round key on a transparent square (PNG)
  kShapeConnectOff,      // link key while no device is linked
};

enum class SkinLang : std::uint8_t { Any, English, Chinese };

struct SkinEntry {
  int nId;
  SkinKind kind;
  int nWidth;
  int nHeight;
  int nShape;  // a SkinShape or a family's own shape number
  SkinLook look;
  SkinLang lang;
  const char* pszCaptionEn;  // UTF-8
  const char* pszCaptionCn;  // UTF-8
  const char* pszGroup;      // heading on the contact sheet
};

class CSkinCatalog {
 public:
  static CSkinCatalog& Instance();

  // Adds a table; an id already present with the same kind keeps its first entry (bitmaps and
  // PNGs number apart, so a bitmap and a PNG may share an id). Returns the ids that clashed.
  std::vector<int> Add(std::span<const SkinEntry> entries);
  // The entry for an id, or false when no table names it.
  bool Find(int nId, SkinEntry& out) const;
  // The entry for an id of a kind; an id named only with the other kind gives that entry.
  bool Find(int nId, SkinKind kind, SkinEntry& out) const;
  // Every entry, ordered by group of registration, then by table order.
  std::vector<SkinEntry> All() const;
  // Ids that two tables both named with one kind (the later entry was dropped).
  std::vector<int> Clashes() const;

 private:
  mutable std::mutex m_mutex;
  std::vector<SkinEntry> m_entries;
  std::vector<int> m_clashes;
};

// Registers a table at start-up. Put it in the .cpp of the class that paints the ids, so the
// linker keeps the table wherever the class is used.
struct CSkinTableRegistrar {
  explicit CSkinTableRegistrar(std::span<const SkinEntry> entries);
};

// Colours of the theme (0xRRGGBB).
namespace skincolor {
inline constexpr std::uint32_t kPanel = 0x1B2232;   // RGB(27,34,50): window and page ground
inline constexpr std::uint32_t kAccent = 0x0D858A;  // RGB(13,133,138): on, selected
inline constexpr std::uint32_t kText = 0xE3E4EE;    // RGB(227,228,238): captions
inline constexpr std::uint32_t kPanelLight = 0x2A3550;
inline constexpr std::uint32_t kPanelDeep = 0x121826;
inline constexpr std::uint32_t kEdge = 0x46546F;
inline constexpr std::uint32_t kTextDim = 0x6E778C;
inline constexpr std::uint32_t kWarn = 0xE0463C;   // close and fault
inline constexpr std::uint32_t kGlow = 0x38D4D0;   // hover rim
inline constexpr std::uint32_t kAmber = 0xF2B541;  // highlight rim
}  // namespace skincolor
