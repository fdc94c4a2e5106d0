/*
 * Answers an operator console's HTTP requests with server-built HTML pages, two static assets and
 * a CSV download. Handle splits the target, lets Route choose the answer and adds the same headers
 * to whatever comes back. Route serves assets and the login page first, then needs a session
 * cookie, then for a POST a matching CSRF token, and only after that reaches the pages. Login and
 * session state live in `accounts`, reviews and their audit trail in `desk`, both over one shared
 * database. Page methods build escaped fragments with the helpers above them and hand these to
 * Page, which fills the layout loaded by Create.
 */
#include "server/ConsoleEndpoints.h"

#include "server/FormText.h"
#include "server/MoneyText.h"
#include "server/SystemClock.h"
#include "server/UtcDay.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace rules {

namespace {

using Fields = std::map<std::string, std::string>;

// A missing field reads the same as an empty one, so callers need no separate check. The result
// refers into `fields` or to the static empty string, so the map must outlive it.
const std::string& Field(const Fields& fields, const std::string& name) {
  static const std::string none;
  const auto found = fields.find(name);
  return found == fields.end() ? none : found->second;
}

// Nothing means the file could not be opened; an empty file gives "". Binary mode keeps the bytes
// as they are on disk.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Finds one cookie in a Cookie header; the first match wins and "" means none. For "a=1; sid=xy"
// and name "sid", the first pass reads "a=1", the second skips "; " and returns "xy".
std::string CookieValue(const std::string& header, const std::string& name) {
  size_t at = 0;
  while (at < header.size()) {
    while (at < header.size() && (header[at] == ' ' || header[at] == ';')) ++at;
    // The last pair has no semicolon after it: find then gives npos, the largest size_t, and min
    // turns that into the end of the header.
    const size_t end = std::min(header.find(';', at), header.size());
    const std::string pair = header.substr(at, end - at);
    // The "=" belongs to the comparison, so that looking for "sid" does not match a cookie called
    // "sid2".
    if (pair.rfind(name + "=", 0) == 0) return pair.substr(name.size() + 1);
    at = end;
  }
  return "";
}

// Milliseconds since the epoch as UTC text, with the fraction dropped: 1700000000123 becomes
// 1700000000 seconds and reads "2023-11-14 22:13:20".
std::string Time(int64_t ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
  return text;
}

constexpr const char* HTML_TYPE = "text/html; charset=utf-8";

// A Set-Cookie value that only this site's own pages send back, never to scripts.
std::string CookieHeader(const std::string& name, const std::string& value, const char* path, int64_t maxAgeMs,
                         bool secure) {
  // Max-Age counts seconds, so the milliseconds are divided by 1000; an age of 0 makes the browser
  // drop the cookie. Secure is added only for a secure request, since a browser would not send
  // such a cookie back over plain HTTP.
  return name + "=" + value + "; Path=" + path + "; Max-Age=" + std::to_string(maxAgeMs / 1000) +
         "; HttpOnly; SameSite=Strict" + (secure ? "; Secure" : "");
}

// Stored or submitted text has to pass through here before it joins markup, attribute values
// included, or a player's own text could become part of the page.
std::string H(std::string_view text) { return FormText::Html(text); }

// Status 303 makes the browser fetch `to` with GET even after a POST, so reloading the page that
// follows does not send the form again. `note` travels beside the answer and is not put in its
// body.
HttpResponse Redirect(const std::string& to, std::string note = "") {
  HttpResponse answer;
  answer.status = 303;
  answer.contentType = HTML_TYPE;
  answer.headers.emplace_back("Location", to);
  answer.note = std::move(note);
  return answer;
}

// The values are given by position, so their order must stay that of ReviewFilter's members. Queue
// and Export both build their filter here, which keeps the exported rows in line with the filter
// on screen.
ReviewFilter FilterOf(const Fields& query) {
  return {Field(query, "state"), Field(query, "from"), Field(query, "to"),
          Field(query, "player"), Field(query, "address"), Field(query, "offer")};
}

// The filter as a query string for links that keep it ("state=pending&address=…").
std::string FilterQuery(const ReviewFilter& filter) {
  std::string query;
  // The names must be the ones FilterOf reads, or a link built from this string would lose that
  // part of the filter.
  const std::pair<const char*, const std::string*> fields[]{{"state", &filter.state}, {"from", &filter.fromDay},
                                                            {"to", &filter.toDay},     {"player", &filter.player},
                                                            {"address", &filter.address}, {"offer", &filter.offer}};
  for (const auto& [name, value] : fields) {
    // Empty fields are left out and "&" goes only between pairs, so an empty filter gives "" and
    // callers can tell whether a "?" is needed.
    if (!value->empty()) query += (query.empty() ? "" : "&") + std::string(name) + "=" + FormText::Encode(*value);
  }
  return query;
}

// Each form that posts within a session needs this field: Route refuses a POST whose `csrf`
// differs from the session's.
std::string CsrfField(const OperatorSession& session) {
  return "<input type=\"hidden\" name=\"csrf\" value=\"" + H(session.csrf) + "\">";
}

// The state serves twice, as the visible text and as the end of a CSS class name, so a new state
// also needs its own style rule to be coloured.
std::string StateBadge(const std::string& state) {
  return "<span class=\"state state-" + H(state) + "\">" + H(state) + "</span>";
}

// No flags give "" and not an empty list, so the table cell stays blank.
std::string FlagList(const std::vector<std::string>& flags) {
  if (flags.empty()) return "";
  std::string list = "<ul class=\"flags\">";
  for (const std::string& flag : flags) list += "<li>" + H(flag) + "</li>";
  return list + "</ul>";
}

// Ids begin with their arrival time, so their tail is what tells two apart at a glance.
std::string ShortId(const std::string& id) { return id.size() > 12 ? "…" + id.substr(id.size() - 12) : id; }

// The address carries the whole id and only the visible text is shortened, so two ids with the
// same tail still lead to different reviews.
std::string ReviewLink(const std::string& id) {
  return "<a href=\"/review?id=" + FormText::Encode(id) + "\" class=\"id\">" + H(ShortId(id)) + "</a>";
}

// The cells must keep the order of REVIEW_HEADINGS. `withFlags` adds a ninth cell, for which the
// caller has to add the heading itself, as Queue does.
std::string ReviewRows(const std::vector<ReviewRecord>& records, bool withFlags) {
  std::string rows;
  for (const ReviewRecord& r : records) {
    rows += std::string("<tr") + (r.flags.empty() ? "" : " class=\"flagged\"") + "><td>" + ReviewLink(r.reviewId) + "</td><td>" +
            H(Time(r.receivedMs)) + "</td><td>" + StateBadge(r.state) + "</td><td>" + H(r.puid) + "</td><td>" +
            H(r.email) + "</td><td>" + H(r.itemName) + "</td><td class=\"money\">" + MoneyText::Dollars(r.itemValue) +
            "</td><td class=\"money\">" + MoneyText::Dollars(r.amount) + "</td>";
    if (withFlags) rows += "<td>" + FlagList(r.flags) + "</td>";
    rows += "</tr>";
  }
  return rows;
}

// Eight headings for the eight cells ReviewRows writes in every row; change the two together.
constexpr const char* REVIEW_HEADINGS =
    "<th scope=\"col\">Review</th><th scope=\"col\">Received (UTC)</th><th scope=\"col\">State</th>"
    "<th scope=\"col\">Player</th><th scope=\"col\">Address</th><th scope=\"col\">Offer</th>"
    "<th scope=\"col\">Value</th><th scope=\"col\">Balance</th>";

}  // namespace

// Reads all files up front, so a missing one shows at start and not in the middle of a request. On
// failure the result is null and `error` names the file. An empty `clock` is replaced by the
// system's.
std::unique_ptr<ConsoleEndpoints> ConsoleEndpoints::Create(std::shared_ptr<ReviewDatabase> database,
                                                           std::map<std::string, int64_t> dailyGiftCents,
                                                           const std::string& assetsDir, Clock clock,
                                                           std::string& error) {
  std::unique_ptr<ConsoleEndpoints> console(
      new ConsoleEndpoints(std::move(database), std::move(dailyGiftCents), clock ? clock : Clock(SystemMs)));
  const std::pair<const char*, const char*> files[]{{"console.css", "text/css; charset=utf-8"},
                                                    {"console.js", "text/javascript; charset=utf-8"}};
  for (const auto& [name, type] : files) {
    auto text = ReadFile(assetsDir + "/" + name);
    if (!text) {
      error = "cannot read " + assetsDir + "/" + name;
      return nullptr;
    }
    // The key is the full request path. Route only looks paths up in this map, so a request never
    // turns into a file name, and a file changed on disk shows only after another Create.
    console->assets["/assets/" + std::string(name)] = {type, std::move(*text)};
  }
  auto layout = ReadFile(assetsDir + "/layout.html");
  // Page skips a slot it cannot find, so a layout without {{content}} would give pages with
  // nothing in them; it is refused here instead.
  if (!layout || layout->find("{{content}}") == std::string::npos) {
    error = "cannot read " + assetsDir + "/layout.html with its {{content}}";
    return nullptr;
  }
  console->layout = std::move(*layout);
  return console;
}

// `database` is handed on without a move, because both `desk` and `accounts` need it.
ConsoleEndpoints::ConsoleEndpoints(std::shared_ptr<ReviewDatabase> database, std::map<std::string, int64_t> dailyGiftCents,
                                   Clock clock)
    : desk(database, std::move(dailyGiftCents)), accounts(database), clock(std::move(clock)) {}

HttpResponse ConsoleEndpoints::Handle(const ConsoleRequest& request) {
  const size_t question = request.target.find('?');
  // Without a "?" `question` is npos, and substr then takes the whole target as the path.
  const std::string path = request.target.substr(0, question);
  const Fields query = question == std::string::npos ? Fields{} : FormText::Parse(request.target.substr(question + 1));
  HttpResponse answer;
  // An exception from any page becomes a 500 page. Its text goes into `note` only, so the operator
  // sees a general message and no internals.
  try {
    answer = Route(request, path, query);
  } catch (const std::exception& e) {
    answer = Page("Error", "<p class=\"problem\">The store did not answer. Try again in a moment.</p>", nullptr, 500);
    answer.note = std::string("console error: ") + e.what();
  }
  // Pages hold payout data: never cached, never framed, no scripts but our own.
  answer.headers.emplace_back("Cache-Control", "no-store");
  // These headers are added after the catch, so they also reach error pages, redirects and assets.
  // This one makes the browser keep to the declared content type.
  answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
  answer.headers.emplace_back("X-Frame-Options", "DENY");
  answer.headers.emplace_back("Referrer-Policy", "no-referrer");
  // Inline styles and scripts are blocked by this policy, which is why pages use classes,
  // `data-key` attributes and SVG sizes and leave the rest to the two asset files.
  answer.headers.emplace_back("Content-Security-Policy",
                              "default-src 'none'; style-src 'self'; script-src 'self'; img-src 'self'; "
                              "form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
  return answer;
}

// The order of the checks matters: each step relies on the ones before it, and the page methods
// take for granted that the session has been checked.
HttpResponse ConsoleEndpoints::Route(const ConsoleRequest& request, const std::string& path, const Fields& query) {
  if (request.method == "GET" || request.method == "HEAD") {
    // Assets come before the session check because the login page needs them too.
    if (const auto asset = assets.find(path); asset != assets.end()) {
      HttpResponse answer;
      answer.contentType = asset->second.first;
      answer.body = asset->second.second;
      return answer;
    }
  }
  // This must also precede the session check, or the redirect to /login would lead back to itself.
  // Any method but POST shows the form.
  if (path == "/login") {
    if (request.method == "POST") return Login(request);
    return Page("Log in",
                "<form method=\"post\" action=\"/login\" class=\"login\"><h1>Pipmerge reviews</h1>"
                "<label>Name <input name=\"name\" autocomplete=\"username\" required autofocus></label>"
                "<label>Password <input name=\"password\" type=\"password\" autocomplete=\"current-password\" required>"
                "</label><button type=\"submit\">Log in</button></form>",
                nullptr);
  }
  const std::string token = CookieValue(request.cookie, COOKIE);
  const auto session = accounts.Session(token, clock());
  if (!session) {
    // A reader is simply sent to the login page. A POST gets a 401 page instead, since a redirect
    // would drop the submitted form without saying so.
    if (request.method == "GET" || request.method == "HEAD") return Redirect("/login");
    HttpResponse refused = Page("Log in", "<p class=\"problem\">Your session has ended. <a href=\"/login\">Log in</a></p>",
                                 nullptr, 401);
    refused.note = "no session";
    return refused;
  }
  if (request.method == "POST") {
    const Fields form = FormText::Parse(request.body);
    const std::string& csrf = Field(form, "csrf");
    // CRYPTO_memcmp needs equal lengths, so the sizes are compared first. Its running time does
    // not depend on where the bytes differ, so it gives no hint of how much of a guess was right.
    if (csrf.size() != session->csrf.size() || CRYPTO_memcmp(csrf.data(), session->csrf.data(), csrf.size()) != 0) {
      HttpResponse refused =
          Page("Refused", "<p class=\"problem\">This form is stale or did not come from the console. Reload and try again.</p>",
               &*session, 403);
      refused.note = "no CSRF token for " + session->operatorName;
      return refused;
    }
    // Logging out comes after the token check, so another site's form cannot end an operator's
    // session.
    if (path == "/logout") {
      accounts.Logout(token);
      HttpResponse answer = Redirect("/login", "logout " + session->operatorName);
      // Name and path must equal those Login sets; a browser treats a cookie with another path as
      // a different one and would keep the old.
      answer.headers.emplace_back("Set-Cookie", CookieHeader(COOKIE, "", "/", 0, request.secure));
      return answer;
    }
    if (path == "/review/change") return Change(form, *session);
  } else if (request.method == "GET" || request.method == "HEAD") {
    if (path == "/") return Queue(query, *session);
    if (path == "/review") return Review(Field(query, "id"), *session);
    if (path == "/audit") return Audit(*session);
    if (path == "/totals") return Totals(*session);
    if (path == "/export.csv") return Export(query);
  }
  // Unknown paths end here, and so do known ones asked for with the wrong method, such as a GET of
  // /review/change.
  return Page("Not found", "<p class=\"problem\">There is no such page.</p>", &*session, 404);
}

HttpResponse ConsoleEndpoints::Login(const ConsoleRequest& request) {
  const Fields form = FormText::Parse(request.body);
  const std::string& name = Field(form, "name");
  // The name becomes part of a cookie's name and of the log note, so an unusable one is kept out
  // of both. It still goes to accounts.Login, which decides the result.
  const bool usable = OperatorAccounts::IsUsableName(name);
  // The device cookie goes only to the login page, and only the one of the name being logged in.
  const std::string device = usable ? CookieValue(request.cookie, OperatorAccounts::DeviceCookieName(name)) : "";
  OperatorSession session;
  const auto result = accounts.Login(name, Field(form, "password"), clock(), session, device);
  const std::string shown = usable ? name : "(unusable name)";
  if (result == OperatorAccounts::LoginResult::Ok) {
    HttpResponse answer = Redirect("/", "login " + shown);
    // The session cookie goes with requests to the whole console, while the device cookie below is
    // limited to /login. The two lifetimes are separate, and Logout clears only the session
    // cookie.
    answer.headers.emplace_back("Set-Cookie", CookieHeader(COOKIE, session.token, "/", OperatorAccounts::SESSION_MS, request.secure));
    answer.headers.emplace_back("Set-Cookie", CookieHeader(OperatorAccounts::DeviceCookieName(name), session.device, "/login",
                                                           OperatorAccounts::DEVICE_MS, request.secure));
    return answer;
  }
  const bool locked = result == OperatorAccounts::LoginResult::Locked;
  // A wrong name and a wrong password share one message, so the answer does not tell which names
  // exist.
  const std::string problem = locked ? "Five failed logins: locked for 15 minutes. A browser that has logged in as this "
                                       "name before is not held by this lock."
                              : result == OperatorAccounts::LoginResult::Wrong ? "Wrong name or password."
                                                                               : "The store did not answer. Try again.";
  // The form comes back with the name filled in and the focus on the password. Status is 429 when
  // locked, 401 when wrong and 500 for the remaining results.
  HttpResponse answer =
      Page("Log in",
           "<form method=\"post\" action=\"/login\" class=\"login\"><h1>Pipmerge reviews</h1><p class=\"problem\" "
           "role=\"alert\">" + problem + "</p><label>Name <input name=\"name\" autocomplete=\"username\" required value=\"" +
               H(name) + "\"></label><label>Password <input name=\"password\" type=\"password\" "
               "autocomplete=\"current-password\" required autofocus></label><button type=\"submit\">Log in</button></form>",
           nullptr, locked ? 429 : result == OperatorAccounts::LoginResult::Wrong ? 401 : 500);
  answer.note = (locked ? "login locked " : "login failed ") + shown;
  return answer;
}

// `title` is escaped here but `content` is inserted as it is, so callers must escape what they put
// in it. A null `session` leaves out the navigation, as on the login and error pages.
HttpResponse ConsoleEndpoints::Page(const std::string& title, const std::string& content, const OperatorSession* session,
                                     int status) {
  std::string nav;
  if (session) {
    nav = "<nav aria-label=\"Console\"><a href=\"/\">Queue</a> <a href=\"/totals\">Totals</a> <a href=\"/audit\">Audit</a>"
          "<form method=\"post\" action=\"/logout\" class=\"logout\">" + CsrfField(*session) +
          "<span>" + H(session->operatorName) + "</span> <button type=\"submit\">Log out</button></form></nav>";
  }
  // A copy, because the layout is the template for later pages too.
  std::string page = layout;
  // Content is filled in last, so text in a review that happens to look like a slot is never
  // replaced. Only the first occurrence of each slot is filled.
  const std::pair<std::string, std::string> slots[]{{"{{title}}", H(title)}, {"{{nav}}", nav}, {"{{content}}", content}};
  for (const auto& [slot, text] : slots) {
    if (const size_t at = page.find(slot); at != std::string::npos) page.replace(at, slot.size(), text);
  }
  HttpResponse answer;
  answer.status = status;
  answer.contentType = HTML_TYPE;
  answer.body = std::move(page);
  return answer;
}

HttpResponse ConsoleEndpoints::Queue(const Fields& query, const OperatorSession& session) {
  const ReviewFilter filter = FilterOf(query);
  int64_t page = 0;
  // A missing or non-numeric page leaves 0 in place, and "-3" is raised to 0 on the next line. The
  // address counts pages from 0, the page text from 1.
  std::sscanf(Field(query, "page").c_str(), "%lld", reinterpret_cast<long long*>(&page));
  page = std::max<int64_t>(0, page);
  int64_t total = 0;
  // `records` holds one page of rows, while `total` receives the number that the count and page
  // links below are worked out from.
  const auto records = desk.Queue(filter, page * PAGE_SIZE, PAGE_SIZE, total);
  std::string states = "<option value=\"\">any</option>";
  for (const char* state : ReviewDesk::STATES) {
    // The options have no value attribute, so the browser submits their text; it must be the
    // state's exact name.
    states += std::string("<option") + (filter.state == state ? " selected" : "") + ">" + state + "</option>";
  }
  const auto input = [](const char* name, const char* label, const std::string& value, const char* type = "text") {
    return std::string("<label>") + label + " <input name=\"" + name + "\" type=\"" + type + "\" value=\"" + H(value) +
           "\"></label>";
  };
  // Already encoded for an address. Where it enters an href it still passes through H, because its
  // "&" has to be escaped in HTML as well.
  const std::string kept = FilterQuery(filter);
  std::string content =
      "<h1>Reviews</h1><form method=\"get\" action=\"/\" class=\"filters\" role=\"search\">"
      "<label>State <select name=\"state\">" + states + "</select></label>" + input("from", "From", filter.fromDay, "date") +
      input("to", "To", filter.toDay, "date") + input("player", "Player", filter.player) +
      input("address", "Address", filter.address) + input("offer", "Offer", filter.offer) +
      "<button type=\"submit\">Filter</button> <a href=\"/\">Clear</a> <a href=\"/export.csv" + (kept.empty() ? "" : "?" + H(kept)) +
      "\" download>Export CSV</a></form>";
  content += "<p class=\"count\">" + std::to_string(total) + (total == 1 ? " review" : " reviews") + "</p>";
  content += std::string("<table class=\"queue\"><thead><tr>") + REVIEW_HEADINGS +
             "<th scope=\"col\">Flags</th></tr></thead><tbody>" + ReviewRows(records, true) + "</tbody></table>";
  const std::string base = "/?" + (kept.empty() ? "" : kept + "&") + "page=";
  content += "<nav class=\"pages\" aria-label=\"Pages\">";
  if (page > 0) content += "<a href=\"" + H(base + std::to_string(page - 1)) + "\" rel=\"prev\">Newer</a> ";
  // Rounds up: with 50 to a page, 101 reviews give (101 + 49) / 50 = 3 pages. An empty result
  // still reads "page 1 of 1".
  content += "<span>page " + std::to_string(page + 1) + " of " + std::to_string(std::max<int64_t>(1, (total + PAGE_SIZE - 1) / PAGE_SIZE)) + "</span>";
  // Offered only when rows remain beyond this page: with 50 to a page and 100 reviews, the second
  // page has 2 * 50 = 100, not below the total, so no link follows.
  if ((page + 1) * PAGE_SIZE < total) content += " <a href=\"" + H(base + std::to_string(page + 1)) + "\" rel=\"next\">Older</a>";
  content += "</nav>";
  return Page("Reviews", content, &session);
}

// Shows one review with its forms, trail and related reviews. Change also calls it, with the
// reason a change was refused as `problem`, which then appears at the top.
HttpResponse ConsoleEndpoints::Review(const std::string& id, const OperatorSession& session, const std::string& problem) {
  const auto review = desk.Find(id);
  if (!review) return Page("Not found", "<p class=\"problem\">There is no review with that id.</p>", &session, 404);
  const ReviewRecord& r = *review;
  std::string content = "<h1>Review " + H(r.reviewId) + "</h1>";
  if (!problem.empty()) content += "<p class=\"problem\" role=\"alert\">" + H(problem) + "</p>";
  content += "<dl class=\"review\"><dt>State</dt><dd>" + StateBadge(r.state) + "</dd><dt>Received</dt><dd>" +
             H(Time(r.receivedMs)) + " UTC</dd><dt>Player</dt><dd><a href=\"/?player=" + FormText::Encode(r.puid) + "\">" +
             H(r.puid) + "</a></dd><dt>Address</dt><dd><a href=\"/?address=" + FormText::Encode(r.email) + "\">" +
             H(r.email) + "</a></dd><dt>Offer</dt><dd>" + H(r.itemName) + " (" + H(r.currency) + ")</dd><dt>Value</dt><dd>" +
             MoneyText::Dollars(r.itemValue) + "</dd><dt>Reported balance</dt><dd>" + MoneyText::Dollars(r.amount) + "</dd>";
  if (!r.payoutRef.empty()) content += "<dt>Payout reference</dt><dd>" + H(r.payoutRef) + "</dd>";
  if (!r.refusalReason.empty()) content += "<dt>Refusal reason</dt><dd>" + H(r.refusalReason) + "</dd>";
  content += "</dl>";
  content += r.flags.empty() ? "<p>No flags.</p>" : "<h2>Flags</h2>" + FlagList(r.flags);
  // Builds one form that moves the review to state `to`. The hidden `from` holds the state shown
  // when the page was made, so the desk learns what the operator was looking at. With a
  // `noteLabel` the shortcut key goes on the required input, otherwise on the button.
  const auto action = [&](const char* to, const char* label, const char* noteLabel, const char* key) {
    std::string form = "<form method=\"post\" action=\"/review/change\" class=\"action\">" + CsrfField(session) +
                       "<input type=\"hidden\" name=\"id\" value=\"" + H(r.reviewId) + "\"><input type=\"hidden\" "
                       "name=\"from\" value=\"" + H(r.state) + "\"><input type=\"hidden\" name=\"to\" value=\"" + to + "\">";
    if (noteLabel) form += std::string("<label>") + noteLabel + " <input name=\"note\" required data-key=\"" + key + "\"></label>";
    return form + "<button type=\"submit\"" + (noteLabel ? "" : std::string(" data-key=\"") + key + "\"") + ">" + label +
           "</button></form>";
  };
  // The forms follow the state: pending can be approved or refused, approved can be marked paid,
  // and other states offer nothing. They only shape the page; the posted change is decided by
  // desk.Change.
  if (r.state == "pending") content += action("approved", "Approve", nullptr, "a") + action("refused", "Refuse", "Reason", "r");
  if (r.state == "approved") content += action("paid", "Mark paid", "Payout reference", "p");
  std::string trail;
  for (const AuditEntry& e : desk.Audit(r.reviewId)) {
    trail += "<tr><td>" + H(Time(e.atMs)) + "</td><td>" + H(e.operatorName) + "</td><td>" + StateBadge(e.from) + "</td><td>" +
             StateBadge(e.to) + "</td><td>" + H(e.reason) + "</td></tr>";
  }
  content += "<h2>Audit</h2><table class=\"audit\"><thead><tr><th scope=\"col\">When (UTC)</th><th scope=\"col\">Operator</th>"
             "<th scope=\"col\">From</th><th scope=\"col\">To</th><th scope=\"col\">Reason or reference</th></tr></thead>"
             "<tbody>" + trail + "</tbody></table>";
  content += std::string("<h2>The player's other reviews</h2><table><thead><tr>") + REVIEW_HEADINGS + "</tr></thead><tbody>";
  std::vector<ReviewRecord> others = desk.PlayerReviews(r.puid);
  // The player's list can contain the review on display, which is dropped so that only the others
  // remain.
  std::erase_if(others, [&](const ReviewRecord& o) { return o.reviewId == r.reviewId; });
  content += ReviewRows(others, false) + "</tbody></table>";
  content += "<h2>Players using this address</h2><ul class=\"players\">";
  for (const std::string& player : desk.AddressPlayers(r.email)) {
    content += "<li><a href=\"/?player=" + FormText::Encode(player) + "\">" + H(player) + "</a></li>";
  }
  content += "</ul>";
  // Status 409 tells that the page is the answer to a refused change and not a plain view.
  HttpResponse answer = Page("Review", content, &session, problem.empty() ? 200 : 409);
  return answer;
}

HttpResponse ConsoleEndpoints::Change(const Fields& form, const OperatorSession& session) {
  const std::string& id = Field(form, "id");
  std::string error;
  // The operator's name comes from the session, never from the form, so the audit trail cannot be
  // given another name by editing a field.
  if (!desk.Change(id, Field(form, "from"), Field(form, "to"), session.operatorName, Field(form, "note"), clock(), error)) {
    // Review reads the record again, so the operator sees its present state and the forms that fit
    // it. If the id is unknown the answer is the 404 page, without `error`, which then stands only
    // in the note.
    HttpResponse answer = Review(id, session, error);
    answer.note = "change refused: " + error;
    return answer;
  }
  return Redirect("/review?id=" + FormText::Encode(id),
                  session.operatorName + " moved " + id + " from " + Field(form, "from") + " to " + Field(form, "to"));
}

HttpResponse ConsoleEndpoints::Audit(const OperatorSession& session) {
  std::string rows;
  // An empty id asks for the entries of all reviews, where Review passes one id. Each row
  // therefore links to its review.
  for (const AuditEntry& e : desk.Audit("")) {
    rows += "<tr><td>" + H(Time(e.atMs)) + "</td><td>" + ReviewLink(e.reviewId) + "</td><td>" + H(e.operatorName) + "</td><td>" + StateBadge(e.from) +
            "</td><td>" + StateBadge(e.to) + "</td><td>" + H(e.reason) + "</td></tr>";
  }
  return Page("Audit",
              "<h1>Audit</h1><p>Every change of state, newest first; nothing here can be edited.</p><table class=\"audit\">"
              "<thead><tr><th scope=\"col\">When (UTC)</th><th scope=\"col\">Review</th><th scope=\"col\">Operator</th>"
              "<th scope=\"col\">From</th><th scope=\"col\">To</th><th scope=\"col\">Reason or reference</th></tr></thead>"
              "<tbody>" + rows + "</tbody></table>",
              &session);
}

HttpResponse ConsoleEndpoints::Totals(const OperatorSession& session) {
  constexpr int64_t DAYS = 30;
  // Today counts as one of the 30 days, so the start lies 29 days back: on 30 June it is 1 June.
  const auto totals = desk.Totals(UtcDay::Of(clock() - (DAYS - 1) * 24LL * 60 * 60 * 1000));
  std::map<std::string, std::map<std::string, DayTotal>> byDay;
  std::map<std::string, int64_t> dayCents;
  for (const DayTotal& t : totals) {
    // Expects one entry for each day and state. A second one would replace the first here but
    // still add to the day's sum, and bar and scale would no longer agree.
    byDay[t.day][t.state] = t;
    dayCents[t.day] += t.cents;
  }
  // Starting at 1 keeps the division below from dividing by zero when no day has any value.
  int64_t most = 1;
  for (const auto& [day, cents] : dayCents) most = std::max(most, cents);
  // One bar a day, one segment a state; drawn in SVG, whose sizes are attributes, so the page
  // needs no inline style.
  constexpr int64_t LABEL = 110, WIDTH = 600, ROW = 22;
  std::string chart = "<svg class=\"chart\" role=\"img\" aria-label=\"Reviewed value per day and state\" viewBox=\"0 0 " +
                      std::to_string(LABEL + WIDTH + 10) + " " + std::to_string(ROW * std::max<size_t>(1, byDay.size())) + "\">";
  std::string table;
  int64_t y = 0;
  // Only days with at least one entry get a bar; the map yields them in the order of their text.
  for (const auto& [day, states] : byDay) {
    chart += "<text x=\"0\" y=\"" + std::to_string(y + 15) + "\">" + H(day) + "</text>";
    int64_t x = LABEL;
    for (const char* state : ReviewDesk::STATES) {
      const auto found = states.find(state);
      const int64_t cents = found == states.end() ? 0 : found->second.cents;
      const int64_t count = found == states.end() ? 0 : found->second.reviews;
      // Scaled so that the largest day fills the width. If that day has 5000 cents, 2000 of them
      // give 2000 * 600 / 5000 = 240 units and the other 3000 give 360. Rounding down means a bar
      // never runs past WIDTH.
      const int64_t width = cents * WIDTH / most;
      // A share too small for one unit draws nothing, but its table row below still shows the
      // amount.
      if (width > 0) {
        chart += "<rect class=\"state-" + std::string(state) + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y + 3) +
                 "\" width=\"" + std::to_string(width) + "\" height=\"16\"><title>" + day + " " + state + ": " +
                 MoneyText::Dollars(cents) + "</title></rect>";
      }
      // The next state's segment starts where this one ends, which stacks them into one bar.
      x += width;
      table += "<tr><td>" + H(day) + "</td><td>" + StateBadge(state) + "</td><td>" + std::to_string(count) +
               "</td><td class=\"money\">" + MoneyText::Dollars(cents) + "</td></tr>";
    }
    y += ROW;
  }
  chart += "</svg>";
  std::string legend = "<p class=\"legend\">";
  // Uses the same `state-` classes and the same order as the segments, so the key matches the
  // bars.
  for (const char* state : ReviewDesk::STATES) legend += std::string("<span class=\"key state-") + state + "\"></span>" + state + " ";
  legend += "</p>";
  return Page("Totals",
              "<h1>Totals of the last " + std::to_string(DAYS) + " days</h1>" + legend + chart +
                  "<table class=\"totals\"><thead><tr><th scope=\"col\">Day (UTC)</th><th scope=\"col\">State</th>"
                  "<th scope=\"col\">Reviews</th><th scope=\"col\">Value</th></tr></thead><tbody>" + table + "</tbody></table>",
              &session);
}

// Takes the filter from the query but no page, so the file is not cut to the page on screen. The
// Content-Disposition header makes the browser save it under the given name.
HttpResponse ConsoleEndpoints::Export(const Fields& query) {
  HttpResponse answer;
  answer.contentType = "text/csv; charset=utf-8";
  answer.body = desk.ExportCsv(FilterOf(query));
  answer.headers.emplace_back("Content-Disposition", "attachment; filename=\"reviews.csv\"");
  return answer;
}

}  // namespace rules
