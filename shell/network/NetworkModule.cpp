// The module's one object: the https fetcher behind the FeedNetwork interface.
#include <QObject>

#include "shell/network/FeedFetcher.h"
#include "shell/network/NetworkFeedFetcher.h"

namespace hv {

class NetworkModule : public QObject, public FeedNetwork {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID HV_FEED_NETWORK_IID)
  Q_INTERFACES(hv::FeedNetwork)

 public:
  std::unique_ptr<FeedFetcher> fetcher(const QUrl& feed) override {
    return std::make_unique<NetworkFeedFetcher>(feed);
  }
};

}  // namespace hv

#include "NetworkModule.moc"
