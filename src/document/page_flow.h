#pragma once

// Lines flowing down the A4 pages of one document of a paper (one proposal, one declaration): the
// pages it starts, what is placed on them, and at its end every page headed by its heading and
// "Página N de M" of that document.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "document/page_model.h"

namespace pregao {

class PageFlow {
 public:
  static constexpr double kMarginLeft = 42;
  static constexpr double kMarginRight = 42;
  static constexpr double kHeaderTop = 26;
  static constexpr double kHeaderRule = 38;
  static constexpr double kContentTop = 50;
  static constexpr double kMarginBottom = 42;

  // Starts the document's first page at the end of document's pages.
  PageFlow(Document& document, const TextMeasure& measure);
  virtual ~PageFlow() = default;
  PageFlow(const PageFlow&) = delete;
  PageFlow& operator=(const PageFlow&) = delete;

  double ContentWidth() const { return doc_.width - kMarginLeft - kMarginRight; }
  double Bottom() const { return doc_.height - kMarginBottom; }
  double Y() const { return y_; }
  double LineHeight(TextStyle style) const { return measure_.LineHeight(style); }
  const TextMeasure& Measure() const { return measure_; }
  Document& Doc() { return doc_; }

  // A new page when less than height is left on this one (a page just begun takes anything).
  void Need(double height);
  void Space(double height) { y_ += height; }

  // A paragraph wrapped to the content's width (less indent); it may run over to the next page
  // between its lines.
  void Paragraph(std::string_view text, TextStyle style, Align align = Align::Left,
                 double indent = 0);
  // How tall a paragraph will be.
  double ParagraphHeight(std::string_view text, TextStyle style, double indent = 0) const;
  // A text placed at the current line, which does not move.
  void Place(PlacedText text);
  void Rule(double x1, double x2);

  // Every page of this document headed by heading at the left and "Página N de M" at the right,
  // over a rule.
  void Finish(const std::string& heading);

 protected:
  DocumentPage& Page() { return doc_.pages.back(); }
  // What a new page starts with after the first (the table's heading, when a table runs over).
  virtual void OnNewPage() {}

 private:
  void NewPage();

  Document& doc_;
  const TextMeasure& measure_;
  std::size_t first_;
  double y_ = kContentTop;
};

}  // namespace pregao
