// The module's one object: Qt's player behind the IntroMedia interface, its frames drawn by a plain widget.
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QObject>
#include <QPainter>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

#include "shell/media/FrameImage.h"
#include "shell/media/IntroMedia.h"

namespace hv {
namespace {

// The player and the picture of its latest frame, turned into an image on the CPU and painted like any
// other widget. A video widget would draw through OpenGL, and the driver it loads (with its compiler) is
// many times the size of the rest of the program and stays for the program's life. The loop stays hidden
// until its first frame that can be drawn; a video in a format it cannot draw leaves the column white. The
// player stops when the loop goes, so a view that is gone never plays on.
class VideoLoop : public QWidget {
 public:
  VideoLoop(const QString& path, QWidget* parent)
      : QWidget(parent), sink_(new QVideoSink(this)), player_(new QMediaPlayer(this)) {
    hide();
    player_->setVideoOutput(sink_);
    player_->setLoops(QMediaPlayer::Infinite);
    connect(sink_, &QVideoSink::videoFrameChanged, this, &VideoLoop::showFrame);
    player_->setSource(QUrl::fromLocalFile(path));
    player_->play();
  }
  ~VideoLoop() override { player_->stop(); }

  QVideoSink* sink() const { return sink_; }
  QMediaPlayer* player() const { return player_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QRect target(QPoint(), frame_.size().scaled(size(), Qt::KeepAspectRatio));
    target.moveCenter(rect().center());
    painter.drawImage(target, frame_);
  }

 private:
  void showFrame(const QVideoFrame& frame) {
    QImage image = frameImage(frame);
    if (image.isNull()) return;
    frame_ = std::move(image);
    if (isHidden()) show();
    update();
  }

  QVideoSink* sink_;
  QMediaPlayer* player_;
  QImage frame_;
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
    return {loop, loop->player(), loop->sink()};
  }
};

}  // namespace hv

#include "MediaModule.moc"
