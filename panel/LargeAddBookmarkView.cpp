/*
 * Lays out a tinted add button centred at the top with the translated caption drawn below it, and
 * sizes itself to fit both. Pressing the button hides the panels before opening the bookmark
 * editor.
 */
#include "panel/LargeAddBookmarkView.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "model/BookmarkCore.h"
#include "panel/IconButton.h"
#include "panel/PanelColors.h"
#include "switcher/SwitcherCore.h"
#include "uikit/Environment.h"
#include "uikit/HexColor.h"
#include "uikit/TextStyle.h"

namespace hv {
namespace {

constexpr int kButton = 28;
constexpr int kButtonPadding = 12;

QFont textFont() {
  return kit::kitFont(kit::TextStyle::contentS());
}

}  // namespace

LargeAddBookmarkView::LargeAddBookmarkView(QWidget* parent)
    : QWidget(parent),
      button_(new IconButton(
          QSize(kButton, kButton), QStringLiteral("panel/add-large@switcher"), {},
          [] {
            SwitcherCore::hidePanels(false);
            BookmarkCore::openAddBookmark();
          },
          this)) {
  button_->setTinted(true);
  resize(sizeHint());
  // Centred using the size just taken from sizeHint; no later resize moves it.
  button_->move((width() - kButton) / 2, 0);
}

QString LargeAddBookmarkView::text() {
  return QCoreApplication::translate("Panel", "Add your bookmarks");
}

QSize LargeAddBookmarkView::sizeHint() const {
  const QFontMetricsF metrics(textFont());
  // The width is the caption's advance and the height 28 + 12 + the line height, each rounded up.
  return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))),
               static_cast<int>(std::ceil(kButton + kButtonPadding + metrics.height())));
}

QColor LargeAddBookmarkView::textColor() const {
  return kit::toQColor(panelcolors::cardText(kit::environmentColorScheme(this)));
}

void LargeAddBookmarkView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(textFont());
  painter.setPen(textColor());
  // The text box begins below the button and its gap, matching the layout sizeHint measures.
  painter.drawText(QRectF(0, kButton + kButtonPadding, width(), height() - kButton - kButtonPadding),
                   Qt::AlignHCenter | Qt::AlignTop, text());
}

}  // namespace hv
