// The login state machine through each proxy method, against a scripted
// server on 127.0.0.1 that records the commands it receives.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/FtpClient.h"

namespace pelmora {
namespace {

using namespace std::chrono_literals;

// Accepts one connection, sends the greeting, and answers each command line
// with what answer() returns ("" closes the connection). Gives up after a few
// seconds of silence so that a faulty client cannot hang the test.
class ScriptedFtpServer {
 public:
  using Answer = std::function<std::string(const std::string& command)>;

  // sin_port is zero, so bind lets the kernel pick a free loopback port, which getsockname then
  // reads back. On any failure the server thread never starts and port_ stays 0.
  ScriptedFtpServer(std::string greeting, Answer answer) : greeting_(std::move(greeting)), answer_(std::move(answer)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "cannot listen on 127.0.0.1";
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // Setting stop_ ends WaitReadable within one 50 ms slice, so the join cannot hang on a client
  // that stays silent.
  ~ScriptedFtpServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
  }

  std::uint16_t Port() const { return static_cast<std::uint16_t>(port_); }
  std::string HostText() const { return "127.0.0.1:" + std::to_string(port_); }
  // Returns a copy under the mutex, because the server thread appends to commands_ at the same
  // time.
  std::vector<std::string> Commands() {
    std::lock_guard lock(mutex_);
    return commands_;
  }

 private:
  // Polls in up to 100 slices of 50 ms, about 5 s in all, and checks stop_ between slices. It
  // returns false on timeout or on stop.
  bool WaitReadable(int fd) {
    for (int slice = 0; slice < 100 && !stop_; ++slice) {
      pollfd check{fd, POLLIN, 0};
      if (::poll(&check, 1, 50) > 0) return true;
    }
    return false;
  }

  // Serves a single connection. An empty greeting means nothing is sent, which is how a silent
  // server is built.
  void Serve() {
    if (!WaitReadable(listener_)) return;
    int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    // MSG_NOSIGNAL keeps a client that already closed from raising SIGPIPE in the test process.
    if (!greeting_.empty()) ::send(client, greeting_.data(), greeting_.size(), MSG_NOSIGNAL);
    std::string buffer;
    while (WaitReadable(client)) {
      char chunk[512];
      ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
      if (got <= 0) break;
      buffer.append(chunk, static_cast<std::size_t>(got));
      std::size_t end;
      bool open = true;
      // Several commands that arrive in one recv are handled in order. A partial line stays in
      // buffer until its CRLF arrives. Once a reply has closed the session, open stops any later
      // command from being recorded or answered.
      while (open && (end = buffer.find("\r\n")) != std::string::npos) {
        std::string command = buffer.substr(0, end);
        buffer.erase(0, end + 2);
        {
          std::lock_guard lock(mutex_);
          commands_.push_back(command);
        }
        std::string reply = answer_(command);
        if (reply.empty()) {
          open = false;
        } else {
          // Only the final CRLF is added here, so an answer can hold several replies separated by
          // "\r\n".
          reply += "\r\n";
          ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        }
      }
      if (!open) break;
    }
    ::close(client);
  }

  std::string greeting_;
  Answer answer_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  // stop_ is written by the test thread and read by the server thread, so it is atomic. commands_
  // is guarded by mutex_.
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> commands_;
};

// A proxy that wants its own login (unless told otherwise), then the target.
std::string ProxyAnswer(const std::string& command) {
  // The named users are matched before the general "USER " rule, which would otherwise answer
  // them. "idle" gets a 230 and a 421 in one write.
  if (command == "USER nopass") return "230 No password needed";
  if (command == "USER idle") return "230 Logged in\r\n421 Idle time-out, closing";
  if (command == "USER needs-account") return "332 Need account for login";
  if (command.rfind("USER ", 0) == 0) return "331 Password required";
  if (command == "PASS proxy-secret" || command == "PASS bobs-secret") return "230 Logged in";
  if (command.rfind("PASS ", 0) == 0) return "530 Login incorrect";
  if (command.rfind("SITE ", 0) == 0 || command.rfind("OPEN ", 0) == 0) return "220-Connected to target\r\n220 Ready";
  if (command == "PWD") return "257 \"/\"";
  if (command == "QUIT") return "221 Bye";
  return "500 Unknown command";
}

TEST(FtpProxyLogin, EachMethodSpeaksItsSequenceAndReachesTheTarget) {
  using V = std::vector<std::string>;
  struct Case {
    FtpProxyMethod method;
    V commands;
  } cases[] = {
      {FtpProxyMethod::UserSite, V{"USER pu", "PASS proxy-secret", "USER bob@ftp.example.com:2121", "PASS bobs-secret"}},
      {FtpProxyMethod::Site, V{"USER pu", "PASS proxy-secret", "SITE ftp.example.com:2121", "USER bob", "PASS bobs-secret"}},
      {FtpProxyMethod::Open, V{"USER pu", "PASS proxy-secret", "OPEN ftp.example.com:2121", "USER bob", "PASS bobs-secret"}},
      {FtpProxyMethod::UserPass, V{"USER bob@pu@ftp.example.com:2121", "PASS bobs-secret@proxy-secret"}},
      {FtpProxyMethod::Transparent, V{"USER pu", "PASS proxy-secret", "USER bob", "PASS bobs-secret"}},
  };
  for (const Case& c : cases) {
    // Adds acceptance of the combined UserPass password, which ProxyAnswer would refuse with 530.
    // The explicit std::string gives both returns the same type.
    ScriptedFtpServer proxy("220 Proxy ready\r\n", [&](const std::string& command) {
      if (command == "PASS bobs-secret@proxy-secret") return std::string("230 Logged in");
      return ProxyAnswer(command);
    });
    FtpClient client;
    client.SetHost("ftp.example.com:2121");  // never contacted
    client.SetUser("bob");
    client.SetPassword("bobs-secret");
    client.SetTimeout(5s);
    // The proxy runs on loopback with its port. The target named in SetHost is only passed through
    // in the login commands.
    client.SetProxy({c.method, "127.0.0.1", proxy.Port(), "pu", "proxy-secret"});
    client.Connect();
    EXPECT_EQ(client.CurrentDirectory(), "/");
    client.Disconnect();
    V expected = c.commands;
    // Each sequence is followed by PWD, from CurrentDirectory, and QUIT, from Disconnect.
    expected.insert(expected.end(), {"PWD", "QUIT"});
    EXPECT_EQ(proxy.Commands(), expected) << static_cast<int>(c.method);
  }
}

TEST(FtpProxyLogin, ReplyCodesOfTheLoginSteps) {
  struct Case {
    const char* user;
    const char* password;
    int failureCode;  // 0: logged in
    std::vector<std::string> commands;
  } cases[] = {
      {"nopass", "unused", 0, {"USER nopass", "QUIT"}},  // 230 after USER: no PASS is sent
      {"needs-account", "pw", 332, {"USER needs-account"}},
      {"bob", "wrong-secret", 530, {"USER bob", "PASS wrong-secret"}},
  };
  for (const Case& c : cases) {
    ScriptedFtpServer server("220-Multi-line\r\n220 greeting\r\n", ProxyAnswer);
    FtpClient client;
    client.SetHost(server.HostText());
    client.SetUser(c.user);
    client.SetPassword(c.password);
    client.SetTimeout(5s);
    try {
      client.Connect();
      EXPECT_EQ(c.failureCode, 0) << c.user;
      client.Disconnect();
    } catch (const FtpError& error) {
      EXPECT_EQ(error.ReplyCode(), c.failureCode) << c.user;
      // The message of a failed login must never contain the password.
      EXPECT_EQ(std::string(error.what()).find(c.password), std::string::npos) << error.what();
    }
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(server.Commands(), c.commands) << c.user;
  }
}

TEST(FtpProxyLogin, AGoodbyeBetweenCommandsEndsTheSession) {
  ScriptedFtpServer server("220 Ready\r\n", ProxyAnswer);
  FtpClient client;
  client.SetHost(server.HostText());
  client.SetUser("idle");
  client.SetTimeout(5s);
  client.Connect();
  // The 230 and the 421 arrive together. Reading the 421 marks the session as closed even though
  // Connect succeeded.
  EXPECT_FALSE(client.Connected());  // so that a caller reconnects instead of failing on the next command
}

TEST(FtpProxyLogin, GreetingProblems) {
  {  // A server that accepts but never greets.
    ScriptedFtpServer silent("", ProxyAnswer);
    FtpClient client;
    client.SetHost(silent.HostText());
    // The client timeout of 300 ms must fire well before the server gives up on its own after
    // about 5 s. The check below shows that the client's timeout ended the wait.
    client.SetTimeout(300ms);
    const auto start = std::chrono::steady_clock::now();
    try {
      client.Connect();
      ADD_FAILURE() << "connected to a silent server";
    } catch (const FtpError& error) {
      EXPECT_EQ(error.Kind(), FtpErrorKind::Timeout);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  }
  {  // A server that is full.
    ScriptedFtpServer full("421 Too many connections\r\n", ProxyAnswer);
    FtpClient client;
    client.SetHost(full.HostText());
    client.SetTimeout(5s);
    try {
      client.Connect();
      ADD_FAILURE() << "connected to a full server";
    } catch (const FtpError& error) {
      EXPECT_EQ(error.ReplyCode(), 421);
      // A 421 greeting fails with its code, and the message carries the server's text.
      EXPECT_NE(std::string(error.what()).find("Too many connections"), std::string::npos);
    }
  }
  {  // A server that speaks no FTP.
    ScriptedFtpServer garbage("HTTP/1.1 400 Bad Request\r\n", ProxyAnswer);
    FtpClient client;
    client.SetHost(garbage.HostText());
    client.SetTimeout(5s);
    try {
      client.Connect();
      ADD_FAILURE() << "connected to a non-FTP server";
    } catch (const FtpError& error) {
      // The HTTP status line fails to parse as a reply, so the error is a protocol error, not a
      // reply code.
      EXPECT_EQ(error.Kind(), FtpErrorKind::Protocol);
    }
  }
}

}  // namespace
}  // namespace pelmora
