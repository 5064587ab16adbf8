#pragma once

#include <QObject>
#include <QPixmap>

#include "model/Bookmark.h"
#include "model/RunningApplication.h"

namespace hv {

// The icons of the panel's cards. Every call answers at once: with the icon when it is known, else with
// the fallback "app-icon-128x128"; `iconsChanged` tells the views to ask again once a looked-up icon
// has arrived.
class IconCache : public QObject {
  Q_OBJECT

 public:
  static IconCache& shared();

  // A running application's icon, `size` logical pixels square.
  QPixmap applicationIcon(const RunningApplication& application, int size);
  // An application, file or folder bookmark's icon (a file shows the application that opens it).
  QPixmap bookmarkIcon(const Bookmark& bookmark, int size);
  // The fallback of both.
  static QPixmap fallbackIcon(int size);

 signals:
  void iconsChanged();
};

}  // namespace hv
