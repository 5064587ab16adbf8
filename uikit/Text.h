#pragma once

#include <QWidget>

#include <optional>

#include "platform/Color.h"
#include "uikit/TextStyle.h"

class QTextLayout;

namespace hv::kit {

// A plain-text label in one of the kit's type styles: wrapped at word boundaries, with the style's line
// spacing between lines, painted in the widget's foreground colour (so an underline takes the text's
// colour). Text is never read as markup.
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
  double lineSpacing() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Layout;
  Layout layOut(double width) const;

  QString text_;
  std::optional<TextStyle> style_;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
};

}  // namespace hv::kit
