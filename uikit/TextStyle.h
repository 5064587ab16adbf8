#pragma once

#include <QFont>

#include <optional>

class QWidget;

namespace hv::kit {

// One of the kit's type styles. Sizes, kerning and line spacing are in device-independent pixels.
struct TextStyle {
  enum class Weight { Regular, Light };

  double size = 13;
  Weight weight = Weight::Regular;
  double kerning = 0;
  double lineSpacing = 0;
  bool underline = false;

  friend bool operator==(const TextStyle&, const TextStyle&) = default;

  // A scale multiplies the size only; kerning and line spacing stay.
  static TextStyle contentS(std::optional<double> scale = std::nullopt);
  static TextStyle contentL();
  static TextStyle buttonsAndForms(double lineSpacing, std::optional<double> scale = std::nullopt);
  static TextStyle caption(std::optional<double> scale = std::nullopt);
  static TextStyle captionUnderlined(std::optional<double> scale = std::nullopt);
  static TextStyle contentM(std::optional<double> scale = std::nullopt);
  static TextStyle contentMUnderlined(std::optional<double> scale = std::nullopt);
  static TextStyle contentSUnderlined(std::optional<double> scale = std::nullopt);
  static TextStyle display();
  static TextStyle hero();
  static TextStyle contentMRelaxed();
};

// The font modifiers: a font and a line spacing for everything below the widget they are applied to.
enum class OrquellFonts { hero, ButtonsAndForms, ContentS, ContentM };

TextStyle textStyle(OrquellFonts modifier);

// The kit's family, "SF Pro", with Inter standing in where it is missing and then the default sans.
QFont kitFont(const TextStyle& style);

// QFontMetricsF's elidedText and horizontalAdvance, kept: views cut and measure the same names and
// titles on every screen at every showing, and shaping text is the dearest part of drawing it.
QString elidedText(const QFont& font, const QString& text, Qt::TextElideMode mode, qreal width,
                   int flags = 0);
qreal horizontalAdvance(const QFont& font, const QString& text);

// Sets the modifier's font (kerning included) on the widget, which Qt hands down to its children, and its
// line spacing as an environment value for the kit's texts below it.
void applyFont(QWidget& widget, OrquellFonts modifier);

}  // namespace hv::kit
