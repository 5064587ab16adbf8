#pragma once

#include <QString>

#include <memory>

#include "platform/Signal.h"
#include "shell/UpdateFeed.h"

namespace hv {

// Checks the update feed and tells; it never downloads or runs anything. Without a fetcher (a build
// without a feed) there is nothing to check: a silent check finds no update, a user's check says why.
class Updater {
 public:
  // The result of a check the user asked for.
  struct Outcome {
    enum class Kind { Available, UpToDate, Failed };
    Kind kind = Kind::UpToDate;
    UpdateInfo update;  // Available
    QString reason;     // Failed
  };

  Updater(QString currentVersion, std::unique_ptr<FeedFetcher> fetcher);

  void checkSilently();
  void checkInteractively();
  bool hasFeed() const { return fetcher_ != nullptr; }

  // Every check ends with one of these two: a newer version found, or not (errors included).
  Signal<UpdateInfo> updateFound;
  Signal<> noUpdateFound;
  // A user's check also ends with this, where a failure is told as one.
  Signal<Outcome> userCheckFinished;

  // The outcome of a fetch for this version.
  static Outcome evaluate(const QString& currentVersion, const FeedFetcher::Result& fetched);

 private:
  void check(bool interactive);

  QString currentVersion_;
  std::unique_ptr<FeedFetcher> fetcher_;
  // Lets a fetch that ends after the updater is gone do nothing.
  std::shared_ptr<Updater*> alive_ = std::make_shared<Updater*>(this);
};

}  // namespace hv
