// The module's one object: Qt's player and video widget behind the IntroMedia interface.
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include "shell/media/IntroMedia.h"

namespace hv {
namespace {

// The player and its view; the player stops when the loop goes, so a view that is gone never plays on.
class VideoLoop : public QWidget {
 public:
  VideoLoop(const QString& path, QWidget* parent)
      : QWidget(parent), view_(new QVideoWidget(this)), player_(new QMediaPlayer(this)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(view_);
    view_->hide();
    player_->setVideoOutput(view_);
    player_->setLoops(QMediaPlayer::Infinite);
    QVideoWidget* view = view_;
    connect(view_->videoSink(), &QVideoSink::videoFrameChanged, view_, [view](const QVideoFrame& frame) {
      if (frame.isValid() && view->isHidden()) view->show();
    });
    player_->setSource(QUrl::fromLocalFile(path));
    player_->play();
  }
  ~VideoLoop() override { player_->stop(); }

  QVideoWidget* view() const { return view_; }
  QMediaPlayer* player() const { return player_; }

 private:
  QVideoWidget* view_;
  QMediaPlayer* player_;
};

}  // namespace

class MediaModule : public QObject, public IntroMedia {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID HV_INTRO_MEDIA_IID)
  Q_INTERFACES(hv::IntroMedia)

 public:
  bool canPlay() const override {
    // Asked without a container: Qt 6.4's GStreamer backend plays MP4 but does not list it as decodable.
    return QMediaFormat().supportedVideoCodecs(QMediaFormat::Decode).contains(QMediaFormat::VideoCodec::H264);
  }

  Playback play(const QString& path, QWidget* parent) override {
    auto* loop = new VideoLoop(path, parent);
    return {loop, loop->player(), loop->view()};
  }
};

}  // namespace hv

#include "MediaModule.moc"
