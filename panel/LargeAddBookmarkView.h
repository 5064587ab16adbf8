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
  // On a light card that nothing shows through (no compositor), a light text would not be read: it
  // then takes the bookmark titles' dark grey.
  void setOnOpaqueCard(bool opaque);
  QColor textColor() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static QString text();
  IconButton* button_;
  bool onOpaqueCard_ = false;
};

}  // namespace hv
