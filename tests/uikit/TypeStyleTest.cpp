/*
 * Checks each text style against a table of expected values, the QFont a style becomes, and how
 * the Text widget spaces, colours, underlines and elides its lines. Each expected entry lists the
 * size, weight, letter spacing, line spacing and underline flag, and styles compare whole with
 * EXPECT_EQ. The Text tests measure a one-line probe of the same style, so expected heights are
 * built from that line height plus the style's line spacing rather than from fixed pixel counts.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QVBoxLayout>

#include "uikit/HexColor.h"
#include "uikit/Text.h"
#include "uikit/TextStyle.h"

namespace hv::kit {
namespace {

using W = TextStyle::Weight;

// The name is only a label that identifies a failing row.
struct StyleCase {
  const char* name;
  TextStyle actual;
  TextStyle expected;
};

// Worked scales: contentS(1.5) gives 13 × 1.5 = 19.5, caption(2) gives 22, and buttonsAndForms(7,
// 0.5) gives size 14 × 0.5 = 7 with its first argument, 7, taken as the line spacing.
TEST(TextStyle, TableOfStyles) {
  const StyleCase cases[] = {
      {"contentS", TextStyle::contentS(), {13, W::Regular, 0.1, 6, false}},
      {"contentL", TextStyle::contentL(), {16, W::Regular, 0.3, 8, false}},
      {"buttonsAndForms", TextStyle::buttonsAndForms(1), {14, W::Regular, -0.3, 1, false}},
      {"caption", TextStyle::caption(), {11, W::Regular, -0.1, 3, false}},
      {"captionUnderlined", TextStyle::captionUnderlined(), {11, W::Regular, -0.1, 3, true}},
      {"contentM", TextStyle::contentM(), {15, W::Regular, 0.2, 5, false}},
      {"contentMUnderlined", TextStyle::contentMUnderlined(), {15, W::Regular, 0.2, 5, true}},
      {"contentSUnderlined", TextStyle::contentSUnderlined(), {13, W::Regular, 0.1, 6, true}},
      {"display", TextStyle::display(), {56, W::Light, -0.1, 0, false}},
      {"hero", TextStyle::hero(), {20, W::Light, 0.4, 3, false}},
      {"contentMRelaxed", TextStyle::contentMRelaxed(), {15, W::Regular, 0.2, 9, false}},
      // A scale multiplies the size only; the caller's line spacing is used as given.
      {"contentS x1.5", TextStyle::contentS(1.5), {19.5, W::Regular, 0.1, 6, false}},
      {"caption x2", TextStyle::caption(2), {22, W::Regular, -0.1, 3, false}},
      {"buttonsAndForms 7 x0.5", TextStyle::buttonsAndForms(7, 0.5), {7, W::Regular, -0.3, 7, false}},
      // The font modifiers.
      {"OrquellFonts_hero", textStyle(OrquellFonts::hero), {20, W::Light, 0.4, 3, false}},
      {"OrquellFonts_ButtonsAndForms",
       textStyle(OrquellFonts::ButtonsAndForms),
       {14, W::Regular, -0.3, 1, false}},
      {"OrquellFonts_ContentS", textStyle(OrquellFonts::ContentS), {13, W::Regular, 0.1, 6, false}},
      {"OrquellFonts_ContentM", textStyle(OrquellFonts::ContentM), {15, W::Regular, 0.2, 5, false}},
  };
  // The name is streamed into the failure message, so a mismatch names its row.
  for (const StyleCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// Inter must be installed for the family check. The 19.5 size is compared within 0.5 because
// QFontInfo reports an integer pixel size.
TEST(TextStyle, FontFallsBackToInterAndCarriesSizeWeightKerningAndUnderline) {
  ASSERT_TRUE(QFontDatabase::families().contains("Inter")) << "fonts-inter is part of scripts/deps";
  const QFont hero = kitFont(TextStyle::hero());
  EXPECT_EQ(QFontInfo(hero).family(), "Inter");
  EXPECT_EQ(hero.pixelSize(), 20);
  EXPECT_EQ(hero.weight(), QFont::Light);
  EXPECT_EQ(hero.letterSpacingType(), QFont::AbsoluteSpacing);
  EXPECT_NEAR(hero.letterSpacing(), 0.4, 1.0 / 64);  // QFont keeps 1/64 pixel
  EXPECT_FALSE(hero.underline());
  EXPECT_TRUE(kitFont(TextStyle::captionUnderlined()).underline());
  EXPECT_NEAR(QFontInfo(kitFont(TextStyle::contentS(1.5))).pixelSize(), 19.5, 0.5);
}

// The spacing appears only between lines: with contentMRelaxed two lines are 2 × line + 9, and
// with contentM they are 2 × line + 5. A single line has no spacing added.
TEST(Text, LineSpacingGoesBetweenWrappedLinesOnly) {
  Text one("Word", TextStyle::contentMRelaxed());
  Text two("Word\nWord", TextStyle::contentMRelaxed());
  Text tight("Word\nWord", TextStyle::contentM());
  const int line = one.sizeHint().height();
  EXPECT_EQ(two.sizeHint().height(), 2 * line + 9);
  EXPECT_EQ(tight.sizeHint().height(), 2 * line + 5);
  // Narrower than the text: the words wrap, with the spacing between the lines.
  Text wrapped("Word Word", TextStyle::contentMRelaxed());
  // A width of one word plus 2 pixels cannot hold "Word Word", so it wraps onto two lines.
  EXPECT_EQ(wrapped.heightForWidth(one.sizeHint().width() + 2), 2 * line + 9);
}

// The Text is created without a style, so applyFont on its parent box gives it hero's line spacing
// (3), size (20) and letter spacing (0.4).
TEST(Text, FontModifierReachesUnstyledTextBelowIt) {
  QWidget box;
  auto* text = new Text("Word\nWord", &box);
  new QVBoxLayout(&box);
  box.layout()->addWidget(text);
  applyFont(box, OrquellFonts::hero);
  EXPECT_EQ(text->lineSpacing(), 3);
  EXPECT_EQ(text->font().pixelSize(), 20);
  EXPECT_NEAR(text->font().letterSpacing(), 0.4, 1.0 / 64);
}

TEST(Text, UnderlineTakesTheTextsOwnColour) {
  Text text("Underlined", TextStyle::contentMUnderlined());
  text.setColor({1, 0, 0, 1});
  text.resize(text.sizeHint());
  const QImage image = text.grab().toImage();
  // Some row below the letters is all red where the underline runs: find a row with red in its middle.
  bool underlineRed = false;
  // Rows are scanned from the middle downwards. A row counts as the underline when more than three
  // quarters of its pixels are strongly red: at 100 pixels wide, 100 * 3 / 4 = 75, so 76 are
  // needed.
  for (int y = image.height() / 2; y < image.height() && !underlineRed; ++y) {
    int red = 0;
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }
    underlineRed = red > image.width() * 3 / 4;
  }
  EXPECT_TRUE(underlineRed);
}

TEST(Text, TextBeyondTheLineLimitOrTheHeightEndsInAnEllipsis) {
  const QString longText = "The quick brown fox jumps over the lazy dog";
  Text probe("The quick", TextStyle::contentS());
  // Four pixels wider than "The quick", so that phrase fits on one line and the long sentence must
  // wrap.
  const int width = probe.sizeHint().width() + 4;
  const int line = probe.sizeHint().height();
  struct Case {
    QString text;
    int limit;   // 0: none
    int height;  // 0: as tall as the text wants
    int lines;   // shown; 0: all of them
    bool elided;
  };
  const Case cases[] = {
      {"The quick", 1, 0, 1, false},  // fits: unchanged
      {longText, 0, 0, 0, false},     // no limit: every line
      {longText, 1, 0, 1, true},      // the first line, elided
      {"abc\ndef", 1, 0, 1, true},    // a hidden paragraph is marked too
      {longText, 2, 0, 2, true},      // the last shown line takes what fits of the rest
      {longText, 0, line, 1, true},   // too little height for a second line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString() + " limit " + std::to_string(c.limit));
    Text text(c.text, TextStyle::contentS());
    text.setLineLimit(c.limit);
    text.resize(width, c.height ? c.height : text.heightForWidth(width));
    // Line separators inserted by the layout become spaces, so the shown text can be compared with
    // the source.
    const QString shown = text.shownText().replace(QChar::LineSeparator, u' ');
    if (!c.elided) {
      EXPECT_EQ(shown, c.text);
    } else {
      // An elided result must end in U+2026, and the rest of it must be a prefix of the source
      // with its line feeds turned into spaces.
      ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
      EXPECT_TRUE(QString(c.text).replace(u'\n', u' ').startsWith(shown.chopped(1))) << shown.toStdString();
    }
    if (c.lines > 0 && c.height == 0) {
      // contentS puts 6 pixels between lines: two shown lines are 2 × line + 6 high.
      EXPECT_EQ(text.heightForWidth(width), c.lines * line + (c.lines - 1) * 6);
    }
  }
}

}  // namespace
}  // namespace hv::kit
