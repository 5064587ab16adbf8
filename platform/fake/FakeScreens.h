#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/PanelWindow.h"
#include "platform/Screens.h"

namespace hv::fake {

class FakeScreens : public Screens {
 public:
  std::vector<Screen> list{{1, DisplayNumber{1}, QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)}};

  std::vector<Screen> screens() const override { return list; }
  std::optional<Screen> mainScreen() const override {
    if (list.empty()) return std::nullopt;
    return list.front();
  }
};

// A panel that records what is done to it. Fades complete when the manual clock reaches their end.
class FakePanelWindow : public PanelWindow {
 public:
  FakePanelWindow(MainQueue& queue, const Screen& screen) : queue_(queue), screen_(screen) {}

  void setFrame(const QRectF& frame, bool) override {
    use("frame");
    frame_ = frame;
  }
  // Ordered front, it has a frame on screen at once (unless `draws` is off).
  void orderFrontRegardless() override {
    use("front");
    onScreen_ = true;
    if (draws && handlerOwner && handlerOwner->frameShown) handlerOwner->frameShown();
  }
  void makeKey() override {
    use("key");
    key_ = true;
  }
  void resignKey() override { key_ = false; }
  void orderOut() override {
    use("out");
    onScreen_ = false;
  }
  void close() override {
    closed_ = true;
    onScreen_ = false;
  }
  void animateAlpha(double to, Duration duration, std::function<void()> completion) override {
    use(to > alpha_ ? "fade in" : "fade out");
    queue_.asyncAfter(duration, [this, to, completion = std::move(completion)] {
      alpha_ = to;
      if (completion) completion();
    });
  }
  double alpha() const override { return alpha_; }
  std::optional<Screen> screen() const override { return screen_; }

  // A key-down reaching the panel, delivered to the handler the engine set (none once it dropped the panel).
  void pressKey(int keyCode) {
    if (handlerOwner && handlerOwner->keyDown) handlerOwner->keyDown(keyCode);
  }
  PanelWindow* handlerOwner = nullptr;
  bool draws = true;

  const QRectF& frame() const { return frame_; }
  bool onScreen() const { return onScreen_; }
  bool isKey() const { return key_; }
  bool closed() const { return closed_; }
  // Every operation made on the panel, in order; one made after it was closed is marked so.
  const std::vector<std::string>& log() const { return log_; }

 private:
  void use(const std::string& what) { log_.push_back(closed_ ? what + " after close" : what); }

  MainQueue& queue_;
  std::optional<Screen> screen_;
  QRectF frame_;
  double alpha_ = 0;
  bool onScreen_ = false;
  bool key_ = false;
  bool closed_ = false;
  std::vector<std::string> log_;
};

// Makes fake panels and keeps them alive (also after the engine drops them), so tests can inspect them.
class FakePanelFactory : public PanelFactory {
 public:
  explicit FakePanelFactory(MainQueue& queue) : queue_(queue) {}
  std::unique_ptr<PanelWindow> createPanel(const Screen& screen) override {
    if (creating) creating();
    auto panel = std::make_unique<Proxy>(std::make_shared<FakePanelWindow>(queue_, screen));
    created.push_back(panel->target);
    return panel;
  }
  std::vector<std::shared_ptr<FakePanelWindow>> created;
  // Called as each panel is about to be made.
  std::function<void()> creating;

 private:
  // Forwards to a panel the factory keeps; the key handler set on it reaches the fake.
  struct Proxy : PanelWindow {
    explicit Proxy(std::shared_ptr<FakePanelWindow> t) : target(std::move(t)) { target->handlerOwner = this; }
    ~Proxy() override { target->handlerOwner = nullptr; }
    void setFrame(const QRectF& f, bool d) override { target->setFrame(f, d); }
    void orderFrontRegardless() override { target->orderFrontRegardless(); }
    void makeKey() override { target->makeKey(); }
    void resignKey() override { target->resignKey(); }
    void orderOut() override { target->orderOut(); }
    void close() override { target->close(); }
    void animateAlpha(double to, Duration d, std::function<void()> c) override {
      target->animateAlpha(to, d, std::move(c));
    }
    double alpha() const override { return target->alpha(); }
    std::optional<Screen> screen() const override { return target->screen(); }
    std::shared_ptr<FakePanelWindow> target;
  };
  MainQueue& queue_;
};

}  // namespace hv::fake
