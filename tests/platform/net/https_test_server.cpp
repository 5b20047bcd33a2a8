/*
 * Runs a throwaway HTTPS server as a child process and makes the certificates and pictures that
 * tests need. The constructor creates the document root and two certificates, starts the Python
 * script and waits until its port file appears; the destructor stops the process and reaps it.
 * Test and server share state only through files in the temporary folder: the document root, the
 * port file and the request log. Put, Remove and Requests therefore work on files and never talk
 * to the process.
 */
#include "platform/net/https_test_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <stb_image_write.h>

extern char** environ;

namespace testing_support {
namespace {

// Starts a program with its output silenced (openssl chats on stderr).
pid_t Spawn(const std::vector<std::string>& args) {
  // posix_spawnp wants pointers to mutable characters, so they point into this copy, which must
  // stay unchanged until the spawn returns. A null pointer marks the end of the list.
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Writes <stem>.pem and <stem>-key.pem into the folder. The key is left unencrypted so that the
// server can load it without a passphrase, and the address goes into subjectAltName because that
// is where clients look for an IP address.
void MakeCertificate(const std::filesystem::path& dir, const std::string& stem, const std::string& alt_name) {
  const int rc = RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                             "-nodes", "-days", "2", "-subj", "/CN=cargohaul test", "-addext",
                             "subjectAltName=" + alt_name, "-keyout", (dir / (stem + "-key.pem")).string(), "-out",
                             (dir / (stem + ".pem")).string()});
  if (rc != 0) throw std::runtime_error("openssl could not make a test certificate");
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv) {
  const pid_t pid = Spawn(argv);
  if (pid < 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A child killed by a signal has no exit status and counts as -1, like one that never started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

HttpsTestServer::HttpsTestServer() {
  const auto& d = dir_.Path();
  std::filesystem::create_directories(d / "www");
  MakeCertificate(d, "cert", "IP:127.0.0.1");
  // It carries the same address as the first certificate, so a client trusting only this one fails
  // on the chain and not on a host mismatch.
  MakeCertificate(d, "other", "IP:127.0.0.1");
  pid_ = Spawn({"python3", HTTPS_TEST_SERVER_SCRIPT, (d / "www").string(), (d / "cert.pem").string(),
                (d / "cert-key.pem").string(), (d / "port").string(), (d / "requests.log").string()});
  if (pid_ < 0) throw std::runtime_error("cannot start python3 for the test server");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The port file doubles as the ready signal: its appearance ends the wait, and its text is the
  // port number.
  while (!std::filesystem::exists(d / "port")) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the test server did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  port_ = std::stoi(ReadFile(d / "port"));
}

HttpsTestServer::~HttpsTestServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Waiting reaps the child and makes sure it is gone before dir_, destroyed after this body,
    // goes away.
    waitpid(pid_, nullptr, 0);
  }
}

std::string HttpsTestServer::Host() const { return "127.0.0.1:" + std::to_string(port_); }

std::string HttpsTestServer::Url(std::string_view path) const { return "https://" + Host() + std::string(path); }

void HttpsTestServer::Put(std::string_view path, const std::string& body) const {
  // The leading slash is dropped because joining a path with an absolute one discards the left
  // side: www / "/doc.xml" would be just "/doc.xml".
  WriteFile(dir_.Path() / "www" / std::string(path).substr(path.starts_with('/') ? 1 : 0), body);
}

void HttpsTestServer::Remove(std::string_view path) const {
  std::filesystem::remove(dir_.Path() / "www" / std::string(path).substr(path.starts_with('/') ? 1 : 0));
}

std::vector<std::string> HttpsTestServer::Requests() const {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(dir_.Path() / "requests.log"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  // The socket never listened, so once it is closed a connect to this port is refused.
  close(fd);
  return ntohs(addr.sin_port);
}

std::string MakePng(int width, int height, Rgb color) {
  // Four bytes per pixel with no padding between rows, so the stride given to the writer below is
  // width * 4, for example 192 for 48 pixels. The writer hands its output to the callback, which
  // appends it to the string passed as context.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = color.r;
    pixels[i + 1] = color.g;
    pixels[i + 2] = color.b;
    pixels[i + 3] = 255;
  }
  std::string out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
      },
      &out, width, height, 4, pixels.data(), width * 4);
  return out;
}

}  // namespace testing_support
