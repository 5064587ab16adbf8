#include "shell/IntroVideo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVBoxLayout>

#include "platform/OnDemandModule.h"
#include "shell/media/IntroMedia.h"

namespace hv {

IntroVideo::IntroVideo(const QString& path, QWidget* parent)
    : IntroVideo(path, path.isEmpty() || !QFileInfo(path).isFile() ? nullptr : media(), parent) {}

IntroVideo::IntroVideo(const QString& path, IntroMedia* media, QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  if (!media || path.isEmpty() || !QFileInfo(path).isFile() || !media->canPlay()) return;

  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  const IntroMedia::Playback playback = media->play(path, this);
  stack->addWidget(playback.view);
  player_ = playback.player;
  view_ = playback.view;
  sink_ = playback.sink;
}

QString IntroVideo::resourcePath() {
  const QString folder = QCoreApplication::applicationDirPath();
  for (const QString& candidate : {folder + QStringLiteral("/../share/halverdine/") + kFileName,
                                   folder + QStringLiteral("/") + kFileName}) {
    if (QFileInfo(candidate).isFile()) return QFileInfo(candidate).canonicalFilePath();
  }
  return {};
}

IntroMedia* IntroVideo::media() {
  static OnDemandModule module(QStringLiteral("media.so"), QStringLiteral("the onboarding shows no video"));
  return module.instance<IntroMedia>();
}

bool IntroVideo::canPlay() {
  IntroMedia* backend = media();
  return backend && backend->canPlay();
}

}  // namespace hv
