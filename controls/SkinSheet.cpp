/*
 * Builds one contact-sheet image of every catalog entry. A first pass groups entries into sections
 * by group name, renders each picture and counts placeholders. A second pass lays the cells out in
 * rows across a fixed width to find the height. The image is then made at that height and painted
 * with a title, the section headings, and each picture on a mat with its label.
 */
#include "controls/SkinSheet.h"

#include <QPainter>
#include <QStringList>
#include <vector>

#include "controls/Skin.h"
#include "controls/SkinFont.h"

namespace {
constexpr int kSheetWidth = 1500;
constexpr int kMargin = 16;
constexpr int kGap = 14;
constexpr int kLabelHeight = 14;
constexpr int kMaxCellWidth = 420;  // larger pictures (backdrops) are shown scaled down

const char* LookName(SkinLook look) {
  switch (look) {
    case SkinLook::Normal:
      return "normal";
    case SkinLook::Hover:
      return "hover";
    case SkinLook::Down:
      return "down";
    case SkinLook::Toggled:
      return "toggled";
    case SkinLook::ToggledHover:
      return "toggled hover";
    case SkinLook::ToggledDown:
      return "toggled down";
    case SkinLook::Disabled:
      return "disabled";
    case SkinLook::ToggledDisabled:
      return "toggled disabled";
    case SkinLook::Highlight:
      return "highlight";
  }
  // Reached for a value outside the listed looks; the label then has no look name.
  return "";
}

struct Cell {
  int nId;
  QPixmap pm;
  QString label;
};

struct Section {
  QString title;
  std::vector<Cell> cells;
};

// An entry counts as captioned when its English caption is non-null and non-empty; the Chinese
// caption is not looked at.
bool HasCaption(const SkinEntry& e) { return e.pszCaptionEn && *e.pszCaptionEn; }

QSize CellSize(const QPixmap& pm) {
  if (pm.width() <= kMaxCellWidth) return pm.size();
  // Wide pictures are fitted into 420 by 1000 keeping their aspect ratio; an 840x200 backdrop
  // becomes 420x100.
  return pm.size().scaled(kMaxCellWidth, 1000, Qt::KeepAspectRatio);
}
}  // namespace

SkinSheetResult RenderSkinSheet() {
  SkinSheetResult result;
  std::vector<Section> sections;
  for (const SkinEntry& e : CSkinCatalog::Instance().All()) {
    const QString group = QString::fromUtf8(e.pszGroup ? e.pszGroup : "");
    // When the group changes, an existing section of that name is rotated to the back so the cells
    // keep collecting there; otherwise a new section is appended. Entries of one group thus share
    // one section even when the catalog interleaves groups.
    if (sections.empty() || sections.back().title != group) {
      auto it = std::find_if(sections.begin(), sections.end(),
                             [&](const Section& s) { return s.title == group; });
      if (it == sections.end())
        sections.push_back({group, {}});
      else
        std::rotate(it, it + 1, sections.end());
    }
    ++result.nEntries;
    std::vector<bool> langs;
    // Language-following entries with a caption are drawn in both languages. Every other entry is
    // drawn once, in Chinese when the entry is Chinese.
    if (e.lang == SkinLang::Any && HasCaption(e))
      langs = {false, true};
    else
      langs = {e.lang == SkinLang::Chinese};
    for (bool cn : langs) {
      bool placeholder = false;
      QPixmap pm = CSkin::Picture(e.nId, cn, e.kind, &placeholder);
      if (placeholder) ++result.nPlaceholders;
      QString label = QString("%1 %2").arg(e.nId).arg(LookName(e.look));
      // The language tag is added when the entry is tied to a language or drawn twice, so a
      // caption-less Any entry gets no tag.
      if (e.lang != SkinLang::Any || langs.size() > 1) label += cn ? " 中" : " EN";
      sections.back().cells.push_back({e.nId, pm, label});
    }
  }

  // Lay out first to know the height, then paint.
  struct Placed {
    QRect r;
    const Cell* cell;
  };
  std::vector<std::pair<QPoint, QString>> headings;
  std::vector<Placed> placed;
  // Leaves room for the sheet title; each heading then takes 28 pixels above its cells.
  int y = kMargin + 30;
  for (const Section& s : sections) {
    headings.push_back({QPoint(kMargin, y + 16), s.title});
    y += 28;
    int x = kMargin, rowHeight = 0;
    for (const Cell& c : s.cells) {
      const QSize sz = CellSize(c.pm);
      // A cell takes at least 96 pixels across so its label has room, while the picture keeps its
      // own size. With x at 1400, a 96-wide cell would reach 1496, past 1484, so it starts a new
      // row.
      const int w = qMax(sz.width(), 96);
      if (x + w > kSheetWidth - kMargin) {
        x = kMargin;
        y += rowHeight + kLabelHeight + kGap;
        rowHeight = 0;
      }
      // The pointer goes into a section's cell vector, which is not changed after the first pass.
      placed.push_back({QRect(QPoint(x, y), sz), &c});
      x += w + kGap;
      rowHeight = qMax(rowHeight, sz.height());
    }
    // After each section, y moves past its last row, the label line and a double gap.
    y += rowHeight + kLabelHeight + kGap * 2;
  }

  QImage img(kSheetWidth, y + kMargin, QImage::Format_RGB32);
  img.fill(CSkin::Rgb(skincolor::kPanelDeep));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setPen(CSkin::Rgb(skincolor::kText));
  p.setFont(SkinFont("Arial", 20, 700));
  p.drawText(QPoint(kMargin, kMargin + 18),
             QString("Lumora skin: %1 pictures").arg(result.nEntries));
  p.setFont(SkinFont("Arial", 15, 700));
  for (const auto& [pt, title] : headings) {
    p.setPen(CSkin::Rgb(skincolor::kGlow));
    p.drawText(pt, title);
  }
  p.setFont(SkinFont("Arial", 11));
  for (const Placed& pl : placed) {
    // A mid-grey mat under each picture shows where transparent pictures are transparent.
    p.fillRect(pl.r, CSkin::Rgb(skincolor::kPanel));
    p.drawPixmap(pl.r, pl.cell->pm);
    p.setPen(CSkin::Rgb(skincolor::kTextDim));
    // The label's baseline sits one label height below the picture's bottom edge.
    p.drawText(QPoint(pl.r.left(), pl.r.bottom() + kLabelHeight), pl.cell->label);
  }
  p.end();
  result.image = img;
  return result;
}
