/*
 * Finds colour records in the order they were added, and resolves a cell's colours from the cell
 * record, then the column record, then the list's own colour.
 */
#include "controls/core/ListColorTable.h"

namespace lumora::controls {

std::optional<Rgb> ColorRecordList::FindColumn(int column) const {
  for (const Record& r : m_records)
    if (r.column == column) return r.colour;
  return std::nullopt;
}

std::optional<Rgb> ColorRecordList::FindCell(int column, int row) const {
  for (const Record& r : m_records)
    if (r.column == column && r.row == row) return r.colour;
  return std::nullopt;
}

CellColours ListColorTable::Resolve(int row, int column, bool selected, Rgb listBk,
                                    Rgb highlight) const {
  CellColours c;
  c.background =
      selected
          ? highlight
          : cellBk.FindCell(column, row).value_or(columnBk.FindColumn(column).value_or(listBk));
  c.text = cellText.FindCell(column, row).value_or(columnText.FindColumn(column).value_or(text));
  return c;
}

}  // namespace lumora::controls
