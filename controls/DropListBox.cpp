#include "controls/DropListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "controls/DropWnd.h"

namespace {
// Item height before the button's font arrives.
constexpr int kDefaultItemHeight = 16;

class EntryPainter final : public QStyledItemDelegate {
 public:
  explicit EntryPainter(CDropListBox* list) : QStyledItemDelegate(list), m_list(list) {}
  void paint(QPainter* p, const QStyleOptionViewItem& opt,
             const QModelIndex& index) const override {
    m_list->DrawEntry(*p, opt.rect, index.row(), opt.state & QStyle::State_Selected);
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(1, m_list->ItemHeight());
  }

 private:
  CDropListBox* m_list;
};
}  // namespace

CDropListBox::CDropListBox(CDropWnd* pOwner) : QListWidget(pOwner), m_pOwner(pOwner) {
  m_nItemHeight = kDefaultItemHeight;
  setFrameShape(QFrame::NoFrame);
  setMouseTracking(true);
  setUniformItemSizes(true);
  setSelectionMode(SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setItemDelegate(new EntryPainter(this));
  QPalette pal = palette();
  pal.setColor(QPalette::Base, m_clrBack);
  setPalette(pal);
}

void CDropListBox::SetFont(const QFont& font) {
  if (m_bFontSet) return;
  m_bFontSet = true;
  m_nItemHeight = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
  // The font's height names the whole line, ascent and descent, as the list's item height does:
  // a face whose line is taller is drawn smaller, or the next entry would cover its underscores.
  m_font = font;
  while (m_font.pixelSize() > 6 && QFontMetrics(m_font).height() > m_nItemHeight)
    m_font.setPixelSize(m_font.pixelSize() - 1);
  setFont(m_font);
  doItemsLayout();
}

int CDropListBox::AddString(const QString& strText) { return InsertString(count(), strText); }

int CDropListBox::InsertString(int nIndex, const QString& strText) {
  if (count() == 1) setCurrentRow(m_nRemembered);
  nIndex = std::clamp(nIndex, 0, count());
  insertItem(nIndex, strText);
  return nIndex;
}

void CDropListBox::ResetContent() {
  m_nRemembered = 0;
  clear();
}

void CDropListBox::DrawEntry(QPainter& p, const QRect& rcItem, int nIndex,
                             bool bHighlighted) const {
  const QListWidgetItem* it = item(nIndex);
  if (!it) return;
  QRect r = rcItem.adjusted(-1, -1, 1, 1);
  p.save();
  p.setPen(QPen(m_clrBack, 1));
  p.setBrush(bHighlighted ? m_clrHighlight : m_clrBack);
  p.drawRect(r.adjusted(0, 0, -1, -1));
  r.setLeft(4);
  r.setRight(r.right() - 5);
  // The next entry's fill covers this entry's last row: the text keeps to the rows above it.
  r.setBottom(r.bottom() - 2);
  p.setFont(m_bFontSet ? m_font : font());
  p.setPen(bHighlighted ? m_clrHighlightText : m_clrText);
  const QString text = p.fontMetrics().elidedText(it->text(), Qt::ElideRight, r.width());
  p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
  p.restore();
}

void CDropListBox::mouseMoveEvent(QMouseEvent* event) {
  // The entry under the pointer becomes the selection as it moves; nothing is reported yet.
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && index.row() != currentRow()) setCurrentRow(index.row());
}

void CDropListBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  setCurrentRow(index.row());
  m_pOwner->OnSelChange();
}

void CDropListBox::keyPressEvent(QKeyEvent* event) {
  const int before = currentRow();
  QListWidget::keyPressEvent(event);
  // A selection key reports like a click does.
  if (currentRow() != before) m_pOwner->OnSelChange();
}
