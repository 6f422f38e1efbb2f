#pragma once
// Where every control of the input page lies, in one table, and the places that move with the
// EQ mode: a band's gain edit goes up to the frequency row and its fader up to the Q row in GEQ
// mode. The input strip's connectors, which input each stands for and which one a variant lights
// are tables here too. The page builds its controls from these tables and paints the captions of
// the same rows, so a control and its caption move together. Qt-free apart from QRect.
#include <QRect>
#include <span>

#include "panels/PageLayout.h"

namespace lumora::panels::input {

inline constexpr int kInputPageW = 1248, kInputPageH = 652;
// Bands shown and edited on the page (the input carries 31).
inline constexpr int kPageBands = 15;
inline constexpr int kInputs = 6;
// The input that means "no input" (the device or a file may report it).
inline constexpr int kInputOff = 6;
inline constexpr int kVariants = 3;

// The input selection strip: its picture's size and its place on the page.
inline constexpr QRect kStripRect{221, 462, 860, 175};

using panels::BandRow;
// The 15 band columns.
const BandColumns& InputBandColumns();
// Band n's control of a row in the PEQ layout; the spin beside an edit row.
QRect BandRect(BandRow row, int nBand);
QRect BandSpinRect(BandRow row, int nBand);
// The GEQ layout: the gain edit (and its spin) on the frequency row, the fader's top at the Q
// edit's top, its size kept.
QRect GeqGainRect(int nBand);
QRect GeqGainSpinRect(int nBand);
QRect GeqFaderRect(int nBand);

// kPeqCaption: a row caption painted in the PEQ layout only.
enum class ItemKind { kGraph, kButton, kLabel, kCaption, kPeqCaption };
using LayoutItem = PageItem<ItemKind>;
std::span<const LayoutItem> InputPageItems();
// The item with an id; null when the table has none.
const LayoutItem* FindItem(int nId);
// Its rectangle; an empty one when the table has none.
QRect ItemRect(int nId);
// The template place of input button 3960 + n (n 0..5).
QRect InputButtonRect(int n);

// One connector button of the strip: id, rectangle in strip coordinates, the input it posts,
// the variant it shows for (-1 always, -2 never), its PNG looks (normal, hover, down, lit) and
// the Chinese set (0 for none).
struct Connector {
  int nId;
  QRect rc;
  int nInput;
  int nVariant;
  int nNormal, nHover, nDown, nLit;
  int nCnNormal, nCnHover, nCnDown;
};
std::span<const Connector> Connectors();
const Connector* FindConnector(int nId);
// The connector lit for an input in a variant, and the one a clear un-lights (they differ for
// input 4 in variant 2 and input 5 in variant 1); 0 for none.
int LitConnector(int nInput, int nVariant);
int ClearedConnector(int nInput, int nVariant);

// The input an AUX-mode change leaves selected: variant 1 has no AUX3, variant 2 no AUX2 or
// AUX3, and "off" becomes AUX1 in both.
int InputAfterVariant(int nInput, int nVariant);
// True for an input the page can edit (0..5).
inline bool IsEditableInput(int nInput) { return nInput >= 0 && nInput < kInputs; }

}  // namespace lumora::panels::input
