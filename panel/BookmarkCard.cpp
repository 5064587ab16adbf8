/*
 * Draws and drives one bookmark card. ViewHovering reports go to hoverChanged, which on the active
 * card schedules the toolbar's delayed fade on the main queue and otherwise hides the toolbar at
 * once. makeToolbar builds the toolbar and its buttons lazily, the first time any of them is
 * needed. paintEvent draws the active fill, the tile for the bookmark's kind and the elided name.
 * Delete and edit act on the shared switcher model and the switcher panels, not on the card.
 */
#include "panel/BookmarkCard.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPropertyAnimation>

#include "model/BookmarkCore.h"
#include "model/Models.h"
#include "panel/FadeEffect.h"
#include "panel/IconButton.h"
#include "panel/IconCache.h"
#include "panel/PanelColors.h"
#include "panel/ViewHovering.h"
#include "platform/Platform.h"
#include "switcher/SwitcherCore.h"
#include "uikit/HexColor.h"
#include "uikit/Images.h"
#include "uikit/Layers.h"
#include "uikit/Palette.h"
#include "uikit/Shapes.h"
#include "uikit/TextStyle.h"

namespace hv {
namespace {

// The 94 tile is centred in the 100 wide card, 3 from each side; the 76 wide title starts at x =
// 12.
constexpr qreal kTile = 94;
constexpr qreal kTopPadding = 3;
constexpr qreal kTitleWidth = 76;
constexpr int kButton = 28;

// Without kitFamily the application's default family is kept; the size and weight are the same
// either way.
QFont symbolFont(bool kitFamily) {
  QFont font;
  if (kitFamily) font.setFamilies({QStringLiteral("SF Pro"), QStringLiteral("Inter")});
  font.setPixelSize(26);
  font.setWeight(QFont::DemiBold);
  return font;
}

}  // namespace

BookmarkCard::BookmarkCard(BookmarkPtr bookmark, QWidget* parent)
    : QWidget(parent),
      bookmark_(std::move(bookmark)),
      hovering_(new ViewHovering(
          *this, [this](bool inside) { hoverChanged(inside); }, ViewHovering::Reports::EveryMove)) {
  resize(kWidth, kHeight);
  connect(&IconCache::shared(), &IconCache::iconsChanged, this, qOverload<>(&QWidget::update));
}

// Cancels a pending show so its queued work, which captures this, never runs after the card is
// gone.
BookmarkCard::~BookmarkCard() {
  if (toolbarWork_) toolbarWork_->cancel();
}

void BookmarkCard::setBookmark(BookmarkPtr bookmark) {
  bookmark_ = std::move(bookmark);
  update();
}

void BookmarkCard::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  update();
}

void BookmarkCard::setDisableHover(bool disableHover) {
  if (disableHover_ == disableHover) return;
  disableHover_ = disableHover;
  // Any real change hides the toolbar, whichever way the flag goes.
  hideToolbar();
  update();
}

void BookmarkCard::setEnableToolbar(bool enableToolbar) {
  enableToolbar_ = enableToolbar;
  // Before the toolbar exists only the flag is kept; makeToolbar applies it when it builds the
  // buttons.
  if (!toolbar_) return;
  deleteButton_->setVisible(enableToolbar);
  editButton_->setVisible(enableToolbar);
}

void BookmarkCard::setHidden(bool hidden) {
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  if (toolbar_) toolbar_->setVisible(!hidden);
  update();
}

bool BookmarkCard::toolbarTakesClicks() const {
  // showToolbar's delayed work clears the transparency and hideToolbar sets it again, so this
  // holds only between the fade's start and the next hide.
  return toolbar_ && !toolbar_->testAttribute(Qt::WA_TransparentForMouseEvents);
}

IconButton* BookmarkCard::deleteButton() {
  makeToolbar();
  return deleteButton_;
}

IconButton* BookmarkCard::editButton() {
  makeToolbar();
  return editButton_;
}

// Delete and edit along the card's top, transparent and closed to the pointer until the toolbar shows.
void BookmarkCard::makeToolbar() {
  if (toolbar_) return;
  toolbar_ = new QWidget(this);
  toolbar_->setGeometry(0, 0, kWidth, kButton);
  deleteButton_ = new IconButton(
      QSize(kButton, kButton), QStringLiteral("panel/Size=Large, Type=delete"),
      QStringLiteral("panel/Size=Large, Type=deleteHover"), [this] { deleteBookmark(); }, toolbar_);
  editButton_ = new IconButton(
      QSize(kButton, kButton), QStringLiteral("panel/Size=Large, Type=edit"),
      QStringLiteral("panel/Size=Large, Type=editHover"), [this] { editBookmark(); }, toolbar_);
  deleteButton_->move(0, 0);
  editButton_->move(kWidth - kButton, 0);
  deleteButton_->onHover = [this](bool inside) { deleteButton_->setIsHover(inside); };
  editButton_->onHover = [this](bool inside) { editButton_->setIsHover(inside); };
  // Opacity starts at 0, so the toolbar is invisible until a fade runs.
  toolbarOpacity_ = new FadeEffect(*toolbar_, 0);
  toolbar_->setAttribute(Qt::WA_TransparentForMouseEvents);
  toolbarFade_ = new QPropertyAnimation(toolbarOpacity_, "opacity", this);
  toolbarFade_->setDuration(250);
  toolbarFade_->setEasingCurve(QEasingCurve::InOutCubic);
  // Applies flags that may have been set before the toolbar existed.
  setEnableToolbar(enableToolbar_);
  toolbar_->setVisible(!hidden_);
}

// Reports come at every move inside the card: the first starts the delay, the later ones find the
// toolbar on its way and leave it.
void BookmarkCard::hoverChanged(bool inside) {
  // A report outside the card, on an inactive card, or with hover disabled hides the toolbar.
  if (active_ && inside && !disableHover_) {
    if (opacityToolbar_ != 1) showToolbar();
  } else {
    hideToolbar();
  }
}

void BookmarkCard::showToolbar() {
  makeToolbar();
  opacityToolbar_ = 1;
  // opacityToolbar_ already reads 1 while the delay runs, which keeps later move reports from
  // scheduling again. The work item is kept so that hideToolbar or the destructor can cancel it.
  toolbarWork_ = Platform::current().mainQueue.asyncAfter(kToolbarDelay, [this] {
    toolbar_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    toolbarFade_->setStartValue(0.0);
    toolbarFade_->setEndValue(1.0);
    toolbarFade_->start();
  });
}

// Resets the state even when no toolbar was ever built; a running fade stops and the opacity drops
// to 0 at once.
void BookmarkCard::hideToolbar() {
  opacityToolbar_ = 0;
  if (toolbarWork_) toolbarWork_->cancel();
  toolbarWork_.reset();
  if (!toolbar_) return;
  toolbarFade_->stop();
  toolbarOpacity_->setOpacity(0);
  toolbar_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BookmarkCard::deleteBookmark() {
  const std::string uid = bookmark_->uid;
  SwitcherModel& model = Models::shared().switcherModel;
  const auto& list = model.bookmarks();
  // The bookmark is found by uid, not by pointer; a uid no longer in the list changes nothing.
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const BookmarkPtr& b) { return b->uid == uid; });
  if (found == list.end()) return;
  const auto index = found - list.begin();
  // Erases by the found index inside modify, so the model sees one change.
  model.bookmarks.modify(
      [index](std::vector<BookmarkPtr>& bookmarks) { bookmarks.erase(bookmarks.begin() + index); });
  // The toolbar shows only on the selected card: a bookmark just deleted must not open when the
  // switcher closes.
  if (model.activeBookmark() && model.activeBookmark()->uid == uid) {
    model.activeBookmark = nullptr;
    model.lastBookmarkActiveType = SetBookmarkType::None;
  }
}

void BookmarkCard::editBookmark() {
  const BookmarkPtr bookmark = bookmark_;
  SwitcherCore::hidePanels(false);
  BookmarkCore::openEditBookmark(bookmark);
}

QPixmap BookmarkCard::dragImage(const BookmarkPtr& bookmark, const QWidget& context) {
  // A parentless card built only for this image; it takes its colour scheme from the context
  // widget.
  BookmarkCard card(bookmark);
  kit::setEnvironmentColorScheme(card, kit::environmentColorScheme(&context));
  card.setActive(true);
  card.setEnableToolbar(false);
  // Only what the card draws: a grab would lay it on the palette's window colour, a light rectangle
  // around the card that hides its title in the dark look.
  const qreal ratio = context.devicePixelRatioF();
  // Sized in device pixels, with the ratio set so rendering stays in logical units: 100 x 126 at a
  // ratio of 2 gives 200 x 252.
  QPixmap image(card.size() * ratio);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  // The flags leave out DrawWindowBackground, so only the card's own drawing lands on the
  // transparent fill.
  card.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

void BookmarkCard::paintEvent(QPaintEvent*) {
  // Only the drawing stops; setHidden hides the toolbar separately.
  if (hidden_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const kit::ColorScheme scheme = kit::environmentColorScheme(this);
  // The soft fill needs an active card with hover enabled.
  if (active_ && !disableHover_) {
    kit::fillPathLayer(painter, kit::continuousRoundedRect(QRectF(rect()), 26),
                       kit::toQColor(panelcolors::activeFill(scheme)));
  }
  // The tile is at (3, 3, 94, 94); the title sits right under it, from y = 97.
  const QRectF tile((kWidth - kTile) / 2, kTopPadding, kTile, kTile);
  paintTile(painter, tile);

  // The name is the user's text: drawn as plain text on one line, cut where it does not fit.
  const QFont font = kit::kitFont(kit::TextStyle::contentS());
  const QFontMetricsF metrics(font);
  const QRectF title((kWidth - kTitleWidth) / 2, tile.bottom(), kTitleWidth, metrics.height());
  painter.setFont(font);
  const hv::Color titleColor = kit::withOpacity(
      scheme == kit::ColorScheme::Light ? kit::Color::Gray::gray28() : kit::Color::Gray::grayF6(), 0.7);
  painter.setPen(kit::toQColor(titleColor));
  const QString name = QString::fromStdString(bookmark_->displayName);
  painter.drawText(title, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   kit::elidedText(font, name, Qt::ElideRight, kTitleWidth));
}

void BookmarkCard::paintTile(QPainter& painter, const QRectF& area) const {
  const Bookmark& b = *bookmark_;
  const qreal dpr = devicePixelRatioF();
  // Empty when the bookmark has no short symbol; the link and folder tiles use it.
  const QString symbol = QString::fromStdString(b.shortSymbol.value_or(std::string()));
  switch (b.type) {
    case BookmarkType::ApplicaionType:
      // An application bookmark without a path draws no tile; with one, the fallback icon stands
      // in when the cache has no icon.
      if (b.path) {
        const int side = static_cast<int>(kTile);
        painter.drawPixmap(area.toRect(),
                           IconCache::shared().bookmarkIcon(b, side).value_or(IconCache::fallbackIcon(side)));
      }
      break;
    case BookmarkType::FileType: {
      painter.drawPixmap(area.toRect(),
                         kit::image(QStringLiteral("panel/bookmark_file_bg"), area.size(), dpr));
      // Nothing opens the file: the page alone.
      if (const auto opener = b.path ? IconCache::shared().bookmarkIcon(b, 46) : std::nullopt)
        painter.drawPixmap(QRectF(area.center() - QPointF(23, 23), QSizeF(46, 46)).toRect(), *opener);
      break;
    }
    case BookmarkType::LinkType: {
      // A 76 square centred in the 94 tile, 9 from each edge; it is filled only when the bookmark
      // has a colour.
      const QRectF square(area.center() - QPointF(38, 38), QSizeF(76, 76));
      if (b.color)
        kit::fillPathLayer(painter, kit::continuousRoundedRect(square, 17), kit::toQColor(*b.color));
      if (!symbol.isEmpty()) {
        painter.setFont(symbolFont(true));
        // Without a colour of its own the symbol lies on the card.
        painter.setPen(kit::toQColor(b.color ? panelcolors::symbolOn(*b.color)
                                             : panelcolors::cardText(kit::environmentColorScheme(this))));
        // The text box is lifted by 1 pixel at its bottom.
        painter.drawText(square.adjusted(0, 0, 0, -1), Qt::AlignCenter | Qt::TextSingleLine, symbol);
      }
      break;
    }
    case BookmarkType::FolderType:
      painter.drawPixmap(area.toRect(),
                         kit::image(QStringLiteral("panel/bookmark_folder_bg"), area.size(), dpr));
      if (!symbol.isEmpty()) {
        painter.setFont(symbolFont(false));
        painter.setPen(Qt::white);
        // The folder's symbol is white in the default family, moved 2 pixels down.
        painter.drawText(area.adjusted(0, 2, 0, 0), Qt::AlignCenter | Qt::TextSingleLine, symbol);
      }
      break;
  }
}

}  // namespace hv
