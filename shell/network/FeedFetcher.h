#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>
#include <memory>
#include <variant>

namespace hv {

// Fetches the update feed's bytes, or gives the reason it could not.
class FeedFetcher {
 public:
  using Result = std::variant<QByteArray, QString>;
  virtual ~FeedFetcher() = default;
  // Calls `done` once, on the main thread.
  virtual void fetch(std::function<void(Result)> done) = 0;
};

// The network side of the update check. It lives in a module of its own (network.so), so that Qt Network
// and the TLS, proxy and Kerberos libraries behind it load when a build with a feed first checks, not at
// every start of the program.
class FeedNetwork {
 public:
  virtual ~FeedNetwork() = default;
  // The fetcher of an https feed.
  virtual std::unique_ptr<FeedFetcher> fetcher(const QUrl& feed) = 0;
};

}  // namespace hv

#define HV_FEED_NETWORK_IID "org.halverdine.FeedNetwork/1"
Q_DECLARE_INTERFACE(hv::FeedNetwork, HV_FEED_NETWORK_IID)
