#pragma once

#include <Qt>

#include "platform/Color.h"
#include "uikit/Environment.h"

class QPainter;
class QRectF;

namespace hv::kit {

// The state of a kit text input (field or area) that its colours follow.
struct TextInputState {
  bool disabled = false;
  bool error = false;
  bool editing = false;
  ColorScheme colorScheme = ColorScheme::Light;
};

// The typed text. A Plain input keeps one colour per scheme; a Primary one is grey unless being edited.
hv::Color textInputTextColor(bool primary, const TextInputState& state);
// The Primary background: disabled wins, then error, then editing.
hv::Color textInputFillColor(const TextInputState& state);
hv::Color textInputPlaceholderColor(const TextInputState& state);
// The placeholder is wanted while the text is empty and shows only while the input is not being edited.
inline bool placeholderVisible(bool showPlaceholder, bool editing) {
  return showPlaceholder && !editing;
}
// The paragraph alignment of typed text: centred only for exactly centre, right only for exactly
// trailing (vertically centred), left for everything else.
Qt::Alignment paragraphAlignment(Qt::Alignment alignment);

// The Primary look's rounded background and, when wanted, its 1-pixel border inside the edge.
void paintTextInputBackground(QPainter& painter, const QRectF& rect, qreal cornerRadius, bool showBorder,
                              const hv::Color& fill);

}  // namespace hv::kit
