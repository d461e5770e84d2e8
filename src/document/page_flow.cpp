/*
 * Stacks lines down the pages that one document adds to a shared Document, with a single cursor,
 * y_, which paragraphs advance and placed texts and rules only read. Finish comes last, because
 * the total it prints is known only once every line is placed.
 */
#include "document/page_flow.h"

namespace pregao {

PageFlow::PageFlow(Document& document, const TextMeasure& measure)
    : doc_(document), measure_(measure), first_(document.pages.size()) {
  // Added directly, not through NewPage: a virtual call made from a constructor would not reach a
  // derived class's OnNewPage.
  doc_.pages.emplace_back();
}

void PageFlow::NewPage() {
  doc_.pages.emplace_back();
  y_ = kContentTop;
  OnNewPage();
}

void PageFlow::Need(double height) {
  if (y_ + height > Bottom() && y_ > kContentTop) NewPage();
}

void PageFlow::Paragraph(std::string_view text, TextStyle style, Align align, double indent) {
  for (std::string& line : WrapText(text, ContentWidth() - indent, style, measure_)) {
    const double h = LineHeight(style);
    Need(h);
    Page().texts.push_back(
        {kMarginLeft + indent, y_, ContentWidth() - indent, style, align, std::move(line)});
    y_ += h;
  }
}

double PageFlow::ParagraphHeight(std::string_view text, TextStyle style, double indent) const {
  return static_cast<double>(WrapText(text, ContentWidth() - indent, style, measure_).size()) *
         LineHeight(style);
}

void PageFlow::Place(PlacedText text) {
  text.top = y_;
  Page().texts.push_back(std::move(text));
}

void PageFlow::Rule(double x1, double x2) {
  Page().rules.push_back({x1, y_, x2, y_});
}

void PageFlow::Finish(const std::string& heading) {
  // Counts up to the last page of doc_, so Finish must run before another flow starts on the same
  // Document, whose pages would otherwise get this heading too.
  const std::size_t count = doc_.pages.size() - first_;
  for (std::size_t i = 0; i < count; ++i) {
    DocumentPage& page = doc_.pages[first_ + i];
    page.texts.push_back(
        {kMarginLeft, kHeaderTop, ContentWidth(), TextStyle::Small, Align::Left, heading});
    page.texts.push_back({kMarginLeft, kHeaderTop, ContentWidth(), TextStyle::Small, Align::Right,
                          "P\xE1gina " + std::to_string(i + 1) + " de " + std::to_string(count)});
    page.rules.push_back({kMarginLeft, kHeaderRule, doc_.width - kMarginRight, kHeaderRule});
  }
}

}  // namespace pregao
