// The CSV export's cells: quoted where RFC 4180 needs it, and led by an apostrophe wherever a
// spreadsheet would otherwise run them as a formula.
#include <gtest/gtest.h>

#include <string>

#include "server/CsvText.h"

namespace {

TEST(CsvText, CellsASpreadsheetWouldRunAreLedByAnApostrophe) {
  const struct {
    const char* name;
    std::string cell;
    std::string written;
  } cases[]{
      {"plain", "g0", "g0"},
      {"a comma is quoted", "a,b", "\"a,b\""},
      {"a quote is doubled", "say \"hi\"", "\"say \"\"hi\"\"\""},
      {"equals", "=1+1", "'=1+1"},
      {"plus", "+1+1", "'+1+1"},
      {"minus before a formula", "-1+1", "'-1+1"},
      {"a negative number is data", "-1500", "-1500"},
      {"a lone minus", "-", "'-"},
      {"at", "@SUM(A1)", "'@SUM(A1)"},
      {"a tab first", "\t=1+1", "'\t=1+1"},
      {"a tab before a number", "\t15", "'\t15"},
      {"a carriage return first, quoted", "\r=1+1", "\"'\r=1+1\""},
      {"a tab inside is data", "a\t=1", "a\t=1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rules::CsvText csv({"h"});
    csv.Row({c.cell});
    EXPECT_EQ(csv.Text(), "h\r\n" + c.written + "\r\n");
  }
}

}  // namespace
