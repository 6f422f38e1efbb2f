#include "panels/output/Changnal_Line.h"

#include <QKeyEvent>
#include <QPainter>

#include "controls/BitButton.h"
#include "controls/Skin.h"
#include "model/Globals.h"
#include "model/OutputLinks.h"
#include "panels/output/OutputDlg.h"

namespace {

// Bitmaps of toggle k: normal, hover, down; toggled shows the down picture.
constexpr int kToggleBitmaps[8] = {814, 817, 820, 823, 826, 829, 838, 841};

}  // namespace

QRect CChangnal_Line::ToggleRect(int k) { return {2, 4 + 23 * k, 31, 18}; }

CChangnal_Line::CChangnal_Line(COutputDlg* pPage, QWidget* parent)
    : QWidget(parent), m_pPage(pPage) {
  for (int k = 0; k < 8; ++k) {
    auto* b = new CBitButton(this, kFirstToggle + k);
    const int n = kToggleBitmaps[k];
    b->SetBitmaps(n, n + 1, n + 2, n + 2, n + 2, n + 2);
    b->setFixedSize(ToggleRect(k).size());
    b->move(ToggleRect(k).topLeft());
    connect(b, &CBitButton::command, this, [this, k] { OnToggle(k); });
    m_pToggle[static_cast<std::size_t>(k)] = b;
  }
  m_pEqMode = new CBitButton(this, kEqModeToggle);
  m_pEqMode->SetBitmaps(848, 845, 846, 846, 847, 848);
  m_pEqMode->setFixedSize(ToggleRect(8).size());
  m_pEqMode->move(ToggleRect(8).topLeft());
  // Built hidden and disabled: nothing in the program shows it.
  m_pEqMode->setEnabled(false);
  m_pEqMode->hide();
  RefreshToggles();
}

void CChangnal_Line::RefreshToggles() {
  for (int k = 0; k < 8; ++k) m_pToggle[static_cast<std::size_t>(k)]->SetToggled(g_bShowCurve[k]);
}

void CChangnal_Line::SetEqModeToggle(bool bToggled) { m_pEqMode->SetToggled(bToggled); }

bool CChangnal_Line::EqModeToggled() const { return m_pEqMode->IsToggled(); }

void CChangnal_Line::OnToggle(int nOutput) {
  CBitButton* b = m_pToggle[static_cast<std::size_t>(nOutput)];
  const bool bOn = !b->IsToggled();
  g_bShowCurve[nOutput] = bOn;
  b->SetToggled(bOn);
  // The current output's curve is always drawn; another's appears or goes with a reload.
  if (nOutput != m_pPage->View().CurrentOutput()) m_pPage->SelectOutputChannel();
}

void CChangnal_Line::keyPressEvent(QKeyEvent* e) {
  // Enter and Escape never close the strip.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape)
    return e->accept();
  QWidget::keyPressEvent(e);
}

void CChangnal_Line::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, CSkin::Pixmap(813));
}
