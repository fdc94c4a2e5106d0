#pragma once
// application/x-www-form-urlencoded text (forms and query strings) and HTML text escaping.
#include <map>
#include <string>
#include <string_view>

namespace rules {

class FormText {
 public:
  // name → value, '+' and %XX decoded; a name given twice keeps its first value.
  static std::map<std::string, std::string> Parse(std::string_view text);
  static std::string Encode(std::string_view text);
  static std::string Html(std::string_view text);  // &, <, >, " and ' as entities
};

}  // namespace rules
