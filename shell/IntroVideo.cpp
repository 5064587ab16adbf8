#include "shell/IntroVideo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

namespace hv {

IntroVideo::IntroVideo(const QString& path, QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  if (path.isEmpty() || !QFileInfo(path).isFile() || !canPlay()) return;

  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  view_ = new QVideoWidget(this);
  view_->hide();
  stack->addWidget(view_);
  player_ = new QMediaPlayer(this);
  player_->setVideoOutput(view_);
  player_->setLoops(QMediaPlayer::Infinite);
  QVideoWidget* view = view_;
  connect(view_->videoSink(), &QVideoSink::videoFrameChanged, view_, [view](const QVideoFrame& frame) {
    if (frame.isValid() && view->isHidden()) view->show();
  });
  player_->setSource(QUrl::fromLocalFile(path));
  player_->play();
}

IntroVideo::~IntroVideo() {
  if (player_) player_->stop();
}

QString IntroVideo::resourcePath() {
  const QString folder = QCoreApplication::applicationDirPath();
  for (const QString& candidate : {folder + QStringLiteral("/../share/halverdine/") + kFileName,
                                   folder + QStringLiteral("/") + kFileName}) {
    if (QFileInfo(candidate).isFile()) return QFileInfo(candidate).canonicalFilePath();
  }
  return {};
}

bool IntroVideo::canPlay() {
  // Asked without a container: Qt 6.4's GStreamer backend plays MP4 but does not list it as decodable.
  return QMediaFormat().supportedVideoCodecs(QMediaFormat::Decode).contains(QMediaFormat::VideoCodec::H264);
}

}  // namespace hv
