#pragma once

#include <QtPlugin>

class QMediaPlayer;
class QString;
class QVideoSink;
class QWidget;

namespace hv {

// The media backend of the onboarding's video. It lives in a module of its own (media.so), so that Qt
// Multimedia and the sound and codec libraries behind it load when the onboarding first shows its video,
// not at every start of the program.
class IntroMedia {
 public:
  // What `play` made: `view` (a child of the given parent) draws the frames that the player hands to
  // `sink`, holds both and stops the player when it goes.
  struct Playback {
    QWidget* view = nullptr;
    QMediaPlayer* player = nullptr;
    QVideoSink* sink = nullptr;
  };

  virtual ~IntroMedia() = default;
  // Whether this system can decode an H.264 video in an MP4 file.
  virtual bool canPlay() const = 0;
  // Plays the file without controls in an endless loop; the view stays hidden until the first frame is
  // ready.
  virtual Playback play(const QString& path, QWidget* parent) = 0;
};

}  // namespace hv

#define HV_INTRO_MEDIA_IID "org.halverdine.IntroMedia/1"
Q_DECLARE_INTERFACE(hv::IntroMedia, HV_INTRO_MEDIA_IID)
