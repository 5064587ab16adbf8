#pragma once

#include <QString>
#include <QWidget>

class QMediaPlayer;
class QVideoSink;

namespace hv {

class IntroMedia;

// The onboarding's first picture: our own short video, without controls, looping for as long as the
// column is shown. The player's view stays hidden until the first frame is ready; a missing file, a
// missing media module or a system without an H.264 decoder leaves the column white. Each new column
// starts from the beginning; the player stops when the column goes.
class IntroVideo : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kFileName = "onboarding-3.mp4";

  // `path`: the video file; empty or missing gives the white column. The media backend is the module
  // `media()`, or the one given (none: the white column).
  explicit IntroVideo(const QString& path, QWidget* parent = nullptr);
  IntroVideo(const QString& path, IntroMedia* media, QWidget* parent = nullptr);

  // Where the installed program keeps the video (share/halverdine beside its bin folder), else beside
  // the binary (a build tree); empty when neither has it.
  static QString resourcePath();
  // The media module, loaded at the first call (the first video shown); none when it cannot be loaded.
  static IntroMedia* media();
  // Whether this system can decode an H.264 video in an MP4 file.
  static bool canPlay();

  // Null for the white column.
  QMediaPlayer* player() const { return player_; }
  QWidget* videoView() const { return view_; }
  QVideoSink* videoSink() const { return sink_; }

 private:
  QMediaPlayer* player_ = nullptr;
  QWidget* view_ = nullptr;
  QVideoSink* sink_ = nullptr;
};

}  // namespace hv
