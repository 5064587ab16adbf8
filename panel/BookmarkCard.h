#pragma once

#include <QWidget>

#include "model/Bookmark.h"
#include "platform/MainQueue.h"

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace hv {

class IconButton;
class ViewHovering;

// One bookmark of the grid: a 100 x 126 card with the tile of the bookmark's kind and its name under it,
// a soft fill while it is the active card, and, on the active card under the moving pointer, a toolbar
// with delete and edit that fades in 0.75 s after the move. The toolbar takes clicks only once it is
// drawn. Selecting, opening and dragging belong to the grid.
class BookmarkCard : public QWidget {
 public:
  static constexpr int kWidth = 100;
  static constexpr int kHeight = 126;
  static constexpr Duration kToolbarDelay{750};

  BookmarkCard(BookmarkPtr bookmark, QWidget* parent = nullptr);
  ~BookmarkCard() override;

  const BookmarkPtr& bookmark() const { return bookmark_; }
  void setBookmark(BookmarkPtr bookmark);
  bool active() const { return active_; }
  void setActive(bool active);
  bool disableHover() const { return disableHover_; }
  // Any change hides a shown toolbar at once.
  void setDisableHover(bool disableHover);
  void setEnableToolbar(bool enableToolbar);
  // The card keeps its place but draws nothing (while it is dragged elsewhere).
  void setHidden(bool hidden);
  bool isHidden() const { return hidden_; }

  // Where the toolbar stands: its opacity goes to 1 after the delay, back to 0 at once.
  double opacityToolbar() const { return opacityToolbar_; }
  // Whether the toolbar is drawn now (its fade has begun) and so takes clicks.
  bool toolbarTakesClicks() const;
  // The toolbar's buttons. The toolbar is made when it is first needed: a grid of cards shows one.
  IconButton* deleteButton();
  IconButton* editButton();

  // The card as the image that follows the pointer while it is dragged: active, without toolbar.
  static QPixmap dragImage(const BookmarkPtr& bookmark, const QWidget& context);

  // Removes the card's bookmark (by uid) from the list; the panel stays open.
  void deleteBookmark();
  // Hides the switcher without activating anything, then opens the editor on the bookmark.
  void editBookmark();

  QSize sizeHint() const override { return {kWidth, kHeight}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void hoverChanged(bool inside);
  void makeToolbar();
  void hideToolbar();
  void showToolbar();
  void paintTile(QPainter& painter, const QRectF& area) const;

  BookmarkPtr bookmark_;
  bool active_ = false;
  bool disableHover_ = false;
  bool enableToolbar_ = true;
  bool hidden_ = false;
  double opacityToolbar_ = 0;
  QWidget* toolbar_ = nullptr;
  QGraphicsOpacityEffect* toolbarOpacity_ = nullptr;
  QPropertyAnimation* toolbarFade_ = nullptr;
  IconButton* deleteButton_ = nullptr;
  IconButton* editButton_ = nullptr;
  ViewHovering* hovering_;
  WorkItemPtr toolbarWork_;
};

}  // namespace hv
