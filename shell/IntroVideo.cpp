#include "shell/IntroVideo.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <utility>

#include "platform/OnDemandModule.h"

namespace hv {

IntroVideo::IntroVideo(const QString& path, QWidget* parent)
    : IntroVideo(path, OnDemandModule::pathOf(QString::fromLatin1(kPlayerName)), parent) {}

IntroVideo::IntroVideo(const QString& path, const QString& player, QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  if (path.isEmpty() || !QFileInfo(path).isFile()) return;
  if (!QFileInfo(player).isExecutable()) {
    static bool said = false;
    if (!std::exchange(said, true))
      std::fprintf(stderr, "halverdine: cannot start %s; the onboarding shows no video\n",
                   qPrintable(player));
    return;
  }
  player_ = new QProcess(this);
  // What the player says (no decoder, a file it cannot play) goes to our standard error.
  player_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  connect(player_, &QProcess::readyReadStandardOutput, this, &IntroVideo::readFrames);
  // The player ends with the program, however the program ends: the signal is asked for in the new
  // process before the player's own code runs, and a program that ended before the asking is no
  // longer the new process's parent.
  player_->setChildProcessModifier([program = ::getpid()] {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != program) ::_exit(1);
  });
  player_->start(player, {path});
}

// The player is killed and reaped once its end is reported: the column goes at once, whatever the player
// is doing.
IntroVideo::~IntroVideo() {
  if (!player_ || player_->state() == QProcess::NotRunning) return;
  player_->disconnect(this);
  player_->setParent(QCoreApplication::instance());
  connect(player_, &QProcess::stateChanged, player_, [player = player_](QProcess::ProcessState state) {
    if (state == QProcess::NotRunning) player->deleteLater();
  });
  player_->kill();
}

QString IntroVideo::resourcePath() {
  const QString folder = QCoreApplication::applicationDirPath();
  for (const QString& candidate : {folder + QStringLiteral("/../share/halverdine/") + kFileName,
                                   folder + QStringLiteral("/") + kFileName}) {
    if (QFileInfo(candidate).isFile()) return QFileInfo(candidate).canonicalFilePath();
  }
  return {};
}

void IntroVideo::paintEvent(QPaintEvent*) {
  if (frame_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QRect target(QPoint(), frame_.size().scaled(size(), Qt::KeepAspectRatio));
  target.moveCenter(rect().center());
  painter.drawImage(target, frame_);
}

void IntroVideo::readFrames() {
  QImage newest = stream_.add(player_->readAllStandardOutput());
  if (stream_.broken()) {
    std::fputs("halverdine: the onboarding's video player wrote what is no video; it shows none\n", stderr);
    player_->kill();
    return;
  }
  if (newest.isNull()) return;
  frame_ = std::move(newest);
  update();
}

}  // namespace hv
