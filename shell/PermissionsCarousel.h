#pragma once

#include <QString>
#include <QUuid>
#include <QWidget>

#include <vector>

#include "platform/Color.h"
#include "shell/Permissions.h"

namespace hv {

// The rows of the permissions an onboarding step needs, between thin rules: at most three, chosen
// around the first missing one, which alone is drawn at full strength.
class PermissionsCarousel : public QWidget {
  Q_OBJECT

 public:
  struct PermissionData {
    QUuid id;
    Permission permission = Permission::Accessibility;
    QString title;
    bool enabled = false;
    friend bool operator==(const PermissionData&, const PermissionData&) = default;
  };

  explicit PermissionsCarousel(std::vector<PermissionData> permissions, QWidget* parent = nullptr);

  // The three consecutive rows that end one row after the first missing one (the first three when the
  // first row is missing; the last three when all are granted or the last is the first missing).
  static std::vector<PermissionData> visiblePermissions(const std::vector<PermissionData>& permissions);
  // 1 for the first missing row of the visible list, 0.2 for every other row.
  static double rowOpacity(const std::vector<PermissionData>& visible, std::size_t position);
  // Black when granted, else the base green.
  static hv::Color rowColor(const PermissionData& row);

  const std::vector<PermissionData>& permissions() const { return permissions_; }

 private:
  std::vector<PermissionData> permissions_;
};

// One row: the state icon ("complete" or "info"), which opens the help popover, and the title.
class PermissionsCarouselItem : public QWidget {
  Q_OBJECT

 public:
  PermissionsCarouselItem(PermissionsCarousel::PermissionData permission, hv::Color color, double opacity,
                          QWidget* parent = nullptr);

  const PermissionsCarousel::PermissionData& permission() const { return permission_; }
  double opacity() const { return opacity_; }
  // Shows the help popover under the icon; it closes on a click outside.
  QWidget* showHelp();
  bool help() const { return help_; }

  // The help popover's image and text for a permission.
  static QString helpImage(Permission permission);
  static QString helpText(Permission permission);

 private:
  PermissionsCarousel::PermissionData permission_;
  double opacity_;
  bool help_ = false;
  QWidget* icon_ = nullptr;
};

}  // namespace hv
