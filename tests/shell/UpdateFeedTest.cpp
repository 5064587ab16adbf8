#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "shell/Shell.h"
#include "shell/Updater.h"
#include "shell/network/NetworkFeedFetcher.h"

namespace hv {
namespace {

using namespace std::chrono_literals;

TEST(UpdateFeedTest, ParsesVersionAndHttpsPageAndRefusesTheRest) {
  struct Case {
    const char* json;
    std::optional<UpdateInfo> parsed;
  };
  // Only a string version of numeric components together with an https page parses, and extra keys
  // are ignored; every other input yields a QString reason.
  const Case cases[] = {
      {R"({"version": "1.4.2", "page": "https://example.org/r"})",
       UpdateInfo{"1.4.2", QUrl("https://example.org/r")}},
      {R"({"version": "2", "page": "https://example.org/", "extra": 1})",
       UpdateInfo{"2", QUrl("https://example.org/")}},
      {R"({"version": "1.4.2", "page": "http://example.org/r"})", std::nullopt},
      {R"({"version": "1.4.2", "page": "file:///etc/passwd"})", std::nullopt},
      {R"({"version": "1.4.2"})", std::nullopt},
      {R"({"version": "1.4-beta", "page": "https://example.org/"})", std::nullopt},
      {R"({"version": 3, "page": "https://example.org/"})", std::nullopt},
      {R"(["1.0"])", std::nullopt},
      {"not json", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto result = parseUpdateFeed(c.json);
    if (c.parsed) {
      ASSERT_TRUE(std::holds_alternative<UpdateInfo>(result)) << c.json;
      EXPECT_EQ(std::get<UpdateInfo>(result), *c.parsed);
    } else {
      EXPECT_TRUE(std::holds_alternative<QString>(result)) << c.json;
    }
  }
}

TEST(UpdateFeedTest, VersionsCompareAsNumbersComponentByComponent) {
  struct Case {
    const char* a;
    const char* b;
    std::optional<int> order;
  };
  // Missing trailing components count as zero, so 1.2 equals 1.2.0, and 1.10 beats 1.9 because 10
  // > 9; a non-numeric or empty version has no order.
  const Case cases[] = {
      {"1.10", "1.9", 1},   {"1.9", "1.10", -1},   {"1.2", "1.2.0", 0},          {"0.1", "0.1.1", -1},
      {"10", "9.99.99", 1}, {"1.2.3", "1.2.3", 0}, {"1.a", "1.0", std::nullopt}, {"", "1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

// A web server on 127.0.0.1 that answers every request with one canned response (or not at all).
class LoopbackServer {
 public:
  explicit LoopbackServer(QByteArray response) : response_(std::move(response)) {
    // No port is given, so the system picks a free one, which url() reads back.
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      // Drains every queued connection for each signal and counts each one, answered or not.
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections;
        // The socket stays open and is never answered, so the client can only time out.
        if (response_.isEmpty()) continue;  // never answers
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          // The request is read and thrown away, then one write and a close answer it; this is why
          // ok() sends Connection: close and an exact Content-Length.
          socket->readAll();
          socket->write(response_);
          socket->disconnectFromHost();
        });
      }
    });
  }
  QUrl url(const char* scheme = "http") const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/feed.json").arg(scheme).arg(server_.serverPort()));
  }
  static QByteArray ok(const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
  }
  int connections = 0;

 private:
  QTcpServer server_;
  QByteArray response_;
};

// The real fetcher with one rule relaxed for the loopback server: plain http to 127.0.0.1.
class LoopbackFetcher : public NetworkFeedFetcher {
 public:
  using NetworkFeedFetcher::NetworkFeedFetcher;

 protected:
  bool acceptsUrl(const QUrl& url) const override {
    // Replaces the real rule outright: here even an https address is refused.
    return url.scheme() == "http" && url.host() == "127.0.0.1";
  }
};

FeedFetcher::Result fetchNow(FeedFetcher& fetcher) {
  std::optional<FeedFetcher::Result> result;
  fetcher.fetch([&](FeedFetcher::Result r) { result = std::move(r); });
  // qWaitFor processes events for up to 10 s; a missing answer becomes the string "no answer", so
  // a std::get for QByteArray throws rather than the test hanging.
  EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
  return result.value_or(QString("no answer"));
}

TEST(FeedFetcherTest, FetchesAFeedAndAnUpdaterReadsIt) {
  const QByteArray body = R"({"version": "2.1", "page": "https://example.org/2.1"})";
  LoopbackServer server(LoopbackServer::ok(body));
  LoopbackFetcher fetcher(server.url());
  EXPECT_EQ(std::get<QByteArray>(fetchNow(fetcher)), body);

  // The updater gets its own fetcher; updateFound fires because 2.1 is newer than 2.0.
  Updater updater("2.0", std::make_unique<LoopbackFetcher>(server.url()));
  std::optional<UpdateInfo> found;
  auto watch = updater.updateFound.connect([&](const UpdateInfo& info) { found = info; });
  updater.checkSilently();
  ASSERT_TRUE(QTest::qWaitFor([&] { return found.has_value(); }, 10000));
  EXPECT_EQ(found->version, "2.1");
}

TEST(FeedFetcherTest, ALargeFeedASilentServerAndAnErrorEachEndWithTheirReason) {
  LoopbackServer large(LoopbackServer::ok(QByteArray(4096, 'x')));
  // A 1024-byte cap against a 4096-byte body; the reason gives the cap in KiB.
  LoopbackFetcher capped(large.url(), 1024);
  EXPECT_EQ(std::get<QString>(fetchNow(capped)), "The update feed is larger than 1 KiB.");

  LoopbackServer silent{QByteArray()};
  // A 300 ms timeout with the default size cap; the reason gives it in seconds, as 0.3.
  LoopbackFetcher impatient(silent.url(), NetworkFeedFetcher::kMaxBytes, 300ms);
  EXPECT_EQ(std::get<QString>(fetchNow(impatient)), "The update server did not answer within 0.3 s.");

  LoopbackServer missing("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  LoopbackFetcher notFound(missing.url());
  // A 404 fails with a reason whose wording is not pinned here.
  EXPECT_TRUE(std::holds_alternative<QString>(fetchNow(notFound)));
}

TEST(FeedFetcherTest, TheRealFetcherRefusesAnythingButHttpsBeforeConnecting) {
  LoopbackServer server(LoopbackServer::ok("{}"));
  for (const QUrl& url :
       {server.url("http"), QUrl("ftp://127.0.0.1/feed"), QUrl("https:///nohost"), QUrl()}) {
    NetworkFeedFetcher fetcher(url);
    EXPECT_EQ(std::get<QString>(fetchNow(fetcher)), "The update feed's address is not an https address.")
        << url.toString().toStdString();
  }
  // A fetch allowed to connect, made after them, has been served: a refused one that had connected
  // would have been counted first.
  LoopbackFetcher allowed(server.url());
  EXPECT_TRUE(std::holds_alternative<QByteArray>(fetchNow(allowed)));
  EXPECT_EQ(server.connections, 1);
  EXPECT_EQ(Shell::feedFetcher(""), nullptr) << "a build without a feed has no network object at all";
}

// The program's fetcher is the network module's, loaded at the first fetch: its refusal of plain http
// and its connection to the server show through.
TEST(FeedFetcherTest, TheProgramFetchesThroughTheNetworkModule) {
  LoopbackServer server(LoopbackServer::ok("{}"));
  // A fetcher is made for a plain http address, but it refuses when asked to fetch.
  const auto plain = Shell::feedFetcher(server.url("http").toString());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(std::get<QString>(fetchNow(*plain)), "The update feed's address is not an https address.");
  const auto secure = Shell::feedFetcher(server.url("https").toString());
  EXPECT_TRUE(std::holds_alternative<QString>(fetchNow(*secure))) << "no TLS on the loopback server";
  // Only the https fetch connected, and it still failed.
  EXPECT_EQ(server.connections, 1);
}

}  // namespace
}  // namespace hv
