#pragma once
// The operators' console, apart from HTTP itself: a request in, an HttpResponse out, so that any
// listener can serve it. Pages are plain HTML from the layout in server/console/ with its CSS
// and a little JavaScript; every state change is a form POST that carries the session's CSRF
// token.
//
//   GET  /login, POST /login, POST /logout
//   GET  /                 the queue (filters: state, from, to, player, address, offer; page)
//   GET  /review?id=…      one review; POST /review/change moves it on
//   GET  /audit, GET /totals, GET /export.csv (the queue's filters)
//   GET  /assets/console.css, /assets/console.js
#include "server/HttpMessage.h"
#include "server/OperatorAccounts.h"
#include "server/ReviewDesk.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace rules {

struct ConsoleRequest {
  std::string method;  // "GET", "POST", …
  std::string target;  // path and query, as on the request line
  std::string body;    // a POST's form, application/x-www-form-urlencoded
  std::string cookie;  // the Cookie header, "" when none
  bool secure = false;  // reached over TLS (the proxy in front says so)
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

  HttpResponse Handle(const ConsoleRequest& request);

 private:
  ConsoleEndpoints(std::shared_ptr<ReviewDatabase> database, std::map<std::string, int64_t> dailyGiftCents, Clock clock);

  HttpResponse Route(const ConsoleRequest& request, const std::string& path, const std::map<std::string, std::string>& query);
  HttpResponse Login(const ConsoleRequest& request);
  HttpResponse Page(const std::string& title, const std::string& content, const OperatorSession* session, int status = 200);
  HttpResponse Queue(const std::map<std::string, std::string>& query, const OperatorSession& session);
  HttpResponse Review(const std::string& id, const OperatorSession& session, const std::string& problem = "");
  HttpResponse Change(const std::map<std::string, std::string>& form, const OperatorSession& session);
  HttpResponse Audit(const OperatorSession& session);
  HttpResponse Totals(const OperatorSession& session);
  HttpResponse Export(const std::map<std::string, std::string>& query);

  ReviewDesk desk;
  OperatorAccounts accounts;
  Clock clock;
  std::string layout;
  std::map<std::string, std::pair<std::string, std::string>> assets;  // path → content type, text
};

}  // namespace rules
