#pragma once
// A loopback TCP client that writes whatever bytes a test gives it, a piece at a time if need
// be, and reads the server's answers back one by one, or sees the server close.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

class RawClient {
 public:
  // A receive time-out only so that a broken server fails the test instead of hanging it.
  explicit RawClient(int port, int waitSeconds = 10) : fd(::socket(AF_INET, SOCK_STREAM, 0)) {
    timeval wait{waitSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() { ::close(fd); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connected() const { return connected; }

  // False once the server no longer takes bytes.
  bool Send(std::string_view bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
      const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  // The next whole answer (header and Content-Length body), "" when the connection ended first.
  // An answer to HEAD (`head`) is its header alone, whatever its Content-Length says.
  std::string ReadAnswer(bool head = false) {
    for (;;) {
      const size_t end = buffer.find("\r\n\r\n");
      if (end != std::string::npos) {
        const size_t at = Lowered(buffer.substr(0, end)).find("\r\ncontent-length: ");
        const size_t length = at == std::string::npos || head ? 0 : std::stoul(buffer.substr(at + 18));
        if (buffer.size() >= end + 4 + length) {
          std::string answer = buffer.substr(0, end + 4 + length);
          buffer.erase(0, answer.size());
          return answer;
        }
      }
      if (!Receive()) return "";
    }
  }

  // The status of the next answer, 0 when none came whole.
  int ReadStatus() { return StatusOf(ReadAnswer()); }

  // True when the server ends the connection (after any answers still to be read).
  bool SeesClose() {
    while (Receive()) {
    }
    return closed;
  }

  static int StatusOf(const std::string& answer) {
    return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : 0;
  }

 private:
  static std::string Lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }

  // False at the end of the connection (closed: the server's doing) or at the time-out.
  bool Receive() {
    char chunk[16 * 1024];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n > 0) {
      buffer.append(chunk, static_cast<size_t>(n));
      return true;
    }
    closed = n == 0 || errno == ECONNRESET;
    return false;
  }

  int fd;
  bool connected = false;
  bool closed = false;
  std::string buffer;  // received, not yet read as an answer
};
