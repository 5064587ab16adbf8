#include "uikit/Text.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <limits>
#include <memory>

#include "uikit/Environment.h"
#include "uikit/HexColor.h"

namespace hv::kit {

struct Text::Layout {
  std::unique_ptr<QTextLayout> layout;
  QSizeF size;
};

Text::Text(const QString& text, const TextStyle& style, QWidget* parent) : Text(text, parent) {
  style_ = style;
  setFont(kitFont(style));
}

Text::Text(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
  // Fixed, so that the text does not switch to a button's text colour when it becomes a button's label.
  setForegroundRole(QPalette::WindowText);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  QSizePolicy policy = sizePolicy();
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

Text::~Text() = default;

void Text::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  updateGeometry();
  update();
}

void Text::setColor(const hv::Color& color) {
  QPalette p = palette();
  p.setColor(QPalette::All, foregroundRole(), toQColor(color));
  setPalette(p);
}

void Text::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

double Text::lineSpacing() const {
  if (style_) return style_->lineSpacing;
  return environmentLineSpacing(this).value_or(0);
}

Text::Layout Text::layOut(double width) const {
  auto layout = std::make_unique<QTextLayout>(QString(text_).replace(u'\n', QChar::LineSeparator), font());
  QTextOption option(alignment_ & Qt::AlignHorizontal_Mask);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout->setTextOption(option);
  const double spacing = lineSpacing();
  double y = 0;
  double widest = 0;
  layout->beginLayout();
  for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
    line.setLeadingIncluded(true);
    line.setLineWidth(width);
    if (y > 0) y += spacing;
    line.setPosition({0, y});
    y += line.height();
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout->endLayout();
  return {std::move(layout), {widest, y}};
}

QSize Text::sizeHint() const {
  const QSizeF natural = layOut(std::numeric_limits<double>::max() / 4).size;
  return {int(std::ceil(natural.width())), int(std::ceil(natural.height()))};
}

QSize Text::minimumSizeHint() const {
  return {0, int(std::ceil(layOut(std::numeric_limits<double>::max() / 4).size.height()))};
}

int Text::heightForWidth(int width) const {
  return int(std::ceil(layOut(width).size.height()));
}

void Text::paintEvent(QPaintEvent*) {
  const Layout laid = layOut(width());
  double top = 0;
  if (alignment_ & Qt::AlignVCenter) top = (height() - laid.size.height()) / 2;
  if (alignment_ & Qt::AlignBottom) top = height() - laid.size.height();
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  laid.layout->draw(&painter, {0, top});
}

void Text::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) updateGeometry();
  QWidget::changeEvent(event);
}

}  // namespace hv::kit
