#pragma once
// A local HTTPS server for tests: a fresh self-signed certificate for 127.0.0.1 made with
// openssl in a temporary folder, and a Python server started on a free port. Files put into
// its document root are served at once; see https_test_server.py for the special paths.
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "support/test_support.h"

namespace testing_support {

class HttpsTestServer {
 public:
  HttpsTestServer();
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  int Port() const { return port_; }
  // "127.0.0.1:<port>"
  std::string Host() const;
  // "https://127.0.0.1:<port><path>"
  std::string Url(std::string_view path) const;
  // The certificate to trust (it is its own CA).
  std::filesystem::path CaFile() const { return dir_.Path() / "cert.pem"; }
  // Another self-signed certificate, which this server's certificate does not chain to.
  std::filesystem::path UnrelatedCaFile() const { return dir_.Path() / "other.pem"; }

  void Put(std::string_view path, const std::string& body) const;
  void Remove(std::string_view path) const;
  // The request paths the server saw, in order.
  std::vector<std::string> Requests() const;

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens (bound, then released).
int ClosedPort();

// Runs a program with an argument vector and waits; its exit status, or -1.
int RunProgram(const std::vector<std::string>& argv);

// A small valid PNG: a w x h solid colour, RGBA.
struct Rgb {
  unsigned char r = 200, g = 40, b = 90;
};
std::string MakePng(int width, int height, Rgb color = {});

}  // namespace testing_support
