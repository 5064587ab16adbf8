/*
 * Runs an update check, either silently or for the user, and turns a fetch result into an Outcome.
 * check builds a finish callback and hands the fetch to the fetcher, and evaluate decides the
 * outcome. finish then sends updateFound or noUpdateFound, plus userCheckFinished for a user's
 * check. The callback holds only a weak pointer to alive_, so a fetch that ends after the Updater
 * is gone sends nothing.
 */
#include "shell/Updater.h"

namespace hv {

Updater::Updater(QString currentVersion, std::unique_ptr<FeedFetcher> fetcher)
    : currentVersion_(std::move(currentVersion)), fetcher_(std::move(fetcher)) {}

void Updater::checkSilently() {
  check(false);
}

void Updater::checkInteractively() {
  check(true);
}

Updater::Outcome Updater::evaluate(const QString& currentVersion, const FeedFetcher::Result& fetched) {
  using Kind = Outcome::Kind;
  // Failures return early in order, each with its own reason: the fetch, then the parse, then the
  // version comparison.
  if (const auto* reason = std::get_if<QString>(&fetched)) return {Kind::Failed, {}, *reason};
  const auto parsed = parseUpdateFeed(std::get<QByteArray>(fetched));
  if (const auto* reason = std::get_if<QString>(&parsed)) return {Kind::Failed, {}, *reason};
  const UpdateInfo& update = std::get<UpdateInfo>(parsed);
  const auto order = compareVersions(currentVersion, update.version);
  // Only this build's version can fail here, since parseUpdateFeed already checked the feed's.
  if (!order) return {Kind::Failed, {}, QStringLiteral("This build's version cannot be compared.")};
  // Only a strictly newer feed version is Available; with this build at 1.3, a feed at 1.2 or at
  // 1.3 means up to date.
  return *order < 0 ? Outcome{Kind::Available, update, {}} : Outcome{Kind::UpToDate, {}, {}};
}

void Updater::check(bool interactive) {
  auto finish = [interactive, alive = std::weak_ptr<Updater*>(alive_)](const Outcome& outcome) {
    const auto self = alive.lock();
    if (!self) return;
    Updater& updater = **self;
    if (outcome.kind == Outcome::Kind::Available) {
      updater.updateFound.send(outcome.update);
    } else {
      updater.noUpdateFound.send();
    }
    if (interactive) updater.userCheckFinished.send(outcome);
  };
  if (!fetcher_) {
    // Called before returning, so a silent check sends noUpdateFound synchronously.
    finish({Outcome::Kind::Failed, {}, QStringLiteral("This build has no update feed.")});
    return;
  }
  // The version is copied into the callback, so evaluate does not need this.
  fetcher_->fetch([finish, version = currentVersion_](const FeedFetcher::Result& fetched) {
    finish(evaluate(version, fetched));
  });
}

}  // namespace hv
