/*
 * Turns a UTF-8 colour literal into an hv::Color. The text is trimmed of non-alphanumeric ends,
 * its length is counted in grapheme clusters, and it is scanned as hexadecimal; the count decides
 * how the scanned bits split into channels. The file also scales opacity and converts colours to
 * QColor.
 */
#include "uikit/HexColor.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <cstdint>

namespace hv::kit {
namespace {

bool isAlphanumeric(char32_t c) {
  return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// The text without the characters that are not alphanumeric at either end; inner characters stay.
QString trimmed(const QString& text) {
  const QList<uint> codePoints = text.toUcs4();
  qsizetype first = 0;
  qsizetype last = codePoints.size();
  while (first < last && !isAlphanumeric(codePoints[first])) ++first;
  while (last > first && !isAlphanumeric(codePoints[last - 1])) --last;
  // Keeps only the span from first to last. When every character is trimmed, the span is empty, so
  // the count is 0 and the fallback colour results.
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData() + first), last - first);
}

int characterCount(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int count = 0;
  while (finder.toNextBoundary() != -1) ++count;
  return count;
}

int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

// An optional "0x" or "0X", then hexadecimal digits up to the first other character; 0 when none.
// Only called for texts of at most 8 characters, so the value cannot overflow.
std::uint64_t scanHex(const QString& text) {
  qsizetype i = 0;
  if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') && hexDigit(text[2]) >= 0)
    i = 2;
  std::uint64_t value = 0;
  for (; i < text.size() && hexDigit(text[i]) >= 0; ++i)
    value = (value << 4) | std::uint64_t(hexDigit(text[i]));
  return value;
}

}  // namespace

hv::Color hexColor(std::string_view text) {
  const QString body = trimmed(QString::fromUtf8(text.data(), qsizetype(text.size())));
  std::uint64_t a = 1, r = 1, g = 1, b = 0;
  switch (characterCount(body)) {
    case 8: {
      const std::uint64_t v = scanHex(body);
      // For "#80FF0000", v is 0x80FF0000, so alpha is 128, red 255, and green and blue 0.
      a = v >> 24, r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
      break;
    }
    case 6: {
      const std::uint64_t v = scanHex(body);
      a = 255, r = v >> 16, g = (v >> 8) & 0xFF, b = v & 0xFF;
      break;
    }
    case 3: {
      const std::uint64_t v = scanHex(body);
      // For "#1a2", v is 0x1A2, so red is 1×17 = 17, green 10×17 = 170 and blue 2×17 = 34, each
      // out of 255.
      a = 255, r = (v >> 8) * 17, g = ((v >> 4) & 0xF) * 17, b = (v & 0xF) * 17;
      break;
    }
    default:
      break;
  }
  return {double(r) / 255, double(g) / 255, double(b) / 255, double(a) / 255};
}

hv::Color withOpacity(hv::Color color, double factor) {
  color.opacity *= factor;
  return color;
}

QColor toQColor(const hv::Color& color) {
  return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.opacity));
}

}  // namespace hv::kit
