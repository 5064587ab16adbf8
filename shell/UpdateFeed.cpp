/*
 * Parses the update feed's JSON and compares versions of dot-separated numbers. parseUpdateFeed
 * checks each field in turn and returns the first failure as a readable reason. compareVersions
 * accepts only strings that isVersion accepts, so both agree on what a version is.
 */
#include "shell/UpdateFeed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

namespace hv {
namespace {

bool isVersion(const QString& text) {
  // One to nine digits per component and one to six components, so each part fits a qlonglong.
  // Example: 1.2.0 passes; v1.2 and 1..2 fail.
  static const QRegularExpression pattern(QStringLiteral("^\\d{1,9}(\\.\\d{1,9}){0,5}$"));
  return pattern.match(text).hasMatch();
}

}  // namespace

std::variant<UpdateInfo, QString> parseUpdateFeed(const QByteArray& json) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  // A parse error and valid JSON that is not an object, such as an array, give the same reason.
  if (error.error != QJsonParseError::NoError || !document.isObject())
    return QStringLiteral("The update feed is not a JSON object.");
  const QJsonObject feed = document.object();
  const QString version = feed.value(QStringLiteral("version")).toString();
  if (!isVersion(version)) return QStringLiteral("The update feed has no valid version.");
  // StrictMode refuses malformed text instead of repairing it; a missing page becomes an invalid
  // URL, which the check below rejects.
  const QUrl page(feed.value(QStringLiteral("page")).toString(), QUrl::StrictMode);
  if (!page.isValid() || page.scheme() != QLatin1String("https") || page.host().isEmpty())
    return QStringLiteral("The update feed has no https page.");
  return UpdateInfo{version, page};
}

std::optional<int> compareVersions(const QString& a, const QString& b) {
  if (!isVersion(a) || !isVersion(b)) return std::nullopt;
  const QStringList left = a.split('.');
  const QStringList right = b.split('.');
  // Example: 1.2 against 1.2.0 compares 1 = 1, 2 = 2, then the missing part as 0 against 0, giving
  // 0. 1.10 against 1.9 gives 1, since 10 > 9.
  for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
    const qlonglong l = i < left.size() ? left[i].toLongLong() : 0;
    const qlonglong r = i < right.size() ? right[i].toLongLong() : 0;
    if (l != r) return l < r ? -1 : 1;
  }
  return 0;
}

}  // namespace hv
