/*
 * Keeps which of the seven input-source menu items may be chosen and which one is current. Init
 * fills the three per-variant row tables and starts bEnable from row 0 of variant 0.
 * SelectSourceRow later overwrites bEnable with one row and drops the current source to OFF when
 * that row does not offer it. SelectSource moves the current source only onto an offered item.
 */
#include "model/InputSourceTable.h"

#include <algorithm>
#include <iterator>

CInputSourceTable g_InputSources;

namespace {
constexpr bool kVariant0[6][7] = {{0, 1, 1, 1, 1, 1, 1}, {1, 0, 1, 1, 0, 0, 1},
                                  {1, 1, 0, 0, 1, 1, 1}, {1, 1, 0, 0, 1, 1, 1},
                                  {1, 0, 1, 1, 0, 1, 1}, {1, 0, 1, 1, 1, 0, 1}};
constexpr bool kVariant1[5][7] = {{0, 1, 1, 1, 1, 0, 1},
                                  {1, 0, 1, 0, 0, 0, 1},
                                  {1, 1, 0, 0, 1, 0, 1},
                                  {1, 0, 0, 0, 1, 0, 1},
                                  {1, 0, 1, 1, 0, 0, 1}};
constexpr bool kVariant2[4][7] = {
    {0, 1, 1, 1, 0, 0, 1}, {1, 0, 1, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 1}};

template <int Rows>
void CopyRow(const bool (&rows)[Rows][7], int nInput, bool (&dest)[7]) {
  // An input with no row leaves dest as it was, so SelectSourceRow keeps the previous menu.
  if (nInput < 0 || nInput >= Rows) return;
  std::copy(std::begin(rows[nInput]), std::end(rows[nInput]), dest);
}

template <int Rows>
void CopyRows(bool (&to)[Rows][7], const bool (&from)[Rows][7]) {
  // Rows is deduced from both arrays, so a table and its member must have the same row count or
  // the call does not compile.
  for (int r = 0; r < Rows; ++r) std::copy(std::begin(from[r]), std::end(from[r]), to[r]);
}
}  // namespace

void CInputSourceTable::FillRowsVariant0() { CopyRows(bRowsVariant0, kVariant0); }
void CInputSourceTable::FillRowsVariant1() { CopyRows(bRowsVariant1, kVariant1); }
void CInputSourceTable::FillRowsVariant2() { CopyRows(bRowsVariant2, kVariant2); }

void CInputSourceTable::Init() {
  nCurrent = kSourceOff;
  FillRowsVariant0();
  FillRowsVariant1();
  FillRowsVariant2();
  // Copied from the member table just filled, so the three Fill calls must run first.
  std::copy(std::begin(bRowsVariant0[0]), std::end(bRowsVariant0[0]), bEnable);
}

void CInputSourceTable::CopyRowVariant0(int nInput, bool (&dest)[kSources]) const {
  CopyRow(bRowsVariant0, nInput, dest);
}
void CInputSourceTable::CopyRowVariant1(int nInput, bool (&dest)[kSources]) const {
  CopyRow(bRowsVariant1, nInput, dest);
}
void CInputSourceTable::CopyRowVariant2(int nInput, bool (&dest)[kSources]) const {
  CopyRow(bRowsVariant2, nInput, dest);
}

bool CInputSourceTable::SelectSource(int k) {
  // Reselecting the current source returns false, so true always means the source changed.
  if (k < 0 || k >= kSources || k == nCurrent || !bEnable[k]) return false;
  nCurrent = k;
  return true;
}

int CInputSourceTable::SelectSourceRow(int nInput, int nVariant) {
  // A variant other than 0..2 copies nothing and bEnable keeps its old row, but the check below
  // still runs.
  if (nVariant == 0)
    CopyRowVariant0(nInput, bEnable);
  else if (nVariant == 1)
    CopyRowVariant1(nInput, bEnable);
  else if (nVariant == 2)
    CopyRowVariant2(nInput, bEnable);
  // A source outside the menu is not one the user may keep.
  if (nCurrent >= 0 && nCurrent < kSources && bEnable[nCurrent]) return 1;
  // Set without looking at bEnable[kSourceOff]: OFF is the fallback whatever the row offers.
  nCurrent = kSourceOff;
  return 0;
}
