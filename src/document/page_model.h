#pragma once

// A document for people to read, as plain data: pages of texts placed on them and rules drawn
// across them. What goes on which page is decided here; a renderer only draws it.
#include <string>
#include <string_view>
#include <vector>

namespace pregao {

// The kinds of text a document uses; their sizes and weights are the document's (StyleOf), the
// typeface is the renderer's.
// Letter and LetterBold: the running text of a letter or a declaration.
enum class TextStyle { Body, Bold, Title, Small, Table, TableBold, Digest, Letter, LetterBold };

struct StyleFacts {
  double points;  // the type's size
  bool bold;
  bool fixedPitch;  // digits and letters of one width (the digests)
};
StyleFacts StyleOf(TextStyle style);

enum class Align { Left, Center, Right };

// One line of text: its box's left edge, top and width on the page, in points from the page's top
// left corner, aligned within that width. Texts are Windows-1252.
struct PlacedText {
  double x = 0;
  double top = 0;
  double width = 0;
  TextStyle style = TextStyle::Body;
  Align align = Align::Left;
  std::string text;
};

// A rule from (x1, y1) to (x2, y2), in points.
struct PlacedRule {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct DocumentPage {
  std::vector<PlacedText> texts;
  std::vector<PlacedRule> rules;
};

// Pages of one size (A4 portrait unless said), in points.
struct Document {
  std::string title;
  double width = 595.28;
  double height = 841.89;
  std::vector<DocumentPage> pages;
};

// How wide a text is in a style and how tall its lines are, in points: the renderer's typeface
// measured (QFontMetricsF), or a fixed measure in tests.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual double Width(std::string_view text, TextStyle style) const = 0;
  virtual double LineHeight(TextStyle style) const = 0;
};

// A measure with no typeface behind it: every character half its type's size wide, lines 1.25
// times its size apart. What a desktop without a renderer of documents measures with, and tests.
class PlainMeasure : public TextMeasure {
 public:
  double Width(std::string_view text, TextStyle style) const override {
    return static_cast<double>(text.size()) * StyleOf(style).points / 2;
  }
  double LineHeight(TextStyle style) const override { return StyleOf(style).points * 1.25; }
};

// The text broken into lines no wider than width: at blanks where it can, inside a word only
// when the word alone is wider. Nothing is cut away; the blanks between two words on a line stay,
// those at a break or at either end go. An empty text gives one empty line. Linear in the text's
// length.
std::vector<std::string> WrapText(std::string_view text, double width, TextStyle style,
                                  const TextMeasure& measure);

}  // namespace pregao
