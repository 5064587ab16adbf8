/*
 * Builds the onboarding's feature pages. Each page stacks an icon, a title and a description,
 * which is either plain kit text or a RunsText of bold and normal runs. RunsText lays its runs out
 * with QTextLayout on every size query and every paint, so its height for a width comes from the
 * same code that draws it. The hotkey and window descriptions are built from the switcher's
 * current shortcuts and drop any sentence whose key is unbound. The autolaunch page adds a
 * LaunchAtLoginSwitch, which writes the platform setting and follows its later changes.
 */
#include "shell/OnboardingPages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

#include "platform/KeyNames.h"
#include "platform/Platform.h"
#include "shell/Tinted.h"
#include "switcher/SwitcherCore.h"
#include "uikit/HexColor.h"
#include "uikit/Images.h"
#include "uikit/Palette.h"
#include "uikit/Text.h"

namespace hv {
namespace {

constexpr double kKeyTextSize = 15;
constexpr double kKeyTextLineSpacing = 9;
constexpr int kDescriptionWidth = 273;
constexpr QSize kIcon{32, 32};

// Empty when the engine has no shortcut for the hotkey; callers use the empty name to leave out
// that key's part of the sentence.
QString keyName(const char* hotkey) {
  const auto shortcut = SwitcherCore::hotkeyShortcut(hotkey);
  return shortcut ? QString::fromStdString(shortcutName(*shortcut)) : QString();
}

}  // namespace

RunsText::RunsText(std::vector<TextRun> runs, double size, double lineSpacing, QWidget* parent)
    : QWidget(parent), runs_(std::move(runs)), lineSpacing_(lineSpacing) {
  kit::TextStyle style;
  style.size = size;
  setFont(kit::kitFont(style));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QString RunsText::text() const {
  QString all;
  for (const TextRun& run : runs_) all += run.text;
  return all;
}

// Sets the joined text and marks each bold run as a format range at its offset in that text. It
// then breaks lines at the given width and stacks them with lineSpacing_ between lines, with none
// above the first. It returns the widest line's natural width and the total height. For example,
// two lines of height 20 with the pages' spacing of 9 give 20 + 9 + 20 = 49.
QSizeF RunsText::layOut(QTextLayout& layout, double width) const {
  // A run's newline becomes a line separator, which forces a break within one paragraph. The text
  // keeps its length, so the run offsets below still line up.
  layout.setText(text().replace(u'\n', QChar::LineSeparator));
  layout.setFont(font());
  QList<QTextLayout::FormatRange> formats;
  int start = 0;
  for (const TextRun& run : runs_) {
    if (run.bold) {
      QTextCharFormat bold;
      bold.setFontWeight(QFont::Bold);
      // Offsets count the UTF-16 units of the joined text, the same units QTextLayout indexes by.
      formats.append({start, int(run.text.size()), bold});
    }
    start += int(run.text.size());
  }
  layout.setFormats(formats);
  QTextOption option;
  // A word longer than the width is broken anywhere rather than running past the edge.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  double y = 0;
  double widest = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLeadingIncluded(true);
    line.setLineWidth(width);
    if (y > 0) y += lineSpacing_;
    line.setPosition({0, y});
    y += line.height();
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout.endLayout();
  return {widest, y};
}

QSize RunsText::sizeHint() const {
  QTextLayout layout;
  // The hint is the unwrapped size: at a width this large, only the explicit breaks end lines.
  const QSizeF size = layOut(layout, std::numeric_limits<double>::max() / 4);
  return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

int RunsText::heightForWidth(int width) const {
  QTextLayout layout;
  return int(std::ceil(layOut(layout, width).height()));
}

void RunsText::paintEvent(QPaintEvent*) {
  QTextLayout layout;
  // Laid out again at the current width, so the paint matches what heightForWidth reported.
  layOut(layout, width());
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  layout.draw(&painter, {0, 0});
}

LaunchAtLoginSwitch::LaunchAtLoginSwitch(LaunchAtLogin& launchAtLogin, QWidget* parent)
    : QAbstractButton(parent) {
  setCheckable(true);
  setChecked(launchAtLogin.isEnabled());
  setFixedSize(sizeHint());
  setAccessibleName(QStringLiteral("Open at login"));
  // A copy that cannot start at login shows the switch off and takes no clicks (the page says why).
  const QString whyNot = launchAtLogin.unavailableReason();
  setEnabled(whyNot.isEmpty());
  setToolTip(whyNot);
  if (isEnabled()) setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  // Writes the setting, then snaps the switch to what the setting reads back. The blocker keeps
  // that correction from emitting toggled and writing again.
  connect(this, &QAbstractButton::toggled, this, [this, &launchAtLogin](bool on) {
    launchAtLogin.setEnabled(on);
    // A failed write leaves the switch where the state is.
    const QSignalBlocker quiet(this);
    setChecked(launchAtLogin.isEnabled());
  });
  // A change made elsewhere moves the switch without emitting toggled, so it is not written back.
  changes_ = launchAtLogin.enabledChanged.connect([this](bool on) {
    const QSignalBlocker quiet(this);
    setChecked(on);
  });
}

void LaunchAtLoginSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(0.4);
  // Inset by half a pixel on each side so the antialiased edge stays inside the widget.
  const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = track.height() / 2;
  painter.setPen(Qt::NoPen);
  painter.setBrush(isChecked() ? QColor(0x4B, 0x91, 0xF7) : QColor(0xDC, 0xDC, 0xDC));
  painter.drawRoundedRect(track, radius, radius);
  const double knob = track.height() - 2;
  // At the 26x15 size hint the track is 25x14 from 0.5, and the knob is 12. So x is 0.5 + 1 = 1.5
  // when off, and 25.5 - 12 - 1 = 12.5 when on.
  const double x = isChecked() ? track.right() - knob - 1 : track.left() + 1;
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(x, track.top() + 1, knob, knob));
}

OnboardingPage::OnboardingPage(const QString& icon, bool tintedIcon, const QString& title,
                               const Description& description, QWidget* parent)
    : QWidget(parent), title_(title) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);
  auto* picture = new QLabel(this);
  picture->setContentsMargins(1, 0, 0, 0);
  // One pixel wider than the icon to hold the one-pixel left margin, so the image shifts right
  // without being clipped.
  picture->setFixedSize(kIcon + QSize(1, 0));
  QPixmap image = kit::image(QStringLiteral("shell/") + icon, kIcon, devicePixelRatioF());
  picture->setPixmap(tintedIcon ? tinted(image, kit::Color::Gray::gray28()) : image);
  stack->addWidget(picture, 0, Qt::AlignLeft);
  stack->addSpacing(23);
  auto* heading = new kit::Text(title, kit::TextStyle::hero(), this);
  heading->setColor(kit::Color::Gray::gray28());
  stack->addWidget(heading);
  stack->addSpacing(22);
  // Runs become a RunsText at the key text size and spacing; a plain string becomes a kit::Text.
  if (const auto* runs = std::get_if<std::vector<TextRun>>(&description)) {
    description_ = new RunsText(*runs, kKeyTextSize, kKeyTextLineSpacing, this);
  } else {
    auto* text = new kit::Text(std::get<QString>(description), kit::TextStyle::contentMRelaxed(), this);
    text->setColor(kit::Color::Gray::gray50());
    description_ = text;
  }
  // Set on the palette too, because RunsText paints with the WindowText colour rather than a kit
  // colour.
  QPalette colours = description_->palette();
  colours.setColor(QPalette::WindowText, kit::toQColor(kit::Color::Gray::gray50()));
  description_->setPalette(colours);
  // The page's column is fixed, so the wrapped height is known here (a nested layout would not ask).
  description_->setFixedSize(kDescriptionWidth, description_->heightForWidth(kDescriptionWidth));
  stack->addWidget(description_);
}

// Relies on the constructor having made description_ either a RunsText or a kit::Text; anything
// that is not a RunsText is treated as kit::Text.
QString OnboardingPage::descriptionText() const {
  if (auto* runs = dynamic_cast<RunsText*>(description_)) return runs->text();
  return static_cast<kit::Text*>(description_)->text();
}

// Builds "Press <apps key> to switch…, and <bookmark keys> to move…." and omits each part whose
// keys are unbound. With only the applications key bound, the runs are "Press ", the bold key with
// a space, the apps phrase, and ".". With no key bound, one sentence says another program holds
// the hotkeys.
std::vector<TextRun> hotkeysDescription() {
  const QString applications = keyName(SwitcherCore::kShowNextApplication);
  QStringList bookmarks;
  // Either bookmark hotkey may be unbound; the bound ones are joined with " or ".
  for (const char* hotkey : {SwitcherCore::kNextBookmark, SwitcherCore::kNextBookmarkSectionSign}) {
    if (const QString name = keyName(hotkey); !name.isEmpty()) bookmarks << name;
  }
  if (applications.isEmpty() && bookmarks.isEmpty())
    return {{QObject::tr("Another program holds the switcher's hotkeys, so they are off for now."), false}};
  std::vector<TextRun> runs{{QObject::tr("Press "), false}};
  if (!applications.isEmpty()) {
    runs.push_back({applications + QStringLiteral(" "), true});
    runs.push_back({QObject::tr("to switch between \nopen apps"), false});
  }
  if (!bookmarks.isEmpty()) {
    // The ", and " link appears only when both parts are present.
    if (!applications.isEmpty()) runs.push_back({QObject::tr(", and "), false});
    runs.push_back({bookmarks.join(QObject::tr(" or ")) + QStringLiteral(" "), true});
    runs.push_back({QObject::tr("\nto move through your bookmarks"), false});
  }
  runs.push_back({QStringLiteral("."), false});
  return runs;
}

std::vector<TextRun> windowsDescription() {
  const QString windows = keyName(SwitcherCore::kNextWindow);
  // Without a bound key, the sentence ends after the app instead of naming a key.
  if (windows.isEmpty()) return {{QObject::tr("Switch between the windows \nof one app."), false}};
  return {{QObject::tr("Switch between the windows \nof one app: press "), false}, {windows, true}};
}

OnboardingHotkeys::OnboardingHotkeys(QWidget* parent)
    : OnboardingPage(QStringLiteral("icon_3@onboarding"), true, tr("Hotkeys"), hotkeysDescription(), parent) {
}

OnboardingBookmarks::OnboardingBookmarks(QWidget* parent)
    : OnboardingPage(QStringLiteral("icon_2@onboarding"), false, tr("Organize your bookmarks"),
                     tr("Edit, move or delete a bookmark: \nrest the pointer on it for a moment."), parent) {}

OnboardingWindows::OnboardingWindows(QWidget* parent)
    : OnboardingPage(QStringLiteral("icon_4@onboarding"), false, tr("App windows"), windowsDescription(),
                     parent) {}

OnboardingAesthetics::OnboardingAesthetics(QWidget* parent)
    : OnboardingPage(
          QStringLiteral("icon_5@onboarding"), false, tr("Bookmark columns"),
          tr("Choose how many columns of bookmarks each screen shows, and see the change at once."), parent) {
}

OnboardingAutolaunch::OnboardingAutolaunch(QWidget* parent)
    : OnboardingPage(QStringLiteral("icon_1@onboarding"), false, tr("Start at login"),
                     tr("Halverdine starts by itself \nwhen you log in."), parent) {
  // The base constructor made the page's layout a QVBoxLayout, so the cast is exact. The stretch
  // pushes the switch row to the bottom.
  auto* stack = static_cast<QVBoxLayout*>(layout());
  stack->addStretch(1);
  auto* row = new QHBoxLayout();
  row->setSpacing(0);
  LaunchAtLogin& launchAtLogin = Platform::current().launchAtLogin;
  row->addWidget(new LaunchAtLoginSwitch(launchAtLogin, this));
  row->addSpacing(10);
  auto* label = new kit::Text(tr("Open at login"), kit::TextStyle::contentS(), this);
  label->setColor(kit::Color::Gray::gray8D());
  row->addWidget(label);
  row->addStretch(1);
  stack->addLayout(row);
  // The note appears only when the platform gives a reason. It is sized to the description column
  // the same way as the description.
  if (const QString whyNot = launchAtLogin.unavailableReason(); !whyNot.isEmpty()) {
    unavailableNote_ = new kit::Text(whyNot, kit::TextStyle::contentS(), this);
    unavailableNote_->setColor(kit::Color::Gray::gray50());
    unavailableNote_->setFixedSize(kDescriptionWidth, unavailableNote_->heightForWidth(kDescriptionWidth));
    stack->addSpacing(8);
    stack->addWidget(unavailableNote_);
  }
  stack->addSpacing(18);
}

}  // namespace hv
