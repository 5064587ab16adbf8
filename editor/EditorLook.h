#pragma once

#include <QSize>
#include <QString>

#include <functional>

#include "uikit/OrquellButton.h"

class QWidget;

namespace hv::editorlook {

inline constexpr const char* kGray8D = "#8D8D8D";
inline constexpr const char* kGray28 = "#282828";
inline constexpr const char* kGray50 = "#505050";

// The editor and the picker keep their light look whatever the desktop's palette: a fixed light palette
// and an opaque fill of `hex`.
void fillBackground(QWidget& widget, const char* hex);

// A kit button of `type` with a centred label of `size` in the buttons-and-forms style.
kit::OrquellButton* kitButton(kit::OrquellButtonType type, const QString& label, QSize size,
                              std::function<void()> action);
inline kit::OrquellButton* primaryButton(const QString& label, QSize size, std::function<void()> action) {
  return kitButton(kit::OrquellButtonType::Primary, label, size, std::move(action));
}
// A plain text button in the small content style, padded left and right.
kit::OrquellButton* plainButton(const QString& label, const char* hex, int padding,
                                std::function<void()> action, double opacity = 1);

}  // namespace hv::editorlook
