#pragma once

#include <QWidget>

namespace hv {

class IconButton;

// What the panel shows in place of the bookmark grid while there are no bookmarks: a large add button
// over "Add your bookmarks". The button closes the switcher and opens the bookmark editor.
class LargeAddBookmarkView : public QWidget {
 public:
  explicit LargeAddBookmarkView(QWidget* parent = nullptr);

  IconButton* addButton() const { return button_; }
  // The card's text colour of the scheme: the light card is light under a compositor too.
  QColor textColor() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static QString text();
  IconButton* button_;
};

}  // namespace hv
