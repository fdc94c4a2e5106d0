#pragma once
// The rule server's configuration document, parsed: the result code, the version and one
// rule set per currency. A document is taken whole or not at all.
#include <map>
#include <memory>
#include <string>

#include "fx/FxRule.h"
#include "fx/FxTypes.h"

namespace fx {

class FxConfig {
 public:
  FxConfigCode code = FxConfigCode::pass;
  std::string configVersion;
  std::map<std::string, FxRule> rules;  // empty unless the code is pass

  // Nothing when the text is not a readable document.
  static std::shared_ptr<FxConfig> Parse(const std::string& text);
  bool IsOK() const { return code == FxConfigCode::pass; }
  FxRule* GetRule(const std::string& currency);
  std::string ToString() const;
};

}  // namespace fx
