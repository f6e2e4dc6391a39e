#pragma once

#include <atomic>
#include <string>
#include <thread>

// Serves one file's bytes over HTTP on 127.0.0.1 to whoever asks, until destroyed.
class LocalHttpServer {
 public:
  explicit LocalHttpServer(std::string body);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // http://127.0.0.1:PORT + path
  std::string Url(const std::string& path) const;
  int Requests() const { return requests_; }

 private:
  void Serve();

  std::string body_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};
