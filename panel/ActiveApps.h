#pragma once

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

#include "panel/ActiveAppsViewModel.h"
#include "panel/DeferredUpdate.h"

namespace hv {

class ApplicationCard;
class WindowsPanelView;

// The row of running applications at the top of a panel: one card per application, side by side, with
// 25 on each side. Hovering a card selects its application (and, with several windows, the first
// one); clicking it selects the application and closes the switcher, activating it. The row carries the
// windows strip, which it places in the panel's root view above the row. It reads its screen from the
// screen environment; it takes no pointer while an ancestor is closed to it.
class ActiveApps : public QWidget {
  Q_OBJECT

 public:
  using ViewModel = ActiveAppsViewModel;

  explicit ActiveApps(QWidget* parent);
  ~ActiveApps() override;

  ViewModel& viewModel() { return *viewModel_; }
  WindowsPanelView* windowsStrip() const { return strip_; }
  std::vector<ApplicationCard*> cards() const;
  // Whether hover and clicks count now: the row is enabled and no ancestor is closed to the pointer.
  bool acceptsPointer() const;

  QSize sizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();
  void attachStrip();
  void placeStrip();

  std::unique_ptr<ViewModel> viewModel_;
  std::map<QUuid, ApplicationCard*> cards_;
  std::vector<QUuid> order_;
  QPointer<WindowsPanelView> strip_;
  std::vector<QPointer<QWidget>> watched_;
  DeferredUpdate refreshLater_{*this, [this] { refresh(); }};
  Subscription willChange_;
};

}  // namespace hv
