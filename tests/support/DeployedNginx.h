#pragma once
// nginx (Debian's nginx-light) running the site of deploy/ in front of a rule server, with a
// self-signed certificate the test makes: started with the object, stopped with it. The site
// is the operator's file itself; only its port, paths and upstream are put to the test's.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FileText.h"

class DeployedNginx {
 public:
  // A key and a self-signed certificate for 127.0.0.1 as `dir`/NAME.key and NAME.crt; "" when
  // openssl failed, else the certificate's path.
  static std::string MakeCertificate(const std::filesystem::path& dir, const std::string& name) {
    const std::string key = (dir / (name + ".key")).string();
    const std::string cert = (dir / (name + ".crt")).string();
    const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                                " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                                key + " -out " + cert + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? cert : "";
  }

  // Runs nginx from `dir` with the certificate NAME.crt/NAME.key made there, proxying to the
  // rule server on 127.0.0.1:upstreamPort.
  DeployedNginx(const std::filesystem::path& dir, const std::string& certificate, int upstreamPort) {
    std::string site = FileText(std::filesystem::path(PIPMERGE_SOURCE_DIR) / "deploy" / "nginx-pipmerge-rules.conf");
    const std::vector<std::pair<std::string, std::string>> changes{
        {"listen 443 ssl;", "listen 127.0.0.1:" + std::string(PORT) + " ssl;"},  // put in for each start
        {"listen [::]:443 ssl;", ""},
        {"server 127.0.0.1:8080;", "server 127.0.0.1:" + std::to_string(upstreamPort) + ";"},
        {"/etc/ssl/pipmerge-rules/fullchain.pem", (dir / (certificate + ".crt")).string()},
        {"/etc/ssl/pipmerge-rules/privkey.pem", (dir / (certificate + ".key")).string()},
        {"/var/log/nginx/pipmerge-rules.access.log", (dir / "access.log").string()},
        {"/var/log/nginx/pipmerge-rules.error.log", (dir / "error.log").string()},
    };
    for (const auto& [from, to] : changes) {
      const size_t at = site.find(from);
      if (at == std::string::npos) {
        error_ = "the deploy site no longer has \"" + from + "\"";
        return;
      }
      site.replace(at, from.size(), to);
    }
    const std::string temp = (dir / "temp").string();
    std::filesystem::create_directories(temp);
    std::filesystem::permissions(temp, std::filesystem::perms::all);  // workers may run as nobody
    std::ofstream(dir / "nginx.conf") << "worker_processes 1;\n"
                                      << "pid " << (dir / "nginx.pid").string() << ";\n"
                                      << "error_log " << (dir / "error.log").string() << " warn;\n"
                                      << "events { worker_connections 256; }\n"
                                      << "http {\n"
                                      << "  client_body_temp_path " << temp << "/body;\n"
                                      << "  proxy_temp_path " << temp << "/proxy;\n"
                                      << "  fastcgi_temp_path " << temp << "/fastcgi;\n"
                                      << "  uwsgi_temp_path " << temp << "/uwsgi;\n"
                                      << "  scgi_temp_path " << temp << "/scgi;\n"
                                      << "  include " << (dir / "site.conf").string() << ";\n"
                                      << "}\n";
    // The free port is only free when probed: another test's server may take it before nginx
    // binds it, and then nginx exits. It is tried again on another port.
    for (int attempt = 0; attempt < 5 && !listening_; ++attempt) {
      port_ = FreePort();
      std::string onPort = site;
      onPort.replace(onPort.find(PORT), std::string(PORT).size(), std::to_string(port_));
      std::ofstream(dir / "site.conf", std::ios::trunc) << onPort;
      Launch(dir);
    }
    if (!listening_) error_ = "nginx did not start: " + FileText(dir / "error.log");
  }

  ~DeployedNginx() { nginx_.Stop(); }
  DeployedNginx(const DeployedNginx&) = delete;
  DeployedNginx& operator=(const DeployedNginx&) = delete;

  const std::string& Error() const { return error_; }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_); }

 private:
  static constexpr const char* PORT = "@PORT@";

  // Starts nginx and waits until it listens on port_; listening_ stays false when it exits first
  // or never listens (the bound only keeps a broken start from hanging the test). nginx writes
  // its pid file once its port is bound: before that, whatever accepts on the port is another
  // server.
  void Launch(const std::filesystem::path& dir) {
    const std::filesystem::path pidFile = dir / "nginx.pid";
    std::filesystem::remove(pidFile);
    const std::string program = std::filesystem::exists("/usr/sbin/nginx") ? "/usr/sbin/nginx" : "nginx";
    const ChildProcess::Streams own{.out = ChildProcess::INHERIT, .err = ChildProcess::INHERIT};
    if (!nginx_.Start({program, "-p", dir.string() + "/", "-c", (dir / "nginx.conf").string(), "-g", "daemon off;"}, own))
      return;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
      // Exited: whatever accepts on the port now is not this nginx.
      if (!nginx_.Running()) return;
      if (FileText(pidFile).find(std::to_string(nginx_.Pid())) == 0 && Accepts()) {
        listening_ = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    nginx_.Stop();
  }

  static int FreePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
  }

  bool Accepts() const {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return ok;
  }

  int port_ = 0;
  ChildProcess nginx_;
  bool listening_ = false;
  std::string error_;
};
