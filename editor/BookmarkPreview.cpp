/*
 * Draws the editor's live preview of the bookmark being edited. The symbol field, the name field
 * and the link colour button are child widgets laid over the painted tile. The constructor binds
 * the fields to the model's symbol and name values and subscribes to the target and the working
 * colour. A change of target reaches showKind through a queued call; showKind sets which children
 * are visible for the kind and repaints. paintEvent paints either the placeholder or the kind's
 * tile with dashed rules, taking icons from the shared IconCache, whose iconsChanged signal
 * repaints once icons arrive.
 */
#include "editor/BookmarkPreview.h"

#include <QAbstractButton>
#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

#include "editor/EditorLook.h"
#include "editor/LimitedField.h"
#include "model/GraphemeLimit.h"
#include "panel/IconCache.h"
#include "panel/Shapes.h"
#include "uikit/HexColor.h"
#include "uikit/Images.h"
#include "uikit/TextStyle.h"

namespace hv {
namespace {

constexpr int kWidth = 160;
constexpr int kTile = 103;
// The name band starts right under the 128-pixel tile area, so the widget is 128 + 30 = 158 pixels
// tall.
constexpr int kNameTop = BookmarkPreview::kTileArea;
constexpr int kNameHeight = 30;
// Worked: x = (128 - 103) / 2 + (160 - 128) / 2 = 12.5 + 16 = 28.5 and y = 12.5. The 103 square is
// centred in the tile area, which is centred in the 160 width, so the tile's centre is (80, 64).
const QRectF kTileRect((BookmarkPreview::kTileArea - kTile) / 2.0 +
                           (kWidth - BookmarkPreview::kTileArea) / 2.0,
                       (BookmarkPreview::kTileArea - kTile) / 2.0, kTile, kTile);

QFont symbolFont() {
  QFont font;
  font.setPixelSize(37);
  font.setWeight(QFont::DemiBold);
  return font;
}

// A dashed rule of one pixel: dashes of 2 starting one pixel in.
void paintDashedLine(QPainter& painter, const QRectF& rect, const QColor& color) {
  // The dash pattern is in units of the pen width, so with width 1 it gives 2-pixel dashes and
  // 2-pixel gaps.
  QPen pen(color, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
  pen.setDashPattern({2, 2});
  pen.setDashOffset(1);
  // The path is translated by the rect's top-left, so it is drawn at the rect in widget
  // coordinates.
  painter.strokePath(Line::path(rect).translated(rect.topLeft()), pen);
}

// The round button at the link tile's corner: white, with a small colour wheel inside.
class ColorButton : public QAbstractButton {
 public:
  explicit ColorButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(34, 34);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 32 circle sits one pixel inside the 34 widget. The shadow disc is one pixel larger all
    // round and lifted half a pixel, so it shows only as a faint rim behind the white disc.
    const QRectF circle(1, 1, 32, 32);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 26));
    painter.drawEllipse(circle.translated(0, -0.5).adjusted(-1, -1, 1, 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(circle);
    QConicalGradient wheel(circle.center(), 0);
    const char* stops[] = {"#00E0FF", "#FF0000", "#FFD600", "#13F200", "#00D957"};
    // Qt's conical gradient turns counter-clockwise; the wheel's colours follow each other clockwise.
    for (int i = 0; i < 5; ++i) wheel.setColorAt(1 - i / 4.0, kit::toQColor(kit::hexColor(stops[i])));
    painter.setBrush(wheel);
    painter.drawEllipse(QRectF(circle.center() - QPointF(9, 9), QSizeF(18, 18)));
  }
};

}  // namespace

BookmarkPreview::BookmarkPreview(AddBookmarkStateModel& model, std::function<void()> onColorPickerClick,
                                 QWidget* parent)
    : QWidget(parent),
      model_(model),
      symbol_(new LimitedField(model.editBookmarkShortSymbol, graphemes::limitSymbol, this)),
      name_(new LimitedField(model.editBookmarkText, graphemes::limitName, this)),
      colorButton_(new ColorButton(this)) {
  setFixedSize(kWidth, kNameTop + kNameHeight);

  symbol_->setPlaceholderText(QStringLiteral("Aa"));
  symbol_->setFont(symbolFont());
  QPalette white = symbol_->palette();
  white.setColor(QPalette::Text, Qt::white);
  white.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 128));
  symbol_->setPalette(white);
  // Worked: the tile's centre is (80, 64), giving the rectangle (40, 38, 80, 48). The field sits 2
  // pixels above true vertical centre.
  symbol_->setGeometry(QRectF(kTileRect.center().x() - 40, kTileRect.center().y() - 26, 80, 48).toRect());

  name_->setPlaceholderText(tr("Bookmark"));
  name_->setFont(kit::kitFont(kit::TextStyle::hero()));
  QPalette gray = name_->palette();
  gray.setColor(QPalette::Text, kit::toQColor(kit::hexColor(editorlook::kGray50)));
  gray.setColor(QPalette::PlaceholderText,
                kit::toQColor(kit::withOpacity(kit::hexColor(editorlook::kGray50), 0.5)));
  name_->setPalette(gray);
  // The field is (32, 128, 96, 27). The 3 pixels left below it hold the dashed rule painted at y =
  // 157.
  name_->setGeometry((kWidth - 96) / 2, kNameTop, 96, kNameHeight - 3);
  // Whether a click selects the whole name is asked of the model each time, not fixed here.
  name_->selectsAllOnClick = [this] { return model_.nameIsProposed(); };

  // The button's top-right corner sits 8 right of and 8 above the tile's.
  colorButton_->move(static_cast<int>(kTileRect.right() + 8 - 33), static_cast<int>(kTileRect.top() - 8 - 1));
  // The callback is copied into the lambda; an empty one makes the click do nothing.
  connect(colorButton_, &QAbstractButton::clicked, this, [onColorPickerClick] {
    if (onColorPickerClick) onColorPickerClick();
  });

  subscriptions_.push_back(model.selectedBookmark.onStore([this](const BookmarkPtr&) { refresh(); }));
  // The working colour only fills the link tile, so a repaint is enough and visibility is
  // unchanged.
  subscriptions_.push_back(model.bookmarTempColor.onStore([this](const Color&) { update(); }));
  // Icons are looked up off the main thread, by the same cache as the panel's cards.
  connect(&IconCache::shared(), &IconCache::iconsChanged, this, qOverload<>(&QWidget::update));
  // Sets the initial visibility from whatever target the model already holds.
  showKind();
}

std::optional<BookmarkType> BookmarkPreview::shownKind() const {
  const BookmarkPtr& target = model_.selectedBookmark();
  return target ? std::optional(target->type) : std::nullopt;
}

void BookmarkPreview::refresh() {
  // A store is announced before the model holds the new target: look once the store is done.
  QMetaObject::invokeMethod(
      this, [this] { showKind(); }, Qt::QueuedConnection);
}

void BookmarkPreview::showKind() {
  const auto kind = shownKind();
  // Comparing the optional with a kind is false when it is empty. Worked: an application or file
  // shows only the name, a folder shows symbol and name, and a link also shows the button.
  symbol_->setVisible(kind == BookmarkType::LinkType || kind == BookmarkType::FolderType);
  name_->setVisible(kind.has_value());
  colorButton_->setVisible(kind == BookmarkType::LinkType);
  update();
}

void BookmarkPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const BookmarkPtr target = model_.selectedBookmark();
  if (target) {
    paintTile(painter, *target);
    // The rule spans x 32 to 128 at y = 157, under the name field.
    paintDashedLine(painter, QRectF((kWidth - 96) / 2.0, kNameTop + kNameHeight - 1, 96, 1),
                    kit::toQColor(kit::hexColor("#B5B5B5")));
  } else {
    paintPlaceholder(painter);
  }
}

void BookmarkPreview::paintTile(QPainter& painter, const Bookmark& target) {
  const qreal dpr = devicePixelRatioF();
  switch (target.type) {
    // The application and file cases return early, so no symbol rule is drawn under their hidden
    // symbol field.
    case BookmarkType::ApplicaionType: {
      // While the cache has no icon, nothing is drawn; iconsChanged repaints once it does.
      if (const auto icon = IconCache::shared().bookmarkIcon(target, kTileArea))
        painter.drawPixmap(QRectF((kWidth - kTileArea) / 2.0, 0, kTileArea, kTileArea), *icon, icon->rect());
      return;
    }
    case BookmarkType::FileType: {
      painter.drawPixmap(kTileRect.topLeft(),
                         kit::image(QStringLiteral("panel/bookmark_file_bg"), kTileRect.size(), dpr));
      if (const auto opener = IconCache::shared().bookmarkIcon(target, 55))
        painter.drawPixmap(QRectF(kTileRect.center() - QPointF(27.5, 27.5), QSizeF(55, 55)), *opener,
                           opener->rect());
      return;
    }
    case BookmarkType::LinkType: {
      QPainterPath shape;
      shape.addRoundedRect(kTileRect, 22, 22);
      // Fills with the working colour rather than the committed one, so a colour picked but not
      // yet applied shows at once.
      painter.fillPath(shape, kit::toQColor(model_.bookmarTempColor()));
      break;
    }
    case BookmarkType::FolderType:
      painter.drawPixmap(kTileRect.topLeft(),
                         kit::image(QStringLiteral("panel/bookmark_folder_bg"), kTileRect.size(), dpr));
      break;
  }
  const QRectF symbolBox = symbol_->geometry();
  // The rule is 45 wide, centred on the tile (x = 57.5), and one pixel below the symbol field's
  // bottom (38 + 48 = 86, so y = 87).
  paintDashedLine(painter, QRectF(kTileRect.center().x() - 22.5, symbolBox.bottom() + 1, 45, 1), Qt::white);
}

void BookmarkPreview::paintPlaceholder(QPainter& painter) {
  // The save and restore confine the half opacity and the symbol font to the tile.
  painter.save();
  painter.setOpacity(0.5);
  QPainterPath shape;
  shape.addRoundedRect(kTileRect, 22.4, 22.4);
  painter.fillPath(shape, QColor(0, 0, 0, 15));
  painter.setPen(QPen(QColor(0, 0, 0, 23), 1));
  // The outline is offset one pixel down, so it reads as a lower edge under the fill.
  painter.drawPath(shape.translated(0, 1));
  painter.setFont(symbolFont());
  painter.setPen(kit::toQColor(kit::withOpacity(kit::hexColor(editorlook::kGray50), 0.9)));
  painter.drawText(kTileRect, Qt::AlignCenter, QStringLiteral("Aa"));
  painter.restore();

  // The name text is drawn top-aligned in the box the name field occupies when a target exists.
  painter.setOpacity(0.5);
  painter.setFont(kit::kitFont(kit::TextStyle::hero()));
  painter.setPen(kit::toQColor(kit::hexColor(editorlook::kGray50)));
  painter.drawText(QRectF(0, kNameTop, kWidth, kNameHeight - 3), Qt::AlignHCenter | Qt::AlignTop,
                   tr("Bookmark"));
}

}  // namespace hv
