/*
 * Runs the HTTP client against a local HTTPS server and checks how a request ends: its result,
 * response code, body or picture, and error text. A typical test builds options that trust the
 * server's certificate, starts a request and drives it with Await, which keeps polling the client
 * on the test's own thread. The failure table runs one test body over many addresses, and a
 * listener that never accepts stands in for an unreachable host. The last two tests end a request
 * from outside, by dropping its handle or destroying the client.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/net/https_test_server.h"

namespace {

using platform::HttpClient;
using platform::HttpOptions;
using platform::HttpRequest;
using platform::HttpResult;
using testing_support::HttpsTestServer;

// Polls as the frame loop would, until the request ends or the deadline passes.
bool Await(HttpClient& client, const HttpRequest& request, std::chrono::seconds limit = std::chrono::seconds(20)) {
  // The default limit of 20 s outlasts the 5 s total timeout that Trusting() sets, so a hung
  // request is ended by the client's own timeout before this wait gives up.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Asked again after the loop, so a request that ends during the last poll still counts as done.
  return request.IsDone();
}

// gtest builds a new fixture object for every test, so each one has its own server process,
// certificates and document root, and no file put by one test is seen by another.
class HttpClientTest : public ::testing::Test {
 protected:
  HttpOptions Trusting() const {
    HttpOptions options;
    // The server's certificate is self-signed, so verification succeeds only when that very
    // certificate is given as the CA.
    options.ca_file = server.CaFile().string();
    options.total_timeout = std::chrono::milliseconds(5000);
    return options;
  }
  HttpsTestServer server;
};

TEST_F(HttpClientTest, FetchesADocument) {
  server.Put("/doc.xml", "<ads/>");
  HttpClient client(Trusting());
  auto request = client.Get(server.Url("/doc.xml"));
  // Get only starts the request. Callers can rely on finding it unfinished until they poll.
  EXPECT_FALSE(request->IsDone());
  ASSERT_TRUE(Await(client, *request));
  EXPECT_EQ(request->Result(), HttpResult::Success) << request->Error();
  EXPECT_EQ(request->ResponseCode(), 200);
  EXPECT_EQ(request->Body(), "<ads/>");
  EXPECT_EQ(request->Error(), "");
  // A finished request leaves the in-flight count even though its handle is still held here.
  EXPECT_EQ(client.InFlight(), 0u);
}

// One row of the failure table. The code is 0 when no response status arrived, but a transfer
// broken off after the headers keeps its status: 200 for a body over the limit, 302 for a redirect
// that is not followed. The error part only has to occur somewhere in the message.
struct FailureCase {
  const char* name;
  std::string path;      // on the test server, or a whole address when it has a scheme
  HttpResult result;
  long code;
  const char* error_part;
};

// gtest finds this by argument-dependent lookup and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class HttpFailureTest : public HttpClientTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpFailureTest, EndsWithAPlainError) {
  const FailureCase& c = GetParam();
  server.Put("/doc.xml", "<ads/>");
  HttpOptions options = Trusting();
  // The "Stalls" case ends only through this timeout, so it is kept short. The other cases have to
  // end for their own reason within the same 800 ms.
  options.total_timeout = std::chrono::milliseconds(800);
  HttpClient client(options);
  std::string url = c.path.starts_with("/") ? server.Url(c.path) : c.path;
  // The table is built before the fixture's server exists, so its rows cannot know the port and
  // carry a placeholder of 6 characters. Searching from the start each time still terminates,
  // because the digits put in never contain the placeholder.
  for (auto pos = url.find("{port}"); pos != std::string::npos; pos = url.find("{port}"))
    url.replace(pos, 6, std::to_string(server.Port()));
  auto request = client.Get(url);
  ASSERT_TRUE(Await(client, *request));
  EXPECT_EQ(request->Result(), c.result) << request->Error();
  EXPECT_EQ(request->ResponseCode(), c.code);
  EXPECT_NE(request->Error().find(c.error_part), std::string::npos) << request->Error();
}

// 1048577 bytes is one more than the limit. A chunked response announces no length, so there the
// limit has to be enforced while the bytes arrive. The lambda at the end turns the case name into
// the test name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpFailureTest,
    ::testing::Values(
        FailureCase{"NotFound", "/missing.xml", HttpResult::ProtocolError, 404, "404 Not Found"},
        FailureCase{"Refused", "https://127.0.0.1:" + std::to_string(testing_support::ClosedPort()) + "/doc.xml",
                    HttpResult::ConnectionError, 0, "connect"},
        FailureCase{"OverLimitWithLength", "/big?bytes=1048577", HttpResult::ConnectionError, 200,
                    "larger than the limit of 1048576 bytes"},
        FailureCase{"OverLimitChunked", "/big?bytes=1500000&chunked=1", HttpResult::ConnectionError, 200,
                    "larger than the limit of 1048576 bytes"},
        FailureCase{"Stalls", "/stall", HttpResult::ConnectionError, 0, "timed out"},
        FailureCase{"PlainHttp", "http://127.0.0.1:{port}/doc.xml", HttpResult::ConnectionError, 0,
                    "only https addresses are fetched"},
        FailureCase{"RedirectToHttp", "/redirect?to=http://127.0.0.1:{port}/doc.xml", HttpResult::ConnectionError,
                    302, "only https addresses are followed"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the 1048577-byte case above, this pins the limit as inclusive: exactly 1048576 bytes still
// arrive whole.
TEST_F(HttpClientTest, BodyAtTheLimitIsWhole) {
  HttpClient client(Trusting());
  auto request = client.Get(server.Url("/big?bytes=1048576&chunked=1"));
  ASSERT_TRUE(Await(client, *request));
  EXPECT_EQ(request->Result(), HttpResult::Success) << request->Error();
  EXPECT_EQ(request->Body().size(), 1048576u);
}

TEST_F(HttpClientTest, FollowsHttpsRedirects) {
  server.Put("/doc.xml", "<ads/>");
  HttpClient client(Trusting());
  auto request = client.Get(server.Url("/redirect?to=" + server.Url("/doc.xml")));
  ASSERT_TRUE(Await(client, *request));
  EXPECT_EQ(request->Result(), HttpResult::Success) << request->Error();
  EXPECT_EQ(request->Body(), "<ads/>");
}

TEST_F(HttpClientTest, RefusesCertificatesThatDoNotVerify) {
  server.Put("/doc.xml", "<ads/>");
  HttpOptions unrelated = Trusting();
  unrelated.ca_file = server.UnrelatedCaFile().string();
  for (const HttpOptions& options : {unrelated, HttpOptions{}}) {  // another CA; the system bundle
    HttpClient client(options);
    auto request = client.Get(server.Url("/doc.xml"));
    ASSERT_TRUE(Await(client, *request));
    EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
    // Checking the wording keeps an unrelated connection failure, such as a refused port, from
    // passing as a failed verification.
    EXPECT_NE(request->Error().find("certificate"), std::string::npos) << request->Error();
    EXPECT_EQ(request->Body(), "");
  }
}

// A listener on 127.0.0.1 that never accepts, its queue filled: the kernel drops further
// handshakes, so a connect to it hangs as one to an unreachable host does.
class SilentListener {
 public:
  SilentListener() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Binding to port 0 lets the kernel choose a port. getsockname then writes it back into the
    // address, which the filling connects below and Url() depend on.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, 0) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    for (int i = 0; i < 4; ++i) {  // more than the queue holds
      // Non-blocking, because a blocking connect would hang right here once the queue is full. The
      // result of connect is ignored for the same reason: a pending handshake is what is wanted.
      // The sockets stay open until the destructor so that the queue stays full.
      const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
      fillers_.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~SilentListener() {
    for (int fd : fillers_) close(fd);
    close(listener_);
  }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/doc.xml"; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;
};

TEST_F(HttpClientTest, GivesUpOnAConnectionThatNeverCompletes) {
  SilentListener silent;
  HttpOptions options = Trusting();
  // The two timeouts lie far apart so that the elapsed time tells which one fired: about 0.3 s for
  // the connect timeout, 20 s for the total. The 5 s bound below separates them with room for a
  // slow machine.
  options.connect_timeout = std::chrono::milliseconds(300);
  options.total_timeout = std::chrono::milliseconds(20'000);
  HttpClient client(options);
  const auto start = std::chrono::steady_clock::now();
  auto request = client.Get(silent.Url());
  ASSERT_TRUE(Await(client, *request));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the connect timeout ended it";
  EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
  // libcurl words it by phase: "Connection timeout after 300 ms" or "... Timeout was reached".
  std::string error = request->Error();
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (char& c : error) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_NE(error.find("timeout"), std::string::npos) << request->Error();
}

TEST_F(HttpClientTest, DecodesPictures) {
  server.Put("/icon.png", testing_support::MakePng(48, 32));
  server.Put("/wide.png", testing_support::MakePng(2049, 4));
  server.Put("/not-a-picture.png", "<html>oops</html>");
  HttpClient client(Trusting());
  auto good = client.GetImage(server.Url("/icon.png"));
  auto wide = client.GetImage(server.Url("/wide.png"));
  auto bad = client.GetImage(server.Url("/not-a-picture.png"));
  auto big = client.GetImage(server.Url("/big?bytes=8388609"));
  // All four requests share one client, so polling for the first moves the others along too, and a
  // later Await may find its request already done.
  for (auto* r : {&good, &wide, &bad, &big}) ASSERT_TRUE(Await(client, **r));

  EXPECT_EQ(good->Result(), HttpResult::Success) << good->Error();
  ASSERT_NE(good->Picture(), nullptr);
  EXPECT_EQ(good->Picture()->width, 48);
  EXPECT_EQ(good->Picture()->height, 32);
  // The red value of MakePng's default colour, in the first pixel.
  EXPECT_EQ(good->Picture()->rgba[0], 200);

  // A download that arrived but is no picture we accept is "no image", not an error.
  EXPECT_EQ(wide->Result(), HttpResult::Success);
  EXPECT_EQ(wide->Picture(), nullptr);
  EXPECT_EQ(bad->Result(), HttpResult::Success);
  EXPECT_EQ(bad->Picture(), nullptr);

  // One byte over the picture limit. Unlike a file that does not decode, an oversized download is
  // an error.
  EXPECT_EQ(big->Result(), HttpResult::ConnectionError);
  EXPECT_NE(big->Error().find("limit of 8388608 bytes"), std::string::npos) << big->Error();
}

TEST_F(HttpClientTest, DroppingARequestCancelsItsTransfer) {
  HttpClient client(Trusting());
  auto request = client.Get(server.Url("/stall"));
  client.Poll();
  EXPECT_EQ(client.InFlight(), 1u);
  // The handle owns the transfer: once the last reference is gone, the next Poll drops it from the
  // count.
  request.reset();
  client.Poll();
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, ShutdownEndsPendingRequests) {
  // Declared outside the block so that the request outlives its client. Nobody polls afterwards,
  // so the client's destructor itself has to finish the request.
  std::shared_ptr<HttpRequest> request;
  {
    HttpClient client(Trusting());
    request = client.Get(server.Url("/stall"));
  }
  EXPECT_TRUE(request->IsNetworkError());
  EXPECT_NE(request->Error().find("shut down"), std::string::npos);
}

}  // namespace
