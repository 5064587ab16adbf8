#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

#include "shell/network/FeedFetcher.h"

namespace hv {

// What the update feed announces: the newest version and the page that tells how to get it.
struct UpdateInfo {
  QString version;
  QUrl page;
  friend bool operator==(const UpdateInfo&, const UpdateInfo&) = default;
};

// The feed is a JSON object {"version": "1.2.0", "page": "https://..."}: a version of dot-separated
// numbers and an https page. Anything else is an error, with the reason.
std::variant<UpdateInfo, QString> parseUpdateFeed(const QByteArray& json);

// Compares two versions of dot-separated numbers, component by component as numbers (a missing
// component counts as 0): negative, 0 or positive. None when either is not such a version.
std::optional<int> compareVersions(const QString& a, const QString& b);

}  // namespace hv
