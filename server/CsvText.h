#pragma once
// A CSV document (RFC 4180: commas, CRLF, quotes doubled) built row by row. A cell that a
// spreadsheet would run as a formula (=, +, -, @, a tab or a carriage return first) is led by
// an apostrophe.
#include <string>
#include <vector>

namespace rules {

class CsvText {
 public:
  explicit CsvText(const std::vector<std::string>& header) { Row(header); }
  void Row(const std::vector<std::string>& cells);
  const std::string& Text() const { return text; }

 private:
  std::string text;
};

}  // namespace rules
