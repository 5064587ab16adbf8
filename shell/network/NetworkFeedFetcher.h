#pragma once

#include <QNetworkAccessManager>
#include <QUrl>

#include <chrono>

#include "shell/network/FeedFetcher.h"

namespace hv {

// Fetches the update feed over https: an address of another scheme is refused before any connection,
// the certificate is verified (Qt's default), a redirect may not go to a less safe scheme, the answer is
// cut off above `maxBytes`, and a transfer that stalls for `timeout` ends with an error.
class NetworkFeedFetcher : public FeedFetcher {
 public:
  static constexpr qint64 kMaxBytes = 256 * 1024;
  static constexpr std::chrono::milliseconds kTimeout{30000};

  explicit NetworkFeedFetcher(QUrl feed, qint64 maxBytes = kMaxBytes,
                              std::chrono::milliseconds timeout = kTimeout);

  void fetch(std::function<void(Result)> done) override;

 protected:
  // https with a host.
  virtual bool acceptsUrl(const QUrl& url) const;

 private:
  QUrl feed_;
  qint64 maxBytes_;
  std::chrono::milliseconds timeout_;
  QNetworkAccessManager manager_;
};

}  // namespace hv
