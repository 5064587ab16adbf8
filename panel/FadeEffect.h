#pragma once

#include <QGraphicsOpacityEffect>

namespace hv {

// The opacity with which a view fades in and out, set on the view and starting at `opacity`.
//
// It takes part in drawing only while the view is partly transparent. At full opacity the toolkit
// would draw the view from the last picture the effect made, at the place in the window where that
// picture was made; a panel window that then grows moves its root inside it (the column editor dims the
// whole screen), and the view would show displaced by that move and cut to its own place.
class FadeEffect : public QGraphicsOpacityEffect {
 public:
  FadeEffect(QWidget& view, qreal opacity);
};

}  // namespace hv
