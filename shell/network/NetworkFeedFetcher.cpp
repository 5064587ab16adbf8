/*
 * Fetches the feed with one GET per call through the member access manager, and `done` is called
 * later, never inside fetch: from a zero-delay timer when the address is refused, or from the
 * reply's finished signal, which sorts the outcome into too large, timed out, network error or
 * body.
 */
#include "shell/network/NetworkFeedFetcher.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace hv {

NetworkFeedFetcher::NetworkFeedFetcher(QUrl feed, qint64 maxBytes, std::chrono::milliseconds timeout)
    : feed_(std::move(feed)), maxBytes_(maxBytes), timeout_(timeout) {}

bool NetworkFeedFetcher::acceptsUrl(const QUrl& url) const {
  return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

void NetworkFeedFetcher::fetch(std::function<void(Result)> done) {
  if (!acceptsUrl(feed_)) {
    // Told on the next turn, as a fetch that ran would be.
    QTimer::singleShot(0, &manager_, [done = std::move(done)] {
      done(QStringLiteral("The update feed's address is not an https address."));
    });
    return;
  }
  QNetworkRequest request(feed_);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setTransferTimeout(static_cast<int>(timeout_.count()));
  QNetworkReply* reply = manager_.get(request);
  auto tooLarge = std::make_shared<bool>(false);
  auto checkSize = [reply, tooLarge, maxBytes = maxBytes_](qint64 received, qint64 total) {
    // `total` is -1 when the server sends no length, so `received` still stops a body that grows
    // past the limit during the transfer.
    if (received > maxBytes || total > maxBytes) {
      *tooLarge = true;
      reply->abort();
    }
  };
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, checkSize);
  // With the default limit, 262144 / 1024 gives "256 KiB"; the default timeout of 30000 ms prints
  // as "30 s".
  const QString tooLargeText = QStringLiteral("The update feed is larger than %1 KiB.").arg(maxBytes_ / 1024);
  const QString timeoutText = QStringLiteral("The update server did not answer within %1 s.")
                                  .arg(std::chrono::duration<double>(timeout_).count());
  QObject::connect(
      reply, &QNetworkReply::finished, reply,
      [reply, tooLarge, tooLargeText, timeoutText, done = std::move(done), maxBytes = maxBytes_] {
        reply->deleteLater();
        const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        // Size is tested first because abort() also leaves OperationCanceledError, which the next
        // branch would report as a timeout.
        if (*tooLarge || body.size() > maxBytes) {
          done(tooLargeText);
        } else if (reply->error() == QNetworkReply::OperationCanceledError) {
          done(timeoutText);
        } else if (reply->error() != QNetworkReply::NoError) {
          done(reply->errorString());
        } else {
          done(body);
        }
      });
}

}  // namespace hv
