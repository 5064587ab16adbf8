/*
 * Stacks a placeholder over the content in one grid cell and shows or hides it on request.
 */
#include "uikit/PlaceholderOverlay.h"

#include <QGridLayout>

namespace hv::kit {

PlaceholderOverlay::PlaceholderOverlay(QWidget* content, QWidget* placeholder, bool show,
                                       Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), placeholder_(placeholder) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content, 0, 0);
  // Sharing cell 0,0 makes the placeholder overlap the content; raise() keeps it on top.
  layout->addWidget(placeholder, 0, 0, alignment);
  placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
  QSizePolicy policy = placeholder->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  placeholder->setSizePolicy(policy);
  placeholder->raise();
  setShow(show);
}

void PlaceholderOverlay::setShow(bool show) {
  // shown_ keeps the requested state, which can differ from isVisible() while the overlay itself
  // is hidden.
  shown_ = show;
  placeholder_->setVisible(show);
}

}  // namespace hv::kit
