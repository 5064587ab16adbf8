// The window list (every space of every display, with previews) and the accessibility elements of the
// same windows, which activation needs to raise one.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <unordered_map>

#include "model/Models.h"
#include "switcher/SwitcherCore.h"

namespace hv {
namespace {

using WindowInfoMap = std::unordered_map<WindowNumber, WindowInfo>;
using PreviewMap = std::unordered_map<WindowNumber, std::optional<QImage>>;

std::optional<std::string> windowTitle(const WindowServer& server, WindowNumber window) {
  if (auto title = server.windowTitle(window)) return title;
  return server.windowOwnerName(window);
}

// The public list's records of the named, bounded normal windows; a later record of a number wins.
WindowInfoMap windowInfoMap(const WindowServer& server) {
  WindowInfoMap info;
  for (WindowInfo& window : server.windowList(false).value_or(std::vector<WindowInfo>{})) {
    if (SwitcherCore::hasWindowBounds(window)) info.insert_or_assign(window.number, std::move(window));
  }
  return info;
}

// A listed window keeps its last preview until a capture replaces it.
PreviewMap knownPreviews(const std::vector<RunningWindow>& list) {
  PreviewMap previews;
  for (const RunningWindow& known : list) previews.try_emplace(known.windowNumber, known.image);
  return previews;
}

// The normal windows on one space, front to back; a window on several spaces is listed for each.
void collectSpaceWindows(const WindowServer& server, SpaceId space, const WindowInfoMap& info,
                         const PreviewMap& previews, std::vector<RunningWindow>& list) {
  const int normalLevel = server.normalWindowLevel();
  for (WindowNumber number : server.windowsOnSpace(space)) {
    if (server.windowLevel(number) != normalLevel) continue;
    auto record = info.find(number);
    if (record == info.end() || !record->second.ownerPid) continue;
    auto window = SwitcherCore::makeRunningWindow(number, *record->second.ownerPid, space);
    if (!window) continue;
    if (auto preview = previews.find(number); preview != previews.end()) window->image = preview->second;
    list.push_back(std::move(*window));
  }
}

// Does a read of `newer` make a pending read of `older` needless?
bool covers(const SwitcherCore::ApplicationScope& newer, const SwitcherCore::ApplicationScope& older) {
  return !newer || (older && older->processIdentifier == newer->processIdentifier);
}

}  // namespace

std::vector<RunningWindow> SwitcherCore::listWindows() {
  if (!canSwitchWindows()) return {};
  const WindowServer& server = platform().windowServer;
  const auto snapshot = server.holdState();
  const std::vector<DisplaySpaces> displays = server.managedDisplaySpaces();
  std::vector<SpaceId>& currentSpaces = shared().currentSpacess;
  currentSpaces.clear();
  const WindowInfoMap info = windowInfoMap(server);
  const PreviewMap previews = knownPreviews(model().windows());
  std::vector<RunningWindow> list;
  for (const DisplaySpaces& display : displays) {
    if (display.currentSpace) currentSpaces.push_back(*display.currentSpace);
    for (SpaceId space : display.spaces) collectSpaceWindows(server, space, info, previews, list);
  }
  return list;
}

bool SwitcherCore::hasWindowBounds(const WindowInfo& window) {
  return window.layer == 0 && window.name && !window.name->empty() && window.bounds &&
         *window.bounds != QRectF(0, 0, 0, 0);
}

std::optional<RunningWindow> SwitcherCore::makeRunningWindow(WindowNumber number, Pid owner, SpaceId space) {
  auto title = windowTitle(platform().windowServer, number);
  if (!title) return std::nullopt;
  RunningWindow window;
  window.windowNumber = number;
  window.title = std::move(*title);
  window.owner = owner;
  window.space = space;
  return window;
}

void SwitcherCore::refreshWindowList() {
  storeWindowList(listWindows());
  refreshWindowPreviews(model().windows());
}

// A capture without a compositor redirects the windows it reads, and the X server then has every one of
// them repainted, twice: begun at the press, that work stands between the panels and their first frame.
void SwitcherCore::refreshWindowListOnceShown() {
  SwitcherCore& core = shared();
  storeWindowList(listWindows());
  if (core.previewDeadline_) core.previewDeadline_->cancel();
  core.framesAwaited_ = core.windows.size();
  core.previewDeadline_ = platform().mainQueue.asyncAfter(kSecondShowPass, [] { captureAwaitedPreviews(); });
}

void SwitcherCore::onPanelFrameShown() {
  std::optional<std::size_t>& awaited = shared().framesAwaited_;
  if (awaited && *awaited > 0 && --*awaited == 0) captureAwaitedPreviews();
}

void SwitcherCore::captureAwaitedPreviews() {
  SwitcherCore& core = shared();
  if (!core.framesAwaited_) return;
  core.framesAwaited_.reset();
  if (core.previewDeadline_) core.previewDeadline_->cancel();
  refreshWindowPreviews(model().windows());
}

void SwitcherCore::storeWindowList(std::vector<RunningWindow> list) {
  ++shared().windowListGeneration_;
  model().windows = std::move(list);
}

// One capture at a time, the latest list first: a pending capture of an older list is dropped. The shown
// spaces are read here, on the main thread, together with the list they belong to. Nothing is captured
// while the switcher is hidden, also when a capture's turn comes after the switch ended: without a
// compositor a capture redirects every window it reads, and its previews would be dropped unseen. The
// list still follows the desktop, and the next showing captures anyway.
void SwitcherCore::refreshWindowPreviews(std::vector<RunningWindow> windows) {
  SwitcherCore& core = shared();
  if (core.previewWork_) core.previewWork_->cancel();
  core.previewWork_ = core.previewWorker_.submit(
      [windows = std::move(windows), spaces = core.currentSpacess, generation = core.windowListGeneration_,
       &server = core.platform_.windowServer]() -> SerialWorker::Work {
        if (!model().visible()) return {};
        return
            [windows, spaces, generation, height = previewPixelHeight(), &server]() -> SerialWorker::Finish {
              auto captured = captureWindowPreviews(windows, spaces, height, server);
              return [generation, captured = std::move(captured)]() mutable {
                handOverPreviews(generation, std::move(captured));
              };
            };
      });
}

// A capture of the list the model still holds replaces it. One of an older list never brings back
// closed windows or drops new ones: only its previews go, by window number, into the current list. One
// that ends after the switch ended is dropped: the hidden panels still hold the last showing's previews,
// and these beside them would keep a second set in memory until the next showing.
void SwitcherCore::handOverPreviews(std::uint64_t generation, std::vector<RunningWindow> captured) {
  if (!model().visible()) return;
  if (generation == shared().windowListGeneration_) {
    model().windows = std::move(captured);
    return;
  }
  std::unordered_map<WindowNumber, QImage> previews;
  for (const RunningWindow& w : captured) {
    if (w.image) previews.emplace(w.windowNumber, *w.image);
  }
  std::vector<RunningWindow> current = model().windows();
  bool changed = false;
  for (RunningWindow& w : current) {
    auto preview = previews.find(w.windowNumber);
    if (preview == previews.end()) continue;
    w.image = preview->second;
    changed = true;
  }
  if (changed) model().windows = std::move(current);
}

int SwitcherCore::previewPixelHeight() {
  double scale = 1;
  for (const Screen& screen : platform().screens.screens()) scale = std::max(scale, screen.scale);
  return static_cast<int>(std::ceil(RunningWindow::kPictureHeight * scale));
}

std::vector<RunningWindow> SwitcherCore::captureWindowPreviews(const std::vector<RunningWindow>& windows,
                                                               const std::vector<SpaceId>& currentSpaces,
                                                               int height, const WindowServer& server) {
  std::vector<RunningWindow> shown;
  std::vector<RunningWindow> others;
  for (const RunningWindow& w : windows) {
    const bool isShown =
        std::find(currentSpaces.begin(), currentSpaces.end(), w.space) != currentSpaces.end();
    (isShown ? shown : others).push_back(w);
  }
  std::vector<WindowNumber> numbers;
  numbers.reserve(shown.size());
  for (const RunningWindow& w : shown) numbers.push_back(w.windowNumber);
  std::vector<std::optional<QImage>> images = server.captureWindows(numbers, height);
  std::vector<RunningWindow> result;
  result.reserve(windows.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const RunningWindow& w = shown[i];
    auto title = windowTitle(server, w.windowNumber);
    if (!title) continue;  // gone meanwhile
    RunningWindow fresh;
    fresh.windowNumber = w.windowNumber;
    fresh.title = std::move(*title);
    fresh.owner = w.owner;
    fresh.space = w.space;
    if (images[i]) fresh.image = downscaled(*images[i], height);
    result.push_back(std::move(fresh));
  }
  result.insert(result.end(), others.begin(), others.end());
  return result;
}

std::optional<QImage> SwitcherCore::downscaled(const QImage& image, double height) {
  if (height >= image.height()) return image;
  const double width = height / image.height() * image.width();
  QImage scaled = image.scaled(static_cast<int>(width), static_cast<int>(height), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
  if (scaled.isNull()) {
    std::cout << "Failed to create graphics context." << std::endl;
    return std::nullopt;
  }
  return scaled;
}

void SwitcherCore::loadWindowsAXUI(const ApplicationScope& application) {
  SerialWorker::Work work = beginWindowsAXUIRead(application);
  if (!work) return;
  if (SerialWorker::Finish finish = work()) platform().mainQueue.async(std::move(finish));
}

void SwitcherCore::reloadWindowsAXUI(const ApplicationScope& application) {
  SwitcherCore& core = shared();
  if (core.getWindowsAXUIWork && covers(application, core.getWindowsAXUIScope_))
    core.getWindowsAXUIWork->cancel();
  core.getWindowsAXUIScope_ = application;
  core.getWindowsAXUIWork =
      core.accessibilityWorker_.submit([application] { return beginWindowsAXUIRead(application); });
}

// The part of a read that needs the main thread: the settings and the list of applications.
SerialWorker::Work SwitcherCore::beginWindowsAXUIRead(const ApplicationScope& scope) {
  if (!canSwitchWindows()) {
    platform().mainQueue.async([] { model().windowsAXUI = {}; });
    return {};
  }
  Accessibility& accessibility = platform().accessibility;
  std::vector<RunningApplicationInfo> applications = scope ? std::vector{*scope} : regularApplications();
  return [&accessibility, applications = std::move(applications), scope]() -> SerialWorker::Finish {
    if (!accessibility.isProcessTrusted(true)) {
      std::cout << "Accessibility permissions are not granted." << std::endl;
      return {};
    }
    auto read = collectWindowsAXUI(accessibility, applications);
    return [read = std::move(read), scope] { mergeWindowsAXUI(read, scope); };
  };
}

std::map<WindowNumber, WindowAXUI> SwitcherCore::collectWindowsAXUI(
    Accessibility& accessibility, const std::vector<RunningApplicationInfo>& applications) {
  std::map<WindowNumber, WindowAXUI> read;
  for (const RunningApplicationInfo& application : applications) {
    if (!application.bundleIdentifier) continue;
    const auto elements = accessibility.windowsOfApplication(application.processIdentifier);
    if (!elements) continue;
    for (AXElement element : *elements) {
      WindowAXUI entry;
      entry.window = element;
      entry.windowId = accessibility.windowNumberOf(element);
      entry.bundleIdentifier = *application.bundleIdentifier;
      entry.owner = application.processIdentifier;
      read.insert_or_assign(entry.windowId, std::move(entry));
    }
  }
  return read;
}

void SwitcherCore::mergeWindowsAXUI(const std::map<WindowNumber, WindowAXUI>& read,
                                    const ApplicationScope& scope) {
  model().windowsAXUI.modify([&](std::map<WindowNumber, WindowAXUI>& map) {
    if (scope) {
      std::erase_if(map, [&](const auto& entry) { return entry.second.owner == scope->processIdentifier; });
    } else {
      map.clear();
    }
    for (const auto& [number, entry] : read) map.insert_or_assign(number, entry);
  });
}

}  // namespace hv
