/*
 * Turns Qt's screens into Screen values and reports their changes. Ids live in ids_: watch assigns
 * one to each screen present at start or added later, screenRemoved erases it, and describe
 * assigns one to any screen it has not yet seen. Every change signal goes through changed, which
 * collapses a burst into a single screenParametersDidChange, sent from a zero-delay timer. Without
 * a QGuiApplication nothing is watched and both look-ups come back empty.
 */
#include "platform/x11/X11Screens.h"

#include <QGuiApplication>
#include <QTimer>

#include "platform/x11/Fnv.h"

namespace hv::x11 {

DisplayNumber displayNumberOf(const QString& name, const QString& manufacturer, const QString& model,
                              const QString& serialNumber) {
  // The hash starts from FNV-1a of no bytes, and each part's UTF-8 is then folded into the running
  // value, followed by one zero byte.
  std::uint32_t hash = fnv1a32({});
  for (const QString& part : {name, manufacturer, model, serialNumber}) {
    const QByteArray bytes = part.toUtf8();
    hash = fnv1a32(std::string_view(bytes.constData(), std::size_t(bytes.size())), hash);
    hash = fnv1a32(std::string_view("\0", 1), hash);  // so that ("ab","c") and ("a","bc") differ
  }
  return hash;
}

X11Screens::X11Screens() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  // A core-only application has no screens to watch.
  if (!app) return;
  for (QScreen* screen : QGuiApplication::screens()) watch(screen);
  // context_ is the receiver, so all of these connections end when this object is destroyed.
  QObject::connect(app, &QGuiApplication::screenAdded, &context_, [this](QScreen* screen) {
    watch(screen);
    changed();
  });
  QObject::connect(app, &QGuiApplication::screenRemoved, &context_, [this](QScreen* screen) {
    ids_.erase(screen);
    changed();
  });
  QObject::connect(app, &QGuiApplication::primaryScreenChanged, &context_, [this] { changed(); });
}

void X11Screens::watch(QScreen* screen) {
  // A screen that describe already numbered keeps its id, but its geometry signals are still
  // connected here.
  if (!ids_.count(screen)) ids_[screen] = nextId_++;
  QObject::connect(screen, &QScreen::geometryChanged, &context_, [this] { changed(); });
  QObject::connect(screen, &QScreen::availableGeometryChanged, &context_, [this] { changed(); });
}

void X11Screens::changed() {
  // Three changes in one turn: the first schedules the timer, the other two return here, and one
  // signal goes out.
  if (changePending_) return;
  changePending_ = true;
  QTimer::singleShot(0, &context_, [this] {
    changePending_ = false;
    screenParametersDidChange.send();
  });
}

Screen X11Screens::describe(QScreen* screen) const {
  // try_emplace takes nextId_ only for an unseen screen, and the counter is then advanced; the map
  // and counter are mutable because this const look-up may assign an id.
  auto [it, isNew] = ids_.try_emplace(screen, nextId_);
  if (isNew) ++nextId_;
  Screen s;
  s.id = it->second;
  s.displayNumber =
      displayNumberOf(screen->name(), screen->manufacturer(), screen->model(), screen->serialNumber());
  s.frame = QRectF(screen->geometry());
  s.visibleFrame = QRectF(screen->availableGeometry());
  s.scale = screen->devicePixelRatio();
  return s;
}

std::vector<Screen> X11Screens::screens() const {
  std::vector<Screen> list;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return list;
  for (QScreen* screen : QGuiApplication::screens()) list.push_back(describe(screen));
  return list;
}

std::optional<Screen> X11Screens::mainScreen() const {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::nullopt;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return std::nullopt;
  return describe(primary);
}

}  // namespace hv::x11
