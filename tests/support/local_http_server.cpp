/*
 * Answers HTTP requests on a background thread with one fixed body. The constructor opens the
 * socket and starts the thread, Serve handles one client at a time, and the destructor stops and
 * joins it. Only the atomic counter and stop flag change while both threads run.
 */
#include "support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LocalHttpServer::LocalHttpServer(std::string body) : body_(std::move(body)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Port 0 lets the system pick a free port, and getsockname then tells which. If a step fails, no
  // thread starts and the port stays 0.
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener_, 8) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  // The thread must have ended before the listener closes, as it still polls that descriptor.
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// One request per connection: read the head, answer with the whole body, close.
void LocalHttpServer::Serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The 50 ms limit lets the loop notice stopping_ without any client.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::string head;
    char chunk[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
      if (got <= 0) break;
      head.append(chunk, static_cast<std::size_t>(got));
    }
    // Counted before the answer goes out, so a client holding its answer is already included.
    ++requests_;
    const std::string response =
        "HTTP/1.0 200 OK\r\nContent-Type: audio/x-wav\r\nContent-Length: " +
        std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" +
        (head.rfind("HEAD ", 0) == 0 ? std::string() : body_);
    std::size_t sent = 0;
    while (sent < response.size()) {
      // send may take only part of the data. MSG_NOSIGNAL turns a client that hung up into an
      // error instead of a signal that ends the process.
      const ssize_t put =
          ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (put <= 0) break;
      sent += static_cast<std::size_t>(put);
    }
    ::close(client);
  }
}
