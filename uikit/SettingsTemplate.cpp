/*
 * Builds the settings window layout: a sidebar area and a content area share the width equally.
 * The sidebar holds a fixed-width column of icon, title, divider and menu, and the content sits in
 * a fixed-width column at the top left of a light background. MenuNavigationItem is a flat button
 * that fills a rounded highlight when active. OrquellGroupBox frames its label and content inside
 * a clipped rounded outline. applyInvisibleScrollers hides a scroll area's bars.
 */
#include "uikit/SettingsTemplate.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "uikit/Bundle.h"
#include "uikit/ButtonAccessibility.h"
#include "uikit/Divider.h"
#include "uikit/HexColor.h"
#include "uikit/OrquellEffectView.h"
#include "uikit/Palette.h"
#include "uikit/Shapes.h"
#include "uikit/Text.h"
#include "uikit/TextStyle.h"

namespace hv::kit {
namespace {

// Installs a zero-spacing vertical layout on the widget and returns it so children can be added.
QVBoxLayout* column(QWidget* widget, QMargins margins = {}) {
  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(margins);
  layout->setSpacing(0);
  return layout;
}

// The box has no parent until a layout takes it, and the layout then reparents it.
QWidget* padded(QWidget* content, QMargins margins) {
  auto* box = new QWidget;
  column(box, margins)->addWidget(content);
  return box;
}

QWidget* sidebarColumn(const QString& label, QWidget* menu) {
  auto* sidebar = new QWidget;
  sidebar->setFixedWidth(SettingsTemplateView::kSidebarWidth);
  QVBoxLayout* layout = column(sidebar);

  auto* icon = new QLabel;
  icon->setPixmap(Bundle::main().applicationIcon().pixmap(32, 32));
  icon->setFixedSize(32, 32);
  icon->setScaledContents(true);
  // Margins are left, top, right, bottom: 17 from the left and 33 from the top.
  layout->addWidget(padded(icon, {17, 33, 0, 0}), 0, Qt::AlignLeft);

  auto* title = new Text(label, TextStyle::contentL());
  title->setColor(hexColor("#282828"));
  layout->addWidget(padded(title, {20, 7, 0, 10}));

  layout->addWidget(padded(new Divider(142, 1, Color::AppPlah::separator()), {20, 0, 0, 0}), 0,
                    Qt::AlignLeft);
  layout->addWidget(padded(menu, {6, 10, 6, 0}));
  return sidebar;
}

}  // namespace

SettingsTemplateView::SettingsTemplateView(ColorScheme colorScheme, const QString& label, QWidget* menu,
                                           QWidget* content, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  auto* sidebarArea = new WindowBackground(colorScheme);
  column(sidebarArea)->addWidget(sidebarColumn(label, menu), 0, Qt::AlignHCenter | Qt::AlignTop);
  // Both areas get stretch 1, so extra width is split evenly between them.
  row->addWidget(sidebarArea, 1);

  auto* contentArea = new QWidget;
  // Without this, the palette's Window colour is not painted behind the content.
  contentArea->setAutoFillBackground(true);
  QPalette background = contentArea->palette();
  background.setColor(QPalette::Window, toQColor(hexColor("#F6F6F6")));
  contentArea->setPalette(background);
  contentArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto* contentColumn = new QWidget;
  contentColumn->setFixedWidth(kContentWidth);
  column(contentColumn)->addWidget(content);
  column(contentArea)->addWidget(contentColumn, 0, Qt::AlignLeft | Qt::AlignTop);
  row->addWidget(contentArea, 1);

  // The environment is set to Light whatever colorScheme was passed; that parameter reaches only
  // the sidebar's background.
  setEnvironmentColorScheme(*this, ColorScheme::Light);
}

MenuNavigationItem::MenuNavigationItem(const QString& title, bool active, std::function<void()> action,
                                       QWidget* parent)
    : QAbstractButton(parent), active_(active), title_(new Text(title, TextStyle::contentS(), this)) {
  installButtonAccessibility();
  // Clicking an item does not take the focus from whatever widget holds it.
  setFocusPolicy(Qt::NoFocus);
  setFixedHeight(28);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  title_->setColor(hexColor("#282828"));
  title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Clicks pass through the title to the button beneath it.
  title_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // An empty action is allowed, and a click then does nothing.
  connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
    if (action) action();
  });
}

void MenuNavigationItem::setActive(bool active) {
  active_ = active;
  update();
}

QSize MenuNavigationItem::sizeHint() const {
  // Adds 14 pixels of padding on each side, matching resizeEvent: a title 60 wide gives 88.
  return {title_->sizeHint().width() + 28, 28};
}

void MenuNavigationItem::paintEvent(QPaintEvent*) {
  // An inactive item draws nothing and leaves the sidebar background showing.
  if (!active_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(continuousRoundedRect(rect(), 4), toQColor(Color::AppPlah::hoverLight()));
}

void MenuNavigationItem::resizeEvent(QResizeEvent*) {
  title_->setGeometry(rect().adjusted(14, 0, -14, 0));
}

bool MenuNavigationItem::hitButton(const QPoint& pos) const {
  // Clicks in the corners outside the rounded shape do not press the button.
  return continuousRoundedRect(rect(), 4).contains(pos);
}

OrquellGroupBox::OrquellGroupBox(QWidget* label, QWidget* content, QWidget* parent) : QWidget(parent) {
  QVBoxLayout* layout = column(this, {10, 0, 10, 0});
  auto* labelRow = new QWidget;
  // The label row is at least 21 pixels plus the 7-pixel top and bottom margins, 35 pixels in all.
  labelRow->setMinimumHeight(21 + 2 * 7);
  column(labelRow, {0, 7, 0, 7})->addWidget(label, 0, Qt::AlignLeft | Qt::AlignVCenter);
  layout->addWidget(labelRow);
  layout->addWidget(padded(content, {0, 0, 0, 10}));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // The whole box, content included, inside its rounded outline.
  clipAntialiased(*this, [](const QRectF& rect) { return continuousRoundedRect(rect, 5); });
}

void OrquellGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPainterPath shape = continuousRoundedRect(rect(), 5);
  painter.fillPath(shape, toQColor(Color::Settings::grayF2()));
  // The line is centred on the outline; the box's clip keeps its inner half.
  QPen pen(toQColor(Color::Settings::grayDB()), 0.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  pen.setMiterLimit(10);
  painter.strokePath(shape, pen);
}

void applyInvisibleScrollers(QAbstractScrollArea& area) {
  // Both bars are turned off, but the area still scrolls by wheel or keyboard.
  area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

}  // namespace hv::kit
