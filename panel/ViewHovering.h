#pragma once

#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

namespace hv {

// Reports the pointer hovering a view: true when it moves inside, false each time it leaves. Only the
// view's bottom-left 200 x 200 is tracked (every view that uses it is smaller); leaving that square
// counts as leaving. Entering alone reports nothing until the pointer moves. The view needs no mouse
// tracking of its own: moves over its children count too.
//
// FirstMove (cards, cells) reports true once per entry, at the first move; EveryMove (the bookmark
// card's toolbar) at every move. Every exit reports false, also one that follows no true.
class ViewHovering : public QObject {
 public:
  enum class Reports { FirstMove, EveryMove };
  static constexpr int kTrackedSide = 200;

  ViewHovering(QWidget& view, std::function<void(bool inside)> perform, Reports reports = Reports::FirstMove);

  // Replaces the callback; whether the pointer counts as inside is kept.
  void setPerform(std::function<void(bool inside)> perform);
  bool hovered() const { return hovered_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QRect trackedArea() const;
  void moved(QPoint position);
  void exited();

  QWidget& view_;
  std::function<void(bool)> perform_;
  Reports reports_;
  bool inArea_ = false;
  bool hovered_ = false;
};

}  // namespace hv
