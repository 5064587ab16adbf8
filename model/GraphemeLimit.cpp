/*
 * Counts and cuts text by grapheme clusters with QTextBoundaryFinder, walking boundaries from the
 * start. The two limits check whether a boundary exists at a threshold, then cut at a prefix
 * length.
 */
#include "model/GraphemeLimit.h"

#include <QTextBoundaryFinder>

namespace hv::graphemes {
namespace {

// The end of the first `n` characters, or -1 when the text has fewer.
qsizetype endOf(const QString& text, int n) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int seen = 0;
  while (seen < n) {
    if (finder.toNextBoundary() < 0) return -1;
    ++seen;
  }
  return finder.position();
}

}  // namespace

int count(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int n = 0;
  while (finder.toNextBoundary() >= 0) ++n;
  return n;
}

QString prefix(const QString& text, int n) {
  const qsizetype end = endOf(text, n);
  return end < 0 ? text : text.left(end);
}

QString limitSymbol(const QString& text) {
  // "abc" has a third boundary and becomes "ab"; "ab" stays whole.
  return endOf(text, 3) >= 0 ? prefix(text, 2) : text;
}

QString limitName(const QString& text) {
  // A 10-character name passes the 9 test but has no 13th boundary, so prefix returns it whole.
  return endOf(text, 9) >= 0 ? prefix(text, 13) : text;
}

}  // namespace hv::graphemes
