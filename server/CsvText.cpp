#include "server/CsvText.h"

namespace rules {

namespace {

bool LooksLikeFormula(const std::string& cell) {
  if (cell.empty()) return false;
  // Spreadsheets skip a leading tab or carriage return and read what follows as the cell.
  if (cell[0] == '\t' || cell[0] == '\r') return true;
  if (std::string("=+-@").find(cell[0]) == std::string::npos) return false;
  // A plain number (a negative balance) is data, not a formula.
  return cell.find_first_not_of("0123456789", 1) != std::string::npos || cell.size() == 1;
}

}  // namespace

void CsvText::Row(const std::vector<std::string>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) text += ',';
    const std::string cell = LooksLikeFormula(cells[i]) ? "'" + cells[i] : cells[i];
    if (cell.find_first_of(",\"\r\n") == std::string::npos) {
      text += cell;
      continue;
    }
    text += '"';
    for (const char c : cell) {
      if (c == '"') text += '"';
      text += c;
    }
    text += '"';
  }
  text += "\r\n";
}

}  // namespace rules
