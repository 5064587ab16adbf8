/*
 * Maps a text input's state to its colours and paints the Primary background; nothing here keeps
 * state, and each colour depends only on the TextInputState passed in.
 */
#include "uikit/TextInputLook.h"

#include <QPainter>
#include <QPen>

#include "uikit/HexColor.h"
#include "uikit/Shapes.h"

namespace hv::kit {
namespace {

// Any scheme other than Light takes the dark value.
hv::Color byScheme(const TextInputState& state, const char* light, const char* dark) {
  return hexColor(state.colorScheme == ColorScheme::Light ? light : dark);
}

}  // namespace

hv::Color textInputTextColor(bool primary, const TextInputState& state) {
  if (!primary) return byScheme(state, "#282828", "#E3E3E3");
  if (state.disabled) return byScheme(state, "#DBDBDB", "#B7B7B7");
  if (state.editing) return byScheme(state, "#282828", "#E3E3E3");
  // An idle Primary input, neither disabled nor editing, has the same text colour in both schemes.
  return hexColor("#B7B7B7");
}

hv::Color textInputFillColor(const TextInputState& state) {
  // Fully transparent: a disabled input has no fill.
  if (state.disabled) return {0, 0, 0, 0};
  if (state.error) return byScheme(state, "#FFEBE2", "#5F3636");
  if (state.editing) return byScheme(state, "#F6F6F6", "#282828");
  return byScheme(state, "#FFFFFF", "#373737");
}

hv::Color textInputPlaceholderColor(const TextInputState& state) {
  return hexColor(state.disabled ? "#DBDBDB" : "#B7B7B7");
}

Qt::Alignment paragraphAlignment(Qt::Alignment alignment) {
  // Exact equality: AlignHCenter without the vertical flag, for instance, falls through to left.
  if (alignment == Qt::AlignCenter) return Qt::AlignHCenter;
  if (alignment == (Qt::AlignTrailing | Qt::AlignVCenter)) return Qt::AlignRight;
  return Qt::AlignLeft;
}

void paintTextInputBackground(QPainter& painter, const QRectF& rect, qreal cornerRadius, bool showBorder,
                              const hv::Color& fill) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(continuousRoundedRect(rect, cornerRadius), toQColor(fill));
  if (showBorder) {
    QPen pen(toQColor(withOpacity(hv::Color{0, 0, 0, 1}, 0.12)), 1, Qt::SolidLine, Qt::FlatCap,
             Qt::MiterJoin);
    pen.setMiterLimit(10);
    // The half-pixel inset puts the 1-pixel stroke on whole pixels inside rect instead of
    // straddling its edge.
    painter.strokePath(continuousRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius), pen);
  }
  painter.restore();
}

}  // namespace hv::kit
