/*
 * Lays out the label's plain text with QTextLayout for every query (size hints, height-for-width,
 * the shown text and painting), building the layout anew each time. layOutWithin does the core
 * work: it lays out the whole text and, when there are more lines than allowed, lays it out again
 * with the last allowed line cut to its own paragraph and elided. Painting and shownText first ask
 * linesThatFit how many lines the current height holds, while the size hints use only the line
 * limit. A given style fixes the font and line spacing; without one, both come from the
 * environment.
 */
#include "uikit/Text.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <limits>
#include <memory>

#include "uikit/Environment.h"
#include "uikit/HexColor.h"

namespace hv::kit {

namespace {

// The width for the natural, unwrapped size: large enough that no line wraps, yet well below the
// largest double.
constexpr double kUnbounded = std::numeric_limits<double>::max() / 4;
const QChar kEllipsis(0x2026);

}  // namespace

// A finished layout, its measured size (widest line, total height with spacing) and the exact text
// laid out, ellipsis included.
struct Text::Layout {
  std::unique_ptr<QTextLayout> layout;
  QSizeF size;
  QString text;
};

Text::Text(const QString& text, const TextStyle& style, QWidget* parent) : Text(text, parent) {
  style_ = style;
  setFont(kitFont(style));
}

Text::Text(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
  // Fixed, so that the text does not switch to a button's text colour when it becomes a button's label.
  setForegroundRole(QPalette::WindowText);
  // Height-for-width lets layouts give the label the height its wrapped text needs at the width
  // they assign.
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
  // Every colour group gets the colour, so inactive and disabled states paint the same.
  p.setColor(QPalette::All, foregroundRole(), toQColor(color));
  setPalette(p);
}

void Text::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void Text::setLineLimit(int lines) {
  lineLimit_ = std::max(lines, 0);
  updateGeometry();
  update();
}

QString Text::shownText() const {
  return layOutWithin(width(), linesThatFit()).text;
}

double Text::lineSpacing() const {
  if (style_) return style_->lineSpacing;
  return environmentLineSpacing(this).value_or(0);
}

Text::Layout Text::layOut(const QString& text, double width) const {
  auto layout = std::make_unique<QTextLayout>(text, font());
  // Only the horizontal bits reach the option; vertical alignment is applied when painting.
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
    // Spacing goes only between lines: two 17-pixel lines with spacing 6 give a height of 17 + 6 +
    // 17 = 40.
    if (y > 0) y += spacing;
    line.setPosition({0, y});
    y += line.height();
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout->endLayout();
  return {std::move(layout), {widest, y}, text};
}

Text::Layout Text::layOutWithin(double width, int maxLines) const {
  // QTextLayout breaks lines at line separators; newlines would not break them.
  const QString text = QString(text_).replace(u'\n', QChar::LineSeparator);
  Layout whole = layOut(text, width);
  if (maxLines <= 0 || whole.layout->lineCount() <= maxLines) return whole;
  // The lines before the last shown one stay as they are; the last one takes what fits of its own
  // paragraph, then "…" for everything hidden.
  const QTextLine last = whole.layout->lineAt(maxLines - 1);
  QString rest = text.mid(last.textStart());
  // Only the last line's own paragraph is kept, so the ellipsis also stands for every later
  // paragraph.
  const qsizetype lineEnd = rest.indexOf(QChar::LineSeparator);
  if (lineEnd >= 0) rest.truncate(lineEnd);
  while (rest.endsWith(u' ')) rest.chop(1);
  // The ellipsis is appended before eliding, so hidden text is marked even when the last line
  // itself fits.
  const QString lastLine = QFontMetricsF(font()).elidedText(rest + kEllipsis, Qt::ElideRight, width);
  return layOut(text.left(last.textStart()) + lastLine, width);
}

int Text::linesThatFit() const {
  const Layout whole = layOutWithin(width(), lineLimit_);
  int lines = 0;
  for (int i = 0; i < whole.layout->lineCount(); ++i) {
    const QTextLine line = whole.layout->lineAt(i);
    // The first line always shows, however little room there is.
    if (i > 0 && line.y() + line.height() > height() + 0.5) break;
    lines = i + 1;
  }
  return lines;
}

QSize Text::sizeHint() const {
  const QSizeF natural = layOutWithin(kUnbounded, lineLimit_).size;
  return {int(std::ceil(natural.width())), int(std::ceil(natural.height()))};
}

QSize Text::minimumSizeHint() const {
  // A minimum width of 0 lets layouts narrow the label and wrap it.
  return {0, int(std::ceil(layOutWithin(kUnbounded, lineLimit_).size.height()))};
}

int Text::heightForWidth(int width) const {
  return int(std::ceil(layOutWithin(width, lineLimit_).size.height()));
}

void Text::paintEvent(QPaintEvent*) {
  const Layout laid = layOutWithin(width(), linesThatFit());
  double top = 0;
  if (alignment_ & Qt::AlignVCenter) top = (height() - laid.size.height()) / 2;
  // Checked after the centre test, so bottom wins when both flags are set.
  if (alignment_ & Qt::AlignBottom) top = height() - laid.size.height();
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  laid.layout->draw(&painter, {0, top});
}

void Text::changeEvent(QEvent* event) {
  // A new font changes every measurement, so the layout asks for fresh hints.
  if (event->type() == QEvent::FontChange) updateGeometry();
  QWidget::changeEvent(event);
}

}  // namespace hv::kit
