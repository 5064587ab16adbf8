#pragma once

#include <QWidget>

#include <optional>

#include "platform/Color.h"
#include "uikit/TextStyle.h"

class QTextLayout;

namespace hv::kit {

// A plain-text label in one of the kit's type styles: wrapped at word boundaries, with the style's line
// spacing between lines, painted in the widget's foreground colour (so an underline takes the text's
// colour). Text is never read as markup. Text that does not fit the line limit, or the widget's height,
// ends its last shown line with "…".
class Text : public QWidget {
 public:
  Text(const QString& text, const TextStyle& style, QWidget* parent = nullptr);
  // Without a style, the text takes the font and line spacing of its environment (see applyFont).
  explicit Text(const QString& text, QWidget* parent = nullptr);
  ~Text() override;

  QString text() const { return text_; }
  void setText(const QString& text);
  void setColor(const hv::Color& color);
  // Horizontal alignment of each line, and vertical alignment of the whole text in the widget.
  void setAlignment(Qt::Alignment alignment);
  // The most lines shown; 0 (the default) for no limit.
  void setLineLimit(int lines);
  int lineLimit() const { return lineLimit_; }
  double lineSpacing() const;
  // The text as painted at the current size, "…" included.
  QString shownText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Layout;
  Layout layOut(const QString& text, double width) const;
  // Laid out in `width`, with at most `maxLines` lines (0: any number) and the last one elided.
  Layout layOutWithin(double width, int maxLines) const;
  // How many lines fit the widget's height, within the limit.
  int linesThatFit() const;

  QString text_;
  std::optional<TextStyle> style_;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
  int lineLimit_ = 0;
};

}  // namespace hv::kit
