#pragma once
// The operators' console, apart from HTTP itself: a request in, an answer out, so that any
// listener can serve it. Pages are plain HTML from the layout in server/console/ with its CSS
// and a little JavaScript; every state change is a form POST that carries the session's CSRF
// token.
//
//   GET  /login, POST /login, POST /logout
//   GET  /                 the queue (filters: state, from, to, player, address, offer; page)
//   GET  /review?id=…      one review; POST /review/change moves it on
//   GET  /audit, GET /totals, GET /export.csv (the queue's filters)
//   GET  /assets/console.css, /assets/console.js
#include "server/OperatorAccounts.h"
#include "server/ReviewDesk.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rules {

struct ConsoleRequest {
  std::string method;  // "GET", "POST", …
  std::string target;  // path and query, as on the request line
  std::string body;    // a POST's form, application/x-www-form-urlencoded
  std::string cookie;  // the Cookie header, "" when none
  bool secure = false;  // reached over TLS (the proxy in front says so)
};

struct ConsoleAnswer {
  int status = 200;
  std::string contentType = "text/html; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // beside Content-Type
  std::string note;  // for the log line: what happened, never a secret
};

class ConsoleEndpoints {
 public:
  using Clock = std::function<int64_t()>;
  static constexpr const char* COOKIE = "pipmerge_console";
  static constexpr int64_t PAGE_SIZE = 50;

  // `assetsDir` holds layout.html, console.css and console.js. Nothing, with `error`, when
  // one of them cannot be read.
  static std::unique_ptr<ConsoleEndpoints> Create(std::shared_ptr<ReviewDatabase> database,
                                                  std::map<std::string, int64_t> dailyGiftCents,
                                                  const std::string& assetsDir, Clock clock, std::string& error);

  ConsoleAnswer Handle(const ConsoleRequest& request);

 private:
  ConsoleEndpoints(std::shared_ptr<ReviewDatabase> database, std::map<std::string, int64_t> dailyGiftCents, Clock clock);

  ConsoleAnswer Route(const ConsoleRequest& request, const std::string& path, const std::map<std::string, std::string>& query);
  ConsoleAnswer Login(const ConsoleRequest& request);
  ConsoleAnswer Page(const std::string& title, const std::string& content, const OperatorSession* session, int status = 200);
  ConsoleAnswer Queue(const std::map<std::string, std::string>& query, const OperatorSession& session);
  ConsoleAnswer Review(const std::string& id, const OperatorSession& session, const std::string& problem = "");
  ConsoleAnswer Change(const std::map<std::string, std::string>& form, const OperatorSession& session);
  ConsoleAnswer Audit(const OperatorSession& session);
  ConsoleAnswer Totals(const OperatorSession& session);
  ConsoleAnswer Export(const std::map<std::string, std::string>& query);
  std::string SessionCookie(const std::string& token, int64_t maxAgeSeconds, bool secure) const;

  ReviewDesk desk;
  OperatorAccounts accounts;
  Clock clock;
  std::string layout;
  std::map<std::string, std::pair<std::string, std::string>> assets;  // path → content type, text
};

}  // namespace rules
