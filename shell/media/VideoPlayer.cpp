// The onboarding video's player, a program of its own: lib/halverdine/video-player <file> decodes the file
// in an endless loop and writes each frame to standard output, as its width and height (two 32-bit
// numbers in the machine's order) followed by its rows of 32-bit RGB pixels (0xffRRGGBB), row after row
// without padding.
//
// Qt Multimedia, the media framework and its codecs load in this process alone, and everything they hold
// goes when it ends, as soon as the onboarding's video column goes: in the program they would stay for
// its whole life, since the media framework never unloads what it loaded. It draws nothing itself and
// connects to no display, so no OpenGL driver loads either.
//
// Ends with status 0 when standard output closes, 2 when this system cannot decode H.264 video, 3 when the
// file cannot be played, 64 for a wrong call. The program that starts it has the kernel end it when that
// program ends (shell/IntroVideo.cpp), before any of its code runs here.
#include <unistd.h>

#include <QGuiApplication>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <csignal>
#include <cstdint>
#include <cstdio>

#include "shell/media/FrameImage.h"

namespace {

bool writeAll(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes, size);
    if (written <= 0) return false;
    bytes += written;
    size -= std::size_t(written);
  }
  return true;
}

bool writeFrame(const QImage& frame) {
  const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
  const std::uint32_t size[2] = {std::uint32_t(rgb.width()), std::uint32_t(rgb.height())};
  if (!writeAll(size, sizeof size)) return false;
  for (int row = 0; row < rgb.height(); ++row) {
    if (!writeAll(rgb.constScanLine(row), std::size_t(rgb.width()) * 4)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // a closed output ends the loop below, quietly
  // The platform without a display: the player needs a GUI application, the frames no window.
  qputenv("QT_QPA_PLATFORM", "minimal");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: video-player <video file>\n", stderr);
    return 64;
  }
  // Asked without a container: Qt 6.4's GStreamer backend plays MP4 but does not list it as decodable.
  if (!QMediaFormat().supportedVideoCodecs(QMediaFormat::Decode).contains(QMediaFormat::VideoCodec::H264)) {
    std::fputs("halverdine: this system cannot decode H.264 video; the onboarding shows no video\n", stderr);
    return 2;
  }

  QVideoSink sink;
  QMediaPlayer player;
  player.setVideoOutput(&sink);
  player.setLoops(QMediaPlayer::Infinite);
  QObject::connect(&sink, &QVideoSink::videoFrameChanged, &app, [&app](const QVideoFrame& frame) {
    const QImage image = hv::frameImage(frame);
    if (!image.isNull() && !writeFrame(image)) app.exit(0);
  });
  QObject::connect(
      &player, &QMediaPlayer::errorOccurred, &app, [&app](QMediaPlayer::Error, const QString& error) {
        std::fprintf(stderr, "halverdine: the onboarding's video cannot be played: %s\n", qPrintable(error));
        app.exit(3);
      });
  player.setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
  player.play();
  return app.exec();
}
