/*
 * Accepts connections on the first of several event loops, hands them out to the loops in turn,
 * and answers the requests each one sends in order. A connection moves through reading, handling,
 * writing and perhaps lingering; a read or write in progress holds the shared pointer that keeps
 * it alive, so it ends when its last handler lets go. Handlers run on the loop's thread or, when
 * picked as blocking, on a worker pool whose result is posted back to that loop. A timer per loop
 * compares the connections' deadlines with the clock. Teardown depends on a strict order: loops
 * stopped, workers joined, loops destroyed, log flushed.
 */
#include "server/HttpListener.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/intrusive/list.hpp>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "server/HttpRequestReader.h"
#include "server/RequestLog.h"

namespace rules {

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Size of one read; the limits above which the buffers are given back are multiples of it.
constexpr size_t READ_CHUNK = 8 * 1024;
constexpr auto LINGER = 2s;  // after a refusal that closes: time for the client to read it
constexpr const char* CONTINUE = "HTTP/1.1 100 Continue\r\n\r\n";

// Log text from the request itself: printable ASCII only, so one request stays one line.
std::string Printable(std::string_view text, size_t limit = 120) {
  // An empty field, such as the peer of a client already gone, is logged as "-" rather than
  // vanishing from the line.
  if (text.empty()) return "-";
  std::string out;
  for (const unsigned char c : text) {
    // The limit counts the text before the dots: 130 characters with a limit of 120 come out as
    // 120 plus "...", 123 in all.
    if (out.size() >= limit) {
      out += "...";
      break;
    }
    out.push_back(c >= ' ' && c <= '~' ? static_cast<char>(c) : '?');
  }
  return out;
}

// Whole seconds are told as seconds, anything else in milliseconds: 2000 ms gives "2 s", 1500 ms
// gives "1500 ms".
std::string Seconds(std::chrono::milliseconds span) {
  const auto ms = span.count();
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// What the connections of every loop share; it outlives them all.
struct Shared {
  HttpListenerOptions options;
  HttpListener::Handler handler;
  std::unique_ptr<asio::thread_pool> workers;
  std::unique_ptr<RequestLog> requestLog;
  std::atomic<size_t> open{0};

  // Deadlines are both set and checked by this clock, so a clock passed in the options moves both
  // sides together.
  Clock::time_point Now() const { return options.clock ? options.clock() : Clock::now(); }

  // Builds the answer with the caller's function if there is one. What that function throws is
  // swallowed here, because Call() uses this inside its own catch blocks and the result is needed
  // there.
  HttpResponse Refusal(int status, const std::string& reason) const {
    if (options.refusal) {
      try {
        return options.refusal(status, reason);
      } catch (...) {
        // fall back to the plain answer below
      }
    }
    HttpResponse response;
    response.status = status;
    response.contentType = "text/plain;charset=utf-8";
    response.body = std::to_string(status) + " " + reason + "\n";
    response.note = reason;
    return response;
  }

  HttpResponse Call(const HttpRequest& request) const {
    try {
      return handler(request);
    } catch (const std::exception& e) {
      HttpResponse response = Refusal(500, "internal error");
      // The exception's text goes into the note alone, which reaches the log line but is not part
      // of what Serialize() sends.
      response.note += std::string(": ") + e.what();
      return response;
    } catch (...) {
      return Refusal(500, "internal error");
    }
  }

  bool Blocking(const HttpRequest& request) const {
    try {
      return workers && options.blocking && options.blocking(request);
    } catch (...) {
      // A predicate that throws counts as "not blocking", so the request is handled on the loop's
      // thread.
      return false;
    }
  }

  // `shelf`: the loop the answer went out on.
  void Log(size_t shelf, const std::string& peer, const HttpRequest& request, const HttpResponse& response) const {
    if (!requestLog) return;
    std::string line = Printable(peer);
    line.append(" ").append(Printable(request.method, 16)).append(" ").append(Printable(request.path));
    line.append(" ").append(std::to_string(response.status));
    if (!response.note.empty()) line.append(" ").append(Printable(response.note, 200));
    requestLog->Write(shelf, std::move(line));
  }

  void Warn(const std::string& text) const {
    if (requestLog) requestLog->Warn(text);
  }
};

using AutoUnlink = boost::intrusive::list_base_hook<boost::intrusive::link_mode<boost::intrusive::auto_unlink>>;

// Uses the overload with an error code because the client may have gone already; the address is
// then empty instead of an exception.
std::string PeerOf(const tcp::socket& socket) {
  error_code ec;
  const auto endpoint = socket.remote_endpoint(ec);
  return ec ? std::string() : endpoint.address().to_string();
}

// One client connection: reads requests, answers them in order, keeps the deadlines. Every
// step runs on its loop's thread; the loop's sweep closes it when a deadline has passed.
class Connection : public AutoUnlink, public std::enable_shared_from_this<Connection> {
 public:
  // Depends on the order of the members: the parameter is moved into the member socket, the peer
  // is read from that member, and the reader then takes the peer.
  Connection(Shared& shared, asio::io_context& io, size_t loop, tcp::socket socket)
      : shared(shared),
        io(io),
        loop(loop),
        socket(std::move(socket)),
        peer(PeerOf(this->socket)),
        reader(shared.options.limits, peer) {}
  // Gives back the place that Accept() counted before this object was built.
  ~Connection() { --shared.open; }

  // Separate from the constructor because Read() calls shared_from_this(), which works only once a
  // shared_ptr owns the object.
  void Start() {
    error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    Await(Wait::Header);  // a new connection has the header deadline for its first request
    Read();
  }

  // Acts on a deadline that has passed. A client that has begun a request gets a 408; one that
  // sent nothing, or is in another stage, is just closed. During Handling the deadline is the
  // maximum time, so a slow handler is not cut off here.
  void Sweep(Clock::time_point now) {
    if (now < deadline) return;
    const HttpLimits& limits = shared.options.limits;
    const bool slowHeader = stage == Stage::Reading && wait == Wait::Header && reader.Started();
    const bool slowBody = stage == Stage::Reading && wait == Wait::Body;
    if (slowHeader || slowBody) {
      error_code ignored;
      // The cancelled read still completes later with an error. By then Refuse() has moved the
      // stage on to Writing, and that is how the read's handler knows to leave the connection
      // alone.
      socket.cancel(ignored);  // the pending read gives way to the refusal
      Refuse({408,
              slowHeader ? "headers not complete within " + Seconds(limits.headerDeadline)
                         : "body not complete within " + Seconds(limits.bodyDeadline),
              true});
    } else {
      Close();  // idle, silent, not taking its answer, or done lingering
    }
  }

 private:
  enum class Stage { Reading, Handling, Writing, Lingering, Closed };
  enum class Wait { Idle, Header, Body };       // what the deadline of Stage::Reading stands for
  enum class After { Read, NextRequest, Linger };  // what follows a write

  // Sets one deadline for a whole phase, not for each read. Further bytes do not extend it, so a
  // client sending one byte at a time still runs out of time.
  void Await(Wait what) {
    const HttpLimits& limits = shared.options.limits;
    wait = what;
    deadline = shared.Now() + (what == Wait::Idle     ? limits.idleDeadline
                               : what == Wait::Header ? limits.headerDeadline
                                                      : limits.bodyDeadline);
  }

  std::string_view Unread() const { return std::string_view(inbox).substr(inboxStart); }

  // Keeps the bytes the reader has not used yet, as it needs them again together with what
  // follows. With 8192 bytes of which 8000 are used, 192 stay, the buffer grows to 8384, and a
  // read of 500 bytes leaves 692.
  void Read() {
    stage = Stage::Reading;
    if (inboxStart > 0) {
      inbox.erase(0, inboxStart);
      inboxStart = 0;
    }
    const size_t have = inbox.size();
    inbox.resize(have + READ_CHUNK);
    socket.async_read_some(asio::buffer(inbox.data() + have, READ_CHUNK),
                           [self = shared_from_this(), have](const error_code& ec, size_t n) {
                             // Cuts off the part of the chunk that was not filled; on an error n
                             // is usually 0 and the buffer returns to its old length.
                             self->inbox.resize(have + n);
                             if (self->stage != Stage::Reading) return;  // a deadline's refusal took over
                             if (ec) return self->Close();
                             self->Process();
                           });
  }

  void Process() {
    // The first bytes after a pause end the idle time and start the header deadline.
    if (wait == Wait::Idle && !Unread().empty()) Await(Wait::Header);
    size_t used = 0;
    const auto progress = reader.Feed(Unread(), used);
    // Bytes past the end of this request stay in the inbox; they belong to the next one and wait
    // until this one is answered.
    inboxStart += used;
    switch (progress) {
      case HttpRequestReader::Progress::NeedMore:
        // Changes over once, when the header is complete; doing it on every read would let a slow
        // body renew its own deadline.
        if (reader.HeaderDone() && wait != Wait::Body) Await(Wait::Body);
        // The interim answer goes out before the next read, since the client may be holding the
        // body back until it sees it.
        if (reader.TakeContinue()) {
          outbox = CONTINUE;
          return Send(After::Read);
        }
        return Read();
      case HttpRequestReader::Progress::Request:
        return Dispatch(reader.TakeRequest());
      case HttpRequestReader::Progress::Refused:
        return Refuse(reader.Refused());
    }
  }

  // No read is pending from here until the answer is out, so the connection has one request in
  // hand at a time and answers cannot overtake each other.
  void Dispatch(HttpRequest request) {
    stage = Stage::Handling;
    deadline = Clock::time_point::max();
    // Asked here on the loop's thread; the worker is given the result and never touches the
    // reader.
    const bool keepAlive = reader.KeepAlive();
    if (!shared.Blocking(request)) return Answer(request, shared.Call(request), keepAlive);
    asio::post(*shared.workers, [self = shared_from_this(), request = std::move(request), keepAlive]() mutable {
      HttpResponse response = self->shared.Call(request);
      // Taken before self is moved into the inner lambda, where reading self->io in the same call
      // could find an empty pointer.
      asio::io_context& io = self->io;
      // The connection travels back to its own loop, so it is never released on a worker.
      asio::post(io, [self = std::move(self), request = std::move(request), response = std::move(response),
                      keepAlive] { self->Answer(request, response, keepAlive); });
    });
  }

  // The request may be only partly read, and its fields then keep their defaults. The connection
  // can go on only if the refusal allows it, which means the refused body was read to its end.
  void Refuse(const HttpRequestReader::Refusal& refusal) {
    Answer(reader.Current(), shared.Refusal(refusal.status, refusal.reason), !refusal.close && reader.KeepAlive());
  }

  void Answer(const HttpRequest& request, const HttpResponse& response, bool keepAlive) {
    if (stage == Stage::Closed) return;
    // Logged before the write starts, so a line appears even if the client never takes the answer.
    shared.Log(loop, peer, request, response);
    outbox = response.Serialize(keepAlive, request.version, request.method == "HEAD");
    Send(keepAlive ? After::NextRequest : After::Linger);
  }

  void Send(After after) {
    stage = Stage::Writing;
    // The body deadline serves for writing too, counted once for the whole answer; a client that
    // does not read it is closed by the sweep.
    deadline = shared.Now() + shared.options.limits.bodyDeadline;
    // The write refers to outbox without copying it, so outbox must not change until Sent() runs.
    asio::async_write(socket, asio::buffer(outbox), [self = shared_from_this(), after](const error_code& ec, size_t) {
      if (ec) return self->Close();
      self->Sent(after);
    });
  }

  void Sent(After after) {
    switch (after) {
      case After::Read:
        Await(Wait::Body);
        return Read();
      case After::Linger:
        return Linger();
      case After::NextRequest:
        reader.Reset();
        // Gives back the memory of an unusually large answer (over 32 KiB) instead of holding it
        // for the life of the connection.
        if (outbox.capacity() > 4 * READ_CHUNK) std::string().swap(outbox);
        if (Unread().empty()) {
          if (inbox.capacity() > 2 * READ_CHUNK) std::string().swap(inbox);
          inbox.clear();
          inboxStart = 0;
          Await(Wait::Idle);
          return Read();
        }
        Await(Wait::Header);  // the next request came along with this one
        // Needs no read, as the bytes are here already. The stack does not grow with a run of such
        // requests, because the handler of async_write is never called from within that call.
        return Process();
    }
  }

  // Half-closes and reads on for a moment, so that the refusal is not lost to a reset caused by
  // input the client is still sending.
  void Linger() {
    stage = Stage::Lingering;
    // Set once and not renewed by Drain(), so a client that keeps sending is still closed after
    // this time.
    deadline = shared.Now() + LINGER;
    error_code ignored;
    socket.shutdown(tcp::socket::shutdown_send, ignored);
    // What was left unread is given up here: Drain() reads over this same block again and again
    // and looks at none of it.
    inbox.resize(READ_CHUNK);
    inboxStart = 0;
    Drain();
  }

  void Drain() {
    socket.async_read_some(asio::buffer(inbox), [self = shared_from_this()](const error_code& ec, size_t) {
      if (ec) return self->Close();
      self->Drain();
    });
  }

  // Closes the socket but does not destroy the object. Pending operations complete with an error,
  // and the connection is released and unlinked when the last of their handlers is gone.
  void Close() {
    stage = Stage::Closed;
    deadline = Clock::time_point::max();
    error_code ignored;
    socket.close(ignored);
  }

  Shared& shared;
  asio::io_context& io;  // its loop's
  const size_t loop;     // which one, for the log's shelf
  tcp::socket socket;
  const std::string peer;
  HttpRequestReader reader;
  std::string inbox;  // read, and unread from inboxStart on
  size_t inboxStart = 0;
  std::string outbox;
  Stage stage = Stage::Reading;
  Wait wait = Wait::Header;
  Clock::time_point deadline = Clock::time_point::max();
};

// One event loop and the connections it serves. The list comes first: the io_context's
// destruction destroys the last handlers that own connections, which then unlink themselves.
using ConnectionList = boost::intrusive::list<Connection, boost::intrusive::constant_time_size<false>>;

// One thread runs one loop, so its list and connections need no lock. The list must not keep a
// stored count (constant_time_size<false>), because a hook that unlinks itself cannot reach the
// list to correct it.
struct Loop {
  size_t index = 0;
  ConnectionList connections;
  // The 1 is a concurrency hint: a single thread runs this context.
  asio::io_context io{1};
  asio::steady_timer sweep{io};
  std::thread thread;
};

}  // namespace

// Once the threads run, nextLoop, atLimit and the acceptor are used on the first loop's thread
// alone, up to Teardown().
struct HttpListener::Impl {
  Shared shared;
  std::vector<std::unique_ptr<Loop>> loops;
  std::unique_ptr<tcp::acceptor> acceptor;  // on the first loop
  std::unique_ptr<asio::steady_timer> acceptRetry;
  size_t nextLoop = 0;
  bool atLimit = false;
  bool running = false;
  int port = 0;
  std::string error;

  // A tenth of the shortest deadline, within 5 to 250 ms: 200 ms gives 20 ms, 30 ms gives 5 ms, 10
  // s gives 250 ms. A deadline can therefore be noticed about one tick late.
  std::chrono::milliseconds Tick() const {
    const HttpLimits& limits = shared.options.limits;
    const auto shortest = std::min({limits.headerDeadline, limits.bodyDeadline, limits.idleDeadline});
    return std::clamp<std::chrono::milliseconds>(shortest / 10, 5ms, 250ms);
  }

  void Accept();
  void Sweep(Loop& loop);
  void Teardown();
};

// Keeps one accept pending and starts the next from its handler. The loops take turns: with three
// of them the order is 0, 1, 2, 0. The socket is created on the target's context, while the
// handler runs on the first loop.
void HttpListener::Impl::Accept() {
  Loop& target = *loops[nextLoop];
  nextLoop = (nextLoop + 1) % loops.size();
  acceptor->async_accept(target.io, [this, &target](const error_code& ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors, most likely: try again shortly rather than spin.
      shared.Warn("accept failed: " + ec.message());
      acceptRetry->expires_after(100ms);
      acceptRetry->async_wait([this](const error_code& waited) {
        // The return below skips the usual Accept(), so this timer is what resumes accepting after
        // an error.
        if (!waited) Accept();
      });
      return;
    }
    if (shared.open.load() >= shared.options.limits.maxConnections) {
      error_code ignored;
      socket.close(ignored);
      // Warns once when the limit is first met, not for each connection turned away; the next one
      // let in arms the warning again.
      if (!atLimit) shared.Warn("connection limit " + std::to_string(shared.options.limits.maxConnections) +
                                " reached: new connections are closed");
      atLimit = true;
    } else {
      atLimit = false;
      // Counted here rather than in the posted task, or a burst of accepts could pass the limit
      // before the target loop got to run.
      ++shared.open;
      // The connection is built on its own loop's thread, the only one that may touch that loop's
      // list while it runs.
      asio::post(target.io, [this, &target, socket = std::move(socket)]() mutable {
        auto connection = std::make_shared<Connection>(shared, target.io, target.index, std::move(socket));
        // The list links the connection without owning it. Start() begins a read that holds a
        // shared pointer; without that the object would die at the end of this lambda.
        target.connections.push_back(*connection);
        connection->Start();
      });
    }
    Accept();
  });
}

void HttpListener::Impl::Sweep(Loop& loop) {
  loop.sweep.expires_after(Tick());
  loop.sweep.async_wait([this, &loop](const error_code& ec) {
    if (ec) return;
    const auto now = shared.Now();
    for (auto at = loop.connections.begin(); at != loop.connections.end();) {
      // Steps on before the call, so the iterator stays valid if this connection unlinks itself.
      Connection& connection = *at++;
      if (auto alive = connection.weak_from_this().lock()) alive->Sweep(now);
    }
    Sweep(loop);
  });
}

// Also undoes a Start() that failed halfway, so each part may be missing. It must not run on one
// of the loops' threads, which would then join itself. The error text is left alone for Error().
void HttpListener::Impl::Teardown() {
  // All are told to stop before the first join, so that they wind down side by side.
  for (auto& loop : loops) loop->io.stop();
  for (auto& loop : loops) {
    if (loop->thread.joinable()) loop->thread.join();
  }
  if (acceptor) {
    error_code ignored;
    acceptor->close(ignored);
  }
  // Waits for handlers running or queued on the workers. They post their answers to the loops'
  // contexts, which must still exist here though they no longer run.
  if (shared.workers) shared.workers->join();
  // The timer and the acceptor refer to the first loop's context and have to go before it.
  acceptRetry.reset();
  acceptor.reset();
  // In order: the first loop's pending accept holds a socket of the loop it was meant for.
  for (auto& loop : loops) loop.reset();
  loops.clear();
  shared.workers.reset();
  shared.requestLog.reset();  // writes out every line so far
  running = false;
  port = 0;
}

HttpListener::HttpListener(HttpListenerOptions options, Handler handler) : impl(std::make_unique<Impl>()) {
  impl->shared.options = std::move(options);
  impl->shared.handler = std::move(handler);
}

HttpListener::~HttpListener() { Stop(); }

int HttpListener::Bind(const std::string& address, int port, std::string& error) {
  const std::string where = address + ":" + std::to_string(port);
  error_code ec;
  const tcp::endpoint endpoint(asio::ip::make_address(address, ec), static_cast<unsigned short>(port));
  if (ec) {
    error = "cannot listen on " + where + ": not an address";
    return -1;
  }
  const int socket = ::socket(endpoint.protocol().family(), SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  // Address reuse only, so a restart finds its port free; never a port shared with another server.
  const int reuse = 1;
  // The chain ends at the first call that fails, which leaves that call's errno for the message.
  const bool listening = socket >= 0 && ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) == 0 &&
                         ::bind(socket, endpoint.data(), static_cast<socklen_t>(endpoint.size())) == 0 &&
                         ::listen(socket, asio::socket_base::max_listen_connections) == 0;
  if (listening) return socket;
  // Written before ::close, which could change errno.
  error = "cannot listen on " + where + ": " + std::strerror(errno);
  if (socket >= 0) ::close(socket);
  return -1;
}

bool HttpListener::Start() {
  Impl& i = *impl;
  if (i.running) {
    i.error = "already running";
    return false;
  }
  i.error.clear();
  const HttpListenerOptions& options = i.shared.options;
  const std::string where = options.address + ":" + std::to_string(options.port);
  // hardware_concurrency() may return 0 when it cannot tell; there is then still one thread.
  const int threads = options.threads > 0 ? options.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int n = 0; n < threads; ++n) {
    i.loops.push_back(std::make_unique<Loop>());
    i.loops.back()->index = static_cast<size_t>(n);
  }

  error_code ec;
  const auto address = asio::ip::make_address(options.address, ec);
  if (ec) {
    i.error = "cannot listen on " + where + ": not an address";
    i.Teardown();
    return false;
  }
  // Works on a duplicate of a socket passed in, so closing the listener's own leaves the caller's
  // descriptor open.
  const int socket = options.socket >= 0 ? ::fcntl(options.socket, F_DUPFD_CLOEXEC, 0) : Bind(options.address, options.port, i.error);
  if (socket < 0) {
    // Bind() has written its own message; an empty one means that the duplication failed, and
    // errno tells why.
    if (i.error.empty()) i.error = "cannot listen on " + where + ": " + std::strerror(errno);
    i.Teardown();
    return false;
  }
  i.acceptor = std::make_unique<tcp::acceptor>(i.loops.front()->io);
  i.acceptRetry = std::make_unique<asio::steady_timer>(i.loops.front()->io);
  i.acceptor->assign(address.is_v6() ? tcp::v6() : tcp::v4(), socket, ec);
  // The acceptor owns the descriptor only once assign() succeeds; until then it has to be closed
  // by hand.
  if (ec) ::close(socket);
  // Asks the socket itself, because the options hold 0 for a free port and need not match a socket
  // passed in.
  if (!ec) i.port = i.acceptor->local_endpoint(ec).port();
  if (ec) {
    i.error = "cannot listen on " + where + ": " + ec.message();
    i.Teardown();
    return false;
  }

  // Workers and log are created before the first thread starts, so the connections can use them
  // without a lock.
  if (options.blocking) i.shared.workers = std::make_unique<asio::thread_pool>(std::max(1, options.workerThreads));
  if (options.log) i.shared.requestLog = std::make_unique<RequestLog>(options.log, i.loops.size());
  i.Accept();
  for (auto& loop : i.loops) {
    // Armed before the thread starts: the pending timer is the work that keeps run() from
    // returning at once on a loop without connections.
    i.Sweep(*loop);
    loop->thread = std::thread([&i, &io = loop->io] {
      // An exception from a handler leaves run(), which may simply be called again; a normal
      // return means the loop was stopped.
      for (;;) {
        try {
          io.run();
          return;
        } catch (const std::exception& e) {
          i.shared.Warn(std::string("event loop: ") + e.what());
        }
      }
    });
  }
  i.running = true;
  return true;
}

void HttpListener::Stop() {
  // Does nothing when not running, so the destructor can call it after an explicit Stop().
  if (impl->running) impl->Teardown();
}

bool HttpListener::Running() const { return impl->running; }

int HttpListener::Port() const { return impl->running ? impl->port : 0; }

const std::string& HttpListener::Error() const { return impl->error; }

}  // namespace rules
