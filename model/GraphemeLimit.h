#pragma once

#include <QString>

namespace hv::graphemes {

// Characters as the user sees them: extended grapheme clusters (an emoji with its modifiers, a letter
// with its combining marks).
int count(const QString& text);
// The first `n` characters.
QString prefix(const QString& text, int n);

// The symbol after an edit: from 3 characters on, its first 2.
QString limitSymbol(const QString& text);
// The name after an edit: from 9 characters on, its first 13.
QString limitName(const QString& text);

}  // namespace hv::graphemes
