/*
 * Draws the onboarding's permission rows. The carousel picks up to three rows around the first
 * missing permission and gives each a colour and an opacity. It stacks them as
 * PermissionsCarouselItem widgets with a one-pixel rule above, between and below. Each item shows
 * a state icon and a title; clicking the icon opens a popup under it with an image and help text
 * for that permission. The item's help flag tracks whether that popup still exists.
 */
#include "shell/PermissionsCarousel.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "uikit/Divider.h"
#include "uikit/Images.h"
#include "uikit/Palette.h"
#include "uikit/Text.h"

namespace hv {
namespace {

constexpr int kRowHeight = 25;
constexpr int kIconSize = 16;
constexpr int kPopoverWidth = 500;
constexpr QSize kHelpImage{500, 314};

}  // namespace

PermissionsCarousel::PermissionsCarousel(std::vector<PermissionData> permissions, QWidget* parent)
    : QWidget(parent), permissions_(std::move(permissions)) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);
  // Only the chosen rows get widgets; permissions_ keeps the full list.
  const auto visible = visiblePermissions(permissions_);
  auto rule = [this, stack] { stack->addWidget(new kit::Divider(0, 1, kit::Color::Gray::grayF1(), this)); };
  // With no rows there are no rules either.
  if (!visible.empty()) rule();
  for (std::size_t i = 0; i < visible.size(); ++i) {
    stack->addWidget(
        new PermissionsCarouselItem(visible[i], rowColor(visible[i]), rowOpacity(visible, i), this));
    rule();
  }
}

// f is the index of the first missing row, or the last index when all rows are granted. With five
// rows and index 2 missing, first = 1 and end = 4, which shows rows 1 to 3. With index 4 missing,
// first = 3 and end = 5, and the loop widens first to 2 so that three rows show. Fewer than three
// rows show only when the list itself is shorter.
std::vector<PermissionsCarousel::PermissionData> PermissionsCarousel::visiblePermissions(
    const std::vector<PermissionData>& permissions) {
  const std::size_t n = permissions.size();
  if (n == 0) return {};
  const auto missing = std::find_if(permissions.begin(), permissions.end(),
                                    [](const PermissionData& p) { return !p.enabled; });
  const std::size_t f = missing == permissions.end() ? n - 1 : std::size_t(missing - permissions.begin());
  // Handled apart because f - 1 below would wrap around when the unsigned f is zero.
  if (f == 0) return {permissions.begin(), permissions.begin() + long(std::min<std::size_t>(3, n))};
  std::size_t first = f - 1;
  const std::size_t end = std::min(f + 2, n);
  while (end - first < 3 && first > 0) --first;
  return {permissions.begin() + long(first), permissions.begin() + long(end)};
}

// Looks for the first missing row within the visible list itself, so when all rows are granted,
// every row gets 0.2.
double PermissionsCarousel::rowOpacity(const std::vector<PermissionData>& visible, std::size_t position) {
  const auto missing =
      std::find_if(visible.begin(), visible.end(), [](const PermissionData& p) { return !p.enabled; });
  const bool firstMissing = missing != visible.end() && std::size_t(missing - visible.begin()) == position;
  return firstMissing ? 1.0 : 0.2;
}

hv::Color PermissionsCarousel::rowColor(const PermissionData& row) {
  return row.enabled ? hv::Color{0, 0, 0, 1} : kit::Color::Base::green();
}

PermissionsCarouselItem::PermissionsCarouselItem(PermissionsCarousel::PermissionData permission,
                                                 hv::Color color, double opacity, QWidget* parent)
    : QWidget(parent), permission_(std::move(permission)), opacity_(opacity) {
  setFixedHeight(kRowHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  auto* icon = new QToolButton(this);
  icon->setAutoRaise(true);
  icon->setCursor(Qt::PointingHandCursor);
  icon->setFixedSize(kIconSize, kIconSize);
  icon->setIconSize(QSize(kIconSize, kIconSize));
  icon->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
  // The image name also serves as the icon's accessible name.
  const QString image = permission_.enabled ? QStringLiteral("complete") : QStringLiteral("info");
  icon->setIcon(
      QIcon(kit::image(QStringLiteral("shell/") + image, QSizeF(kIconSize, kIconSize), devicePixelRatioF())));
  icon->setAccessibleName(image);
  connect(icon, &QToolButton::clicked, this, [this] { showHelp(); });
  icon_ = icon;
  auto* title = new kit::Text(permission_.title, kit::TextStyle::contentS(), this);
  title->setColor(color);
  title->setFixedHeight(21);
  title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  row->addWidget(icon);
  row->addWidget(title, 1);
  // The effect dims the whole row, icon and title alike, and the item owns it once set.
  auto* effect = new QGraphicsOpacityEffect(this);
  effect->setOpacity(opacity_);
  setGraphicsEffect(effect);
}

QString PermissionsCarouselItem::helpImage(Permission permission) {
  // Every permission other than Accessibility gets the screen-recording image, and likewise the
  // screen-recording text below.
  return permission == Permission::Accessibility ? QStringLiteral("accessabily-screen@onboarding")
                                                 : QStringLiteral("screen-recording@onboarding");
}

QString PermissionsCarouselItem::helpText(Permission permission) {
  if (permission == Permission::Accessibility) {
    return QStringLiteral(
        "Halverdine switches windows through your window manager. It needs an X11 session with a window "
        "manager that lists its windows and lets programs activate them (the EWMH hints _NET_CLIENT_LIST "
        "and _NET_ACTIVE_WINDOW).");
  }
  return QStringLiteral(
      "Halverdine reads the window previews from the X server. It needs an X11 session where window contents "
      "can be captured (the Composite extension) and no security policy that forbids it.");
}

QWidget* PermissionsCarouselItem::showHelp() {
  // A Qt::Popup frame closes on a click outside it. With WA_DeleteOnClose, closing deletes it,
  // which fires the destroyed handler below.
  auto* popover = new QFrame(this, Qt::Popup);
  popover->setAttribute(Qt::WA_DeleteOnClose);
  popover->setObjectName(QStringLiteral("help"));
  popover->setStyleSheet(QStringLiteral("QFrame#help { background: white; border: 1px solid #DCDCDC; }"));
  popover->setFixedWidth(kPopoverWidth);
  auto* stack = new QVBoxLayout(popover);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);
  auto* picture = new QLabel(popover);
  picture->setFixedSize(kHelpImage);
  picture->setPixmap(kit::image(QStringLiteral("shell/") + helpImage(permission_.permission), kHelpImage,
                                devicePixelRatioF()));
  stack->addWidget(picture);
  auto* padding = new QVBoxLayout();
  padding->setContentsMargins(22, 16, 22, 18);
  auto* text = new kit::Text(helpText(permission_.permission), kit::TextStyle::contentM(), popover);
  text->setColor(kit::Color::Gray::gray50());
  // The popover width less the 22-pixel side margins: 500 - 44 = 456. The height is fixed for that
  // width.
  const int textWidth = kPopoverWidth - 2 * 22;
  text->setFixedSize(textWidth, text->heightForWidth(textWidth));
  padding->addWidget(text);
  stack->addLayout(padding);
  help_ = true;
  // The popover is a child of this item and can be destroyed while the item itself is going away.
  // The QPointer lets the handler skip the item then.
  QPointer<PermissionsCarouselItem> self(this);
  connect(popover, &QObject::destroyed, this, [self] {
    if (self) self->help_ = false;
  });
  // Sized before it is placed, so width() below is the final width.
  popover->adjustSize();
  // Its top centre under the icon's bottom centre.
  const QPoint anchor = icon_->mapToGlobal(QPoint(icon_->width() / 2, icon_->height()));
  popover->move(anchor.x() - popover->width() / 2, anchor.y() + 4);
  popover->show();
  return popover;
}

}  // namespace hv
