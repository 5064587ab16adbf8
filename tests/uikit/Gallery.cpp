// Renders every element of the kit in each of its states into PNG files, for a person to look at.
//   QT_QPA_PLATFORM=offscreen uikit_gallery [output folder]     (default: out/gallery in the repository)

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "uikit/Binding.h"
#include "uikit/Divider.h"
#include "uikit/HexColor.h"
#include "uikit/OrquellButton.h"
#include "uikit/OrquellEffectView.h"
#include "uikit/OrquellTextArea.h"
#include "uikit/OrquellTextAreaCore.h"
#include "uikit/OrquellTextFieldCore.h"
#include "uikit/OrquellTextFieldView.h"
#include "uikit/Palette.h"
#include "uikit/SettingsTemplate.h"
#include "uikit/Shapes.h"
#include "uikit/Text.h"

namespace hv::kit {
namespace {

// The window colours behind the captures. The dark one backs the dark-scheme buttons and text
// inputs.
const QColor kLightBackground("#ECECEC");
const QColor kDarkBackground("#1E1E1E");

// Shows the widget in a window of its own on `background`, lets `prepare` put it in a state (focus,
// pressed...), and returns what it looks like.
QImage capture(QWidget* widget, QColor background, const std::function<void(QWidget&)>& prepare = {}) {
  // The frame fills itself from its palette, so the chosen background shows in the 10 px margin
  // around the widget.
  QWidget frame;
  QPalette palette = frame.palette();
  palette.setColor(QPalette::Window, background);
  frame.setPalette(palette);
  frame.setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(&frame);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->addWidget(widget);
  // Focus and similar states need an active window. A failed wait is reported, and the capture
  // goes on anyway.
  frame.show();
  frame.activateWindow();
  if (!QTest::qWaitForWindowActive(&frame)) std::fprintf(stderr, "gallery: window did not become active\n");
  // prepare runs only once the window is active, so a focus it sets is kept.
  if (prepare) prepare(*widget);
  // A few rounds of events let a changed state repaint before the grab.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  // The frame owns the widget through its layout, so both are destroyed when capture returns, and
  // only the image remains.
  return frame.grab().toImage();
}

// A grid of captures with row and column captions, saved as one PNG.
class Sheet {
 public:
  Sheet(QString title, QColor background, QStringList columns)
      : title_(std::move(title)), background_(background), columns_(std::move(columns)) {}

  // A row's cells go left to right, the nth cell under the nth caption.
  void addRow(const QString& label, std::vector<QImage> cells) { rows_.push_back({label, std::move(cells)}); }

  bool save(const QString& path) const {
    // The first cell's pixel ratio is used for the whole sheet, or 1 when there are no cells.
    // Every capture comes from the same scaled screen.
    const qreal dpr = rows_.empty() || rows_[0].cells.empty() ? 1 : rows_[0].cells[0].devicePixelRatio();
    // Sizes are in device-independent pixels: a label column, a title band, a caption band, and a
    // gap between cells and rows.
    const int labelWidth = 150, captionHeight = 24, titleHeight = 34, gap = 8;
    std::vector<int> widths(columns_.size(), 0);
    std::vector<int> heights;
    // Each column is as wide as its widest cell and each row as tall as its tallest, both measured
    // independently of the pixel ratio.
    for (const Row& row : rows_) {
      int h = 0;
      for (size_t c = 0; c < row.cells.size(); ++c) {
        const QSizeF size = row.cells[c].deviceIndependentSize();
        widths[c] = std::max(widths[c], int(size.width()));
        h = std::max(h, int(size.height()));
      }
      heights.push_back(h);
    }
    // For example, columns 100 and 60 wide give 150 + 108 + 68 = 326, unless the title plus 16 px
    // needs more.
    int width = labelWidth;
    for (int w : widths) width += w + gap;
    QFont titleFont;
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    width = std::max(width, QFontMetrics(titleFont).horizontalAdvance(title_) + 16);
    int height = titleHeight + captionHeight;
    for (int h : heights) height += h + gap;

    // The image has the device-pixel size, and setDevicePixelRatio lets all drawing below use
    // logical coordinates.
    QImage sheet(QSize(width, height) * dpr, QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(dpr);
    sheet.fill(background_);
    QPainter painter(&sheet);
    // The ink contrasts with the sheet: #505050 on a light background, #B7B7B7 on a dark one.
    const QColor ink = background_.lightness() > 128 ? QColor("#505050") : QColor("#B7B7B7");
    painter.setPen(ink);
    painter.setFont(titleFont);
    painter.drawText(QRect(8, 0, width, titleHeight), Qt::AlignVCenter, title_);
    QFont font;
    font.setPixelSize(12);
    painter.setFont(font);
    int x = labelWidth;
    for (size_t c = 0; c < widths.size(); ++c) {
      painter.drawText(QRect(x, titleHeight, widths[c], captionHeight), Qt::AlignCenter,
                       columns_[qsizetype(c)]);
      x += widths[c] + gap;
    }
    int y = titleHeight + captionHeight;
    for (size_t r = 0; r < rows_.size(); ++r) {
      // Row labels wrap inside the label column, starting at 8 and ending 4 px before the first
      // cell at 150.
      painter.drawText(QRect(8, y, labelWidth - 12, heights[r]), Qt::AlignVCenter | Qt::TextWordWrap,
                       rows_[r].label);
      x = labelWidth;
      for (size_t c = 0; c < rows_[r].cells.size(); ++c) {
        // drawImage respects each cell's own pixel ratio, so every cell lands at its logical size.
        painter.drawImage(QPointF(x, y), rows_[r].cells[c]);
        x += widths[c] + gap;
      }
      y += heights[r] + gap;
    }
    // The painter is ended so the image is no longer being painted on when it is saved.
    painter.end();
    return sheet.save(path);
  }

 private:
  struct Row {
    QString label;
    std::vector<QImage> cells;
  };
  QString title_;
  QColor background_;
  QStringList columns_;
  std::vector<Row> rows_;
};

// A 12-pixel checkerboard, so translucency shows.
class Checkerboard : public QWidget {
 public:
  explicit Checkerboard(QSize size) { setFixedSize(size); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    for (int y = 0; y < height(); y += 12) {
      for (int x = 0; x < width(); x += 12) {
        // Squares alternate by the sum of their grid indices: (0, 0) is grey, (12, 0) is white,
        // and (12, 12) is grey again.
        painter.fillRect(x, y, 12, 12, ((x + y) / 12) % 2 ? QColor("#FFFFFF") : QColor("#9A9A9A"));
      }
    }
  }
};

// A widget that paints one colour swatch over the checkerboard.
class Swatch : public Checkerboard {
 public:
  explicit Swatch(hv::Color color) : Checkerboard({64, 28}), color_(color) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    Checkerboard::paintEvent(event);
    // The colour covers the whole swatch after the board is drawn, so only its transparency lets
    // the squares show through.
    QPainter(this).fillRect(rect(), toQColor(color_));
  }

 private:
  hv::Color color_;
};

// Draws one sheet row per group, one cell per colour with its name below. The twelve numbered
// columns fit the longest group, which has twelve entries.
void palette(const QString& dir) {
  struct Entry {
    const char* name;
    hv::Color color;
  };
  // Each gradient appears as two swatches: its first colour, then its second under an "(end)"
  // name.
  const std::vector<std::pair<QString, std::vector<Entry>>> groups = {
      {"Base",
       {{"red", Color::Base::red()},
        {"redBright", Color::Base::redBright()},
        {"redLight", Color::Base::redLight()},
        {"green", Color::Base::green()},
        {"greenLight", Color::Base::greenLight()},
        {"peach", Color::Base::peach()},
        {"redDark", Color::Base::redDark()},
        {"cream", Color::Base::cream()}}},
      {"AppPlah",
       {{"separator", Color::AppPlah::separator()},
        {"backgroundLight", Color::AppPlah::backgroundLight()},
        {"backgroundDark", Color::AppPlah::backgroundDark()},
        {"hoverLight", Color::AppPlah::hoverLight()},
        {"hoverDark", Color::AppPlah::hoverDark()},
        {"pressedLight", Color::AppPlah::pressedLight()},
        {"pressedDark", Color::AppPlah::pressedDark()}}},
      {"Gray 1",
       {{"gray00", Color::Gray::gray00()},
        {"grayFF", Color::Gray::grayFF()},
        {"gray18", Color::Gray::gray18()},
        {"gray28", Color::Gray::gray28()},
        {"gray31", Color::Gray::gray31()},
        {"gray37", Color::Gray::gray37()},
        {"gray42", Color::Gray::gray42()},
        {"gray50", Color::Gray::gray50()},
        {"gray61", Color::Gray::gray61()},
        {"gray6D", Color::Gray::gray6D()}}},
      {"Gray 2",
       {{"gray8D", Color::Gray::gray8D()},
        {"grayB7", Color::Gray::grayB7()},
        {"grayC5", Color::Gray::grayC5()},
        {"grayDC", Color::Gray::grayDC()},
        {"grayE3", Color::Gray::grayE3()},
        {"grayF1", Color::Gray::grayF1()},
        {"grayF6", Color::Gray::grayF6()},
        {"grayF9", Color::Gray::grayF9()},
        {"grayFC", Color::Gray::grayFC()}}},
      {"Harrowfen",
       {{"blue", Color::Harrowfen::blue()},
        {"blueDeep", Color::Harrowfen::blueDeep()},
        {"blueLight", Color::Harrowfen::blueLight()},
        {"blueFaint", Color::Harrowfen::blueFaint()},
        {"bluePale", Color::Harrowfen::bluePale()},
        {"blueMuted", Color::Harrowfen::blueMuted()},
        {"greenPale", Color::Harrowfen::greenPale()},
        {"green", Color::Harrowfen::green()},
        {"redLight", Color::Harrowfen::redLight()},
        {"peach", Color::Harrowfen::peach()},
        {"redFaint", Color::Harrowfen::redFaint()},
        {"warmWhite", Color::Harrowfen::warmWhite()}}},
      {"Settings, Button",
       {{"grayE7", Color::Settings::grayE7()},
        {"grayF2", Color::Settings::grayF2()},
        {"grayDB", Color::Settings::grayDB()},
        {"border", Color::Button::border()}}},
      {"Gradients",
       {{"buttonFill", Gradient::buttonFill().first},
        {"  (end)", Gradient::buttonFill().second},
        {"Hovered", Gradient::buttonFillHovered().first},
        {"  (end)", Gradient::buttonFillHovered().second},
        {"Pressed", Gradient::buttonFillPressed().first},
        {"  (end)", Gradient::buttonFillPressed().second},
        {"Stroke", Gradient::buttonStroke().first},
        {"  (end)", Gradient::buttonStroke().second}}},
  };
  QStringList columns;
  for (int i = 1; i <= 12; ++i) columns << QString::number(i);
  Sheet sheet("Palettes (over a checkerboard, so opacity shows)", kLightBackground, columns);
  for (const auto& [group, entries] : groups) {
    std::vector<QImage> cells;
    for (const Entry& e : entries) {
      auto* cell = new QWidget;
      auto* v = new QVBoxLayout(cell);
      v->setContentsMargins(0, 0, 0, 0);
      v->addWidget(new Swatch(e.color));
      auto* name = new QLabel(e.name);
      // Plain text keeps a name from ever being read as rich text.
      name->setTextFormat(Qt::PlainText);
      v->addWidget(name);
      // Every cell is captured on its own, and its widget goes away with the capture's frame.
      cells.push_back(capture(cell, kLightBackground));
    }
    sheet.addRow(group, std::move(cells));
  }
  sheet.save(dir + "/palette.png");
}

void typeStyles(const QString& dir) {
  // Each style is drawn once on a single line and once wrapped to 220 px, so line spacing shows.
  const std::vector<std::pair<QString, TextStyle>> styles = {
      {"contentS", TextStyle::contentS()},
      {"contentL", TextStyle::contentL()},
      {"buttonsAndForms(1)", TextStyle::buttonsAndForms(1)},
      {"caption", TextStyle::caption()},
      {"captionUnderlined", TextStyle::captionUnderlined()},
      {"contentM", TextStyle::contentM()},
      {"contentMUnderlined", TextStyle::contentMUnderlined()},
      {"contentSUnderlined", TextStyle::contentSUnderlined()},
      {"display", TextStyle::display()},
      {"hero", TextStyle::hero()},
      {"contentMRelaxed", TextStyle::contentMRelaxed()},
      {"contentS(1.5)", TextStyle::contentS(1.5)},
  };
  // The title names the family that contentS actually resolves to, as QFontInfo reports it.
  Sheet sheet("Type styles (family: " + QFontInfo(kitFont(TextStyle::contentS())).family() + ")",
              QColor("#FFFFFF"), {"one line", "wrapped at 220 px (line spacing shows)"});
  for (const auto& [name, style] : styles) {
    auto* line = new Text("Switch apps quickly", style);
    line->setColor(hexColor("#282828"));
    line->setFixedSize(line->sizeHint());  // the offscreen screen is small at twice the pixels
    auto* wrapped =
        new Text("Hold Super and press Tab to move through your applications and bookmarks.", style);
    // Underlined styles get the #D70202 ink, and the rest get the same ink as the single line.
    wrapped->setColor(hexColor(style.underline ? "#D70202" : "#282828"));
    wrapped->setFixedWidth(220);
    // The height comes from heightForWidth at the fixed 220 px, so every wrapped line fits.
    wrapped->setFixedHeight(wrapped->heightForWidth(220));
    sheet.addRow(name, {capture(line, Qt::white), capture(wrapped, Qt::white)});
  }
  sheet.save(dir + "/type-styles.png");
}

// The label comes from the last lambda. Toolbar kinds show "Edit" in a 56 x 28 label, and the
// others show "Save" in 144 x 36.
OrquellButton* button(OrquellButtonType type, ColorScheme scheme, bool hovered, bool disabled) {
  return new OrquellButton(
      type, [] {}, scheme, hovered, disabled,
      [type, scheme] {
        auto* label = new Text(
            type == OrquellButtonType::Toolbar || type == OrquellButtonType::ToolbarBordered ? "Edit"
                                                                                             : "Save",
            TextStyle::buttonsAndForms(1));
        label->setAlignment(Qt::AlignCenter);
        const bool toolbar = type == OrquellButtonType::Toolbar || type == OrquellButtonType::ToolbarBordered;
        label->setFixedSize(toolbar ? 56 : 144, toolbar ? 28 : 36);
        // Only the Plain type gets its label colour set here, chosen by the scheme.
        if (type == OrquellButtonType::Plain)
          label->setColor(hexColor(scheme == ColorScheme::Light ? "#282828" : "#F6F6F6"));
        return label;
      });
}

// Draws one row per button type with five state columns. Hovered and disabled come from the
// constructor flags, and pressed comes from setDown after the window is up.
void buttons(const QString& dir, ColorScheme scheme) {
  const bool light = scheme == ColorScheme::Light;
  const QColor background = light ? kLightBackground : kDarkBackground;
  Sheet sheet(QString("Buttons, %1 scheme").arg(light ? "light" : "dark"), background,
              {"normal", "hovered", "pressed", "disabled", "disabled + hovered"});
  const std::pair<const char*, OrquellButtonType> types[] = {
      {"Plain", OrquellButtonType::Plain},
      {"Primary", OrquellButtonType::Primary},
      {"Secondary", OrquellButtonType::Secondary},
      {"Toolbar", OrquellButtonType::Toolbar},
      {"ToolbarBordered", OrquellButtonType::ToolbarBordered}};
  for (const auto& [name, type] : types) {
    // type is copied into the capture, so every shot in this row uses the row's own type.
    auto shot = [&, type = type](bool hovered, bool pressed, bool disabled) {
      return capture(button(type, scheme, hovered, disabled), background, [&](QWidget& w) {
        // The bordered toolbar button takes its scheme from where it is drawn.
        setEnvironmentColorScheme(*w.window(), scheme);
        // setDown shows the pressed look without a real mouse press.
        static_cast<OrquellButton&>(w).setDown(pressed);
      });
    };
    sheet.addRow(name, {shot(false, false, false), shot(true, false, false), shot(true, true, false),
                        shot(false, false, true), shot(true, false, true)});
  }
  sheet.save(dir + QString("/buttons-%1.png").arg(light ? "light" : "dark"));
}

// One text input in one state: its text, flags and whether it holds the focus.
struct InputState {
  const char* name;
  QString text;
  bool editing, error, disabled;
};
// Each state becomes one sheet row, captured once per type and scheme column.
const InputState kInputStates[] = {
    {"empty (placeholder)", "", false, false, false},
    {"with text", "https://example.org", false, false, false},
    {"being edited", "https://example.org", true, false, false},
    {"empty, being edited", "", true, false, false},
    {"error", "htps:/bad", false, true, false},
    {"error, being edited", "htps:/bad", true, true, false},
    {"disabled", "https://example.org", false, false, true},
    {"disabled, empty", "", false, false, true},
};

template <class MakeInput>
void textInputs(const QString& dir, const QString& file, const QString& title, MakeInput make) {
  Sheet sheet(title, kLightBackground, {"Primary, light", "Primary, dark", "Plain, light", "Plain, dark"});
  // The nested loops push cells in the order Primary light, Primary dark, Plain light, Plain dark,
  // which matches the column captions.
  for (const InputState& s : kInputStates) {
    std::vector<QImage> cells;
    for (bool primary : {true, false}) {
      for (ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        const QColor background = scheme == ColorScheme::Light ? kLightBackground : kDarkBackground;
        // The getter and setter share one string through a shared_ptr, so the text lives as long
        // as any copy of the binding.
        auto text = std::make_shared<QString>(s.text);
        Binding<QString> binding([text] { return *text; }, [text](const QString& v) { *text = v; });
        QWidget* input = make(primary, binding, s, scheme);
        cells.push_back(capture(input, background, [&](QWidget& w) {
          // A window gives its first field the focus when it opens; only the editing states keep it.
          if (QWidget* focused = QApplication::focusWidget(); focused && !s.editing) focused->clearFocus();
          if (s.editing) w.findChildren<QWidget*>().front()->setFocus();
        }));
      }
    }
    sheet.addRow(s.name, std::move(cells));
  }
  sheet.save(dir + "/" + file);
}

void textFields(const QString& dir) {
  textInputs(dir, "text-field.png", "Text field (204 x 36)",
             [](bool primary, Binding<QString> text, const InputState& s, ColorScheme scheme) -> QWidget* {
               auto* field = new OrquellTextFieldView(
                   primary ? OrquellTextViewType::Primary : OrquellTextViewType::Plain, std::move(text),
                   "Paste URL", s.disabled, s.error, scheme, Binding<int>::constant(-1));
               // The fixed 204 x 36 size matches the sheet's title.
               field->setFixedSize(204, 36);
               return field;
             });
}

void textAreas(const QString& dir) {
  textInputs(dir, "text-area.png", "Text area (240 x 90)",
             [](bool primary, Binding<QString> text, const InputState& s, ColorScheme scheme) -> QWidget* {
               // Non-empty states get a second, longer line through the binding, so areas show
               // more than one line and wrapping. Empty states stay empty, so their placeholder
               // shows.
               if (!text.get().isEmpty()) text.set(text.get() + "\nsecond line, wrapped when it is too long");
               auto* area = new OrquellTextArea(
                   primary ? OrquellTextAreaType::Primary : OrquellTextAreaType::Plain, std::move(text),
                   "Write a note", 4, true, s.disabled, s.error, scheme, Binding<int>::constant(-1));
               area->setFixedSize(240, 90);
               return area;
             });
}

// Paints a path, filled, at 4 x so its corners can be judged.
class PathView : public QWidget {
 public:
  // The widget is four times the path's size, and paintEvent scales by 4 so the path fills it.
  PathView(QPainterPath path, QSize size) : path_(std::move(path)) { setFixedSize(size * 4); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(4, 4);
    painter.fillPath(path_, QColor("#367AF6"));
  }

 private:
  QPainterPath path_;
};

void shapes(const QString& dir) {
  Sheet sheet("Shapes (4 x)", Qt::white, {"a", "b", "c", "d", "e"});
  const QRectF button(0, 0, 72, 36);
  std::vector<QImage> continuous, circular;
  // Each radius is drawn once with continuousRoundedRect and once with Qt's circular rounded rect,
  // one row each, so the corners can be compared column by column.
  for (qreal r : {4.0, 5.0, 6.0, 12.0}) {
    continuous.push_back(capture(new PathView(continuousRoundedRect(button, r), {72, 36}), Qt::white));
    QPainterPath arc;
    arc.addRoundedRect(button, r, r);
    circular.push_back(capture(new PathView(arc, {72, 36}), Qt::white));
  }
  sheet.addRow("continuous r = 4, 5, 6, 12", std::move(continuous));
  sheet.addRow("circular r = 4, 5, 6, 12", std::move(circular));
  std::vector<QImage> corners;
  const QRectF box(0, 0, 48, 32);
  // RectCorner() is the set with no corners. The braced pairs combine two corners, matching the
  // captions "TL+TR" and "BR+BL".
  for (RectCorner set :
       {RectCorner(), RectCorner::topLeft, RectCorner{RectCorner::topLeft, RectCorner::topRight},
        RectCorner{RectCorner::bottomRight, RectCorner::bottomLeft}, RectCorner::allCorners}) {
    corners.push_back(capture(new PathView(roundedCornersShape(box, 10, set), {48, 32}), Qt::white));
  }
  sheet.addRow("RoundedCornersShape r 10: none, TL, TL+TR, BR+BL, all", std::move(corners));
  std::vector<QImage> dividers;
  // Every divider sits in a fixed 200 x 40 holder, so its own size shows against the holder.
  for (auto [w, h] : {std::pair{142.0, 1.0}, std::pair{0.0, 1.0}, std::pair{1.0, 36.0}}) {
    auto* holder = new QWidget;
    holder->setFixedSize(200, 40);
    auto* v = new QVBoxLayout(holder);
    v->addWidget(new Divider(w, h, Color::AppPlah::separator()));
    dividers.push_back(capture(holder, Qt::white));
  }
  sheet.addRow("Divider 142x1, 0x1, 1x36", std::move(dividers));
  sheet.save(dir + "/shapes.png");
}

void effects(const QString& dir) {
  Sheet sheet("Effect views (no compositor here, so behind-window materials are opaque)", kLightBackground,
              {"light scheme", "dark scheme"});
  // Puts the effect on a checkerboard with no margins, so any translucency lets the squares show.
  auto over = [](QWidget* effect) {
    auto* board = new Checkerboard({180, 70});
    auto* v = new QVBoxLayout(board);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(effect);
    return board;
  };
  // Each row builds the effect once per scheme through the factory and captures both over the
  // light background.
  auto row = [&](const QString& name, std::function<QWidget*(ColorScheme)> make) {
    sheet.addRow(name, {capture(over(make(ColorScheme::Light)), kLightBackground),
                        capture(over(make(ColorScheme::Dark)), kLightBackground)});
  };
  row("WindowBackground", [](ColorScheme s) { return new WindowBackground(s); });
  row("headerView, within window", [](ColorScheme s) {
    return new OrquellEffectView(EffectMaterial::headerView, EffectBlendingMode::withinWindow,
                                 EffectViewType::LightDark, s);
  });
  row("fullScreenUI, within window", [](ColorScheme s) {
    return new OrquellEffectView(EffectMaterial::fullScreenUI, EffectBlendingMode::withinWindow,
                                 EffectViewType::LightDark, s);
  });
  row("type Dark, within window", [](ColorScheme s) {
    return new OrquellEffectView(EffectMaterial::headerView, EffectBlendingMode::withinWindow,
                                 EffectViewType::Dark, s);
  });
  sheet.save(dir + "/effect-views.png");
}

void settingsTemplate(const QString& dir) {
  // A new menu and content are built for each scheme, because a capture destroys the widgets it
  // was given.
  for (ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
    auto* menu = new QWidget;
    auto* rows = new QVBoxLayout(menu);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(new MenuNavigationItem("General", true, [] {}));
    rows->addWidget(new MenuNavigationItem("Shortcuts", false, [] {}));
    rows->addWidget(new MenuNavigationItem("About", false, [] {}));
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(20, 20, 20, 20);
    auto groupLabel = [](const char* text) {
      auto* t = new Text(text, TextStyle::contentS());
      t->setColor(hexColor("#282828"));
      return t;
    };
    v->addWidget(new OrquellGroupBox(groupLabel("Switching"), groupLabel("Show windows of every desktop")));
    v->addSpacing(12);
    v->addWidget(new OrquellGroupBox(groupLabel("Appearance"), groupLabel("Badges on application icons")));
    auto* settings = new SettingsTemplateView(scheme, "Halverdine", menu, content);
    // The fixed size is the one named in the sheet's row label.
    settings->setFixedSize(716, 320);
    const QString name = scheme == ColorScheme::Light ? "light" : "dark";
    // One unnamed column holds the single capture.
    Sheet sheet("Settings template, window background " + name, kLightBackground, {""});
    sheet.addRow("716 x 320", {capture(settings, kLightBackground)});
    sheet.save(dir + "/settings-template-" + name + ".png");
  }
}

}  // namespace
}  // namespace hv::kit

int main(int argc, char** argv) {
  // Falls back to the offscreen platform when none is chosen, so the gallery runs without a
  // display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Twice the pixels, so that a person can judge hairlines and corners.
  if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  // Fusion is set so that standard Qt widgets look the same whatever the platform's default style
  // would be.
  QApplication::setStyle("Fusion");
  // The output folder is the first argument, or out/gallery under the source directory that
  // HV_SOURCE_DIR names at build time.
  const QString dir =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(HV_SOURCE_DIR "/out/gallery");
  // mkpath creates missing parent folders and succeeds when the folder already exists. Failing to
  // create it ends the program with status 1.
  if (!QDir().mkpath(dir)) {
    std::fprintf(stderr, "uikit_gallery: cannot create %s\n", qPrintable(dir));
    return 1;
  }
  using namespace hv::kit;
  // Each sheet builds its own widgets and writes its own PNG files into dir.
  palette(dir);
  typeStyles(dir);
  buttons(dir, ColorScheme::Light);
  buttons(dir, ColorScheme::Dark);
  textFields(dir);
  textAreas(dir);
  shapes(dir);
  effects(dir);
  settingsTemplate(dir);
  std::printf("uikit_gallery: wrote %s\n", qPrintable(QDir(dir).absolutePath()));
  return 0;
}
