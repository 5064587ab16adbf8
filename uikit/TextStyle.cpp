/*
 * Defines the kit's named type styles, builds a QFont from a style and answers text measurements
 * through a shared cache. Styles are plain values: the factories return fixed sizes, weights and
 * spacings, some scaled by an optional factor, and textStyle maps the OrquellFonts cases to values
 * of the same kind. kitFont turns a style into a font, giving fractional pixel sizes in points.
 * elidedText and horizontalAdvance keep font-metric answers keyed by font, question and text.
 * applyFont sets both a widget's font and its environment line spacing, which an unstyled Text
 * reads.
 */
#include "uikit/TextStyle.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

#include "uikit/Environment.h"

namespace hv::kit {
namespace {

using Weight = TextStyle::Weight;

TextStyle scaled(TextStyle style, std::optional<double> scale) {
  // Only the size is multiplied: a scale of 1.5 turns contentS's 13 pixels into 19.5, and the
  // other values stay unscaled.
  if (scale) style.size *= *scale;
  return style;
}

void setPixelSizeF(QFont& font, double pixels) {
  // Whole sizes of at least 1 are set as exact pixels, since QFont::setPixelSize takes only whole
  // pixels.
  if (pixels == std::floor(pixels) && pixels >= 1) {
    font.setPixelSize(int(pixels));
    return;
  }
  // QFont takes fractional sizes only in points.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  // Converts at the primary screen's logical DPI, or 96 without a screen: 19.5 pixels at 96 DPI
  // become 14.625 points.
  font.setPointSizeF(pixels * 72.0 / dpi);
}

}  // namespace

TextStyle TextStyle::contentS(std::optional<double> scale) {
  return scaled({13, Weight::Regular, 0.1, 6}, scale);
}
TextStyle TextStyle::contentL() {
  return {16, Weight::Regular, 0.3, 8};
}
// The one style whose line spacing the caller chooses.
TextStyle TextStyle::buttonsAndForms(double lineSpacing, std::optional<double> scale) {
  return scaled({14, Weight::Regular, -0.3, lineSpacing}, scale);
}
TextStyle TextStyle::caption(std::optional<double> scale) {
  return scaled({11, Weight::Regular, -0.1, 3}, scale);
}
TextStyle TextStyle::captionUnderlined(std::optional<double> scale) {
  return scaled({11, Weight::Regular, -0.1, 3, true}, scale);
}
TextStyle TextStyle::contentM(std::optional<double> scale) {
  return scaled({15, Weight::Regular, 0.2, 5}, scale);
}
TextStyle TextStyle::contentMUnderlined(std::optional<double> scale) {
  return scaled({15, Weight::Regular, 0.2, 5, true}, scale);
}
TextStyle TextStyle::contentSUnderlined(std::optional<double> scale) {
  return scaled({13, Weight::Regular, 0.1, 6, true}, scale);
}
TextStyle TextStyle::display() {
  return {56, Weight::Light, -0.1, 0};
}
TextStyle TextStyle::hero() {
  return {20, Weight::Light, 0.4, 3};
}
TextStyle TextStyle::contentMRelaxed() {
  return {15, Weight::Regular, 0.2, 9};
}

TextStyle textStyle(OrquellFonts modifier) {
  switch (modifier) {
    case OrquellFonts::hero:
      return {20, Weight::Light, 0.4, 3};
    case OrquellFonts::ButtonsAndForms:
      return {14, Weight::Regular, -0.3, 1};
    case OrquellFonts::ContentS:
      return {13, Weight::Regular, 0.1, 6};
    case OrquellFonts::ContentM:
      return {15, Weight::Regular, 0.2, 5};
  }
  // Reached only for a value outside the listed cases; it returns a default-constructed style.
  return {};
}

QFont kitFont(const TextStyle& style) {
  QFont font;
  // Families in order of preference: the second is used where the first is missing.
  font.setFamilies({QStringLiteral("SF Pro"), QStringLiteral("Inter")});
  setPixelSizeF(font, style.size);
  font.setWeight(style.weight == Weight::Light ? QFont::Light : QFont::Normal);
  // Absolute letter spacing in pixels; negative values tighten the text.
  font.setLetterSpacing(QFont::AbsoluteSpacing, style.kerning);
  font.setUnderline(style.underline);
  return font;
}

namespace {

// What the font's metrics said of a text, by the font, the question and the text.
QCache<QString, QVariant>& measured() {
  // QCache's default cost of 1 per entry caps it at 4000 answers, dropping the least recently used
  // first.
  static QCache<QString, QVariant> kept(4000);
  return kept;
}

template <typename Measure>
auto keptMeasure(const QFont& font, const QString& question, const QString& text, Measure measure) {
  // The separators keep different splits of the parts from joining into the same key.
  const QString key =
      font.key() + QChar(1) + font.families().join(QChar(2)) + QChar(1) + question + QChar(1) + text;
  if (const QVariant* found = measured().object(key)) return found->value<decltype(measure())>();
  const auto answer = measure();
  // The cache owns the new QVariant and may delete it on a later insert, so the local copy is what
  // is returned.
  measured().insert(key, new QVariant(answer));
  return answer;
}

}  // namespace

QString elidedText(const QFont& font, const QString& text, Qt::TextElideMode mode, qreal width, int flags) {
  // 17 significant digits keep widths that differ only slightly under different keys.
  const QString question = QStringLiteral("elide %1 %2 %3").arg(int(mode)).arg(width, 0, 'g', 17).arg(flags);
  return keptMeasure(font, question, text,
                     [&] { return QFontMetricsF(font).elidedText(text, mode, width, flags); });
}

qreal horizontalAdvance(const QFont& font, const QString& text) {
  return keptMeasure(font, QStringLiteral("advance"), text,
                     [&] { return QFontMetricsF(font).horizontalAdvance(text); });
}

void applyFont(QWidget& widget, OrquellFonts modifier) {
  const TextStyle style = textStyle(modifier);
  widget.setFont(kitFont(style));
  // Stored on the widget for environmentLineSpacing to read, so an unstyled Text takes this
  // spacing with the font.
  setEnvironmentLineSpacing(widget, style.lineSpacing);
}

}  // namespace hv::kit
