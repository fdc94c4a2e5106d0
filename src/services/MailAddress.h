#pragma once
// A mail address read after the RFC 5322 address syntax: a bare address ("local@domain") or a
// name and an address in angle brackets ("Jane Doe <jane@example.com>"), with quoted local
// parts, domain literals, comments and folding white space where the grammar allows them.
// Groups are not addresses one can mail a payout to and are refused. ASCII only.
#include <optional>
#include <string>
#include <string_view>

struct MailAddress {
  std::string displayName;  // as written, "" when none
  std::string localPart;    // as written: quotes and escapes kept
  std::string domain;       // as written: brackets kept for a domain literal

  std::string Address() const { return localPart + "@" + domain; }

  static std::optional<MailAddress> Parse(std::string_view text);
};
