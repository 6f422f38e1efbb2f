#pragma once
// The colour records of a coloured report list. Lookups take the first record that matches,
// so a later record for the same column or cell is kept but has no effect.
#include <optional>
#include <vector>

#include "controls/core/ColorMath.h"

namespace lumora::controls {

class ColorRecordList {
 public:
  void Append(int row, int column, Rgb colour) { m_records.push_back({row, column, colour}); }
  void Clear() { m_records.clear(); }
  std::size_t Size() const { return m_records.size(); }
  std::optional<Rgb> FindColumn(int column) const;
  std::optional<Rgb> FindCell(int column, int row) const;

 private:
  struct Record {
    int row;
    int column;
    Rgb colour;
  };
  std::vector<Record> m_records;
};

struct CellColours {
  Rgb background = 0;
  Rgb text = 0;
};

struct ListColorTable {
  ColorRecordList columnBk, cellBk, columnText, cellText;
  Rgb text = MakeRgb(0, 0, 0);

  // A selected row takes the highlight background whatever the records say; text colours follow
  // the records in both cases (a cell record over a column record over the list's colour).
  CellColours Resolve(int row, int column, bool selected, Rgb listBk, Rgb highlight) const;
};

}  // namespace lumora::controls
