#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include "shell/VideoFrameStream.h"

class QProcess;

namespace hv {

// The onboarding's first picture: our own short video, without controls, looping for as long as the
// column is shown. The video player (lib/halverdine/video-player) decodes it in a process of its own and
// hands over its frames, which the column paints: the media libraries and all they hold stay out of the
// program and go when the player ends with the column. Nothing is drawn before the first frame; a missing
// file or player, or a system without an H.264 decoder, leaves the column white. Each new column starts
// from the beginning.
class IntroVideo : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kFileName = "onboarding-3.mp4";
  static constexpr const char* kPlayerName = "video-player";

  // `path`: the video file; empty or missing gives the white column.
  explicit IntroVideo(const QString& path, QWidget* parent = nullptr);
  // With the player program at `player`.
  IntroVideo(const QString& path, const QString& player, QWidget* parent = nullptr);
  ~IntroVideo() override;

  // Where the installed program keeps the video (share/halverdine beside its bin folder), else beside
  // the binary (a build tree); empty when neither has it.
  static QString resourcePath();

  // The player's process; null for the white column.
  QProcess* player() const { return player_; }
  // The frame shown; null before the first.
  const QImage& frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void readFrames();

  QProcess* player_ = nullptr;
  VideoFrameStream stream_;
  QImage frame_;
};

}  // namespace hv
