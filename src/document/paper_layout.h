#pragma once

// What the papers for people to read share in their layout: a flow of lines down A4 pages with a
// table whose heading is repeated on each page it runs over, each page headed by its paper and its
// number among the paper's pages; the supplier, the conditions, and place, date and signature as
// the proposal prints them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/money_words.h"
#include "document/page_model.h"
#include "document/proposal_document.h"
#include "regional/decimal.h"
#include "tables/table.h"

namespace pregao {

// A column of a paper's table: its heading and its alignment; the widths are the paper's
// (ColumnWidths).
struct PaperColumn {
  const char* heading;
  Align align;
};
// A table's columns, with the one that takes the width the others leave (the description).
struct PaperTable {
  std::vector<PaperColumn> columns;
  std::size_t wide = 0;
};
// The table of a proposal's items: item, code, description (the wide column), brand, unit and
// quantity, then the columns given.
PaperTable ItemTable(std::vector<PaperColumn> then);
using Cells = std::vector<std::string>;
using Widths = std::vector<double>;

// Each column but the wide one as wide as its widest text in this paper, heading included, plus
// the cell's padding; the wide one takes the rest. A very long text in another column must not
// squeeze the wide one away: when the other columns would leave it less than a third of the line
// and a bit, the widest of them are narrowed to one common width, as wide as the room left allows
// (their texts then wrap, inside a word when they must), and the narrower ones keep their own.
Widths ColumnWidths(const PaperTable& table, const std::vector<Cells>& rows, double lineWidth,
                    const TextMeasure& measure);

// Lines flowing down the pages of one paper (one proposal, one declaration of the envelope).
class PaperFlow {
 public:
  PaperFlow(Document& document, const TextMeasure& measure);

  double ContentWidth() const;
  double Bottom() const;
  double Left() const;
  double LineHeight(TextStyle style) const { return measure_.LineHeight(style); }
  const TextMeasure& Measure() const { return measure_; }

  // A new page when less than height is left on this one.
  void Need(double height);
  void Space(double height) { y_ += height; }

  // A paragraph wrapped to the content's width (less indent); it may run over to the next page
  // between its lines.
  void Paragraph(std::string_view text, TextStyle style, Align align = Align::Left,
                 double indent = 0);
  // How tall a paragraph will be.
  double ParagraphHeight(std::string_view text, TextStyle style, double indent = 0) const;
  // A text placed at the current line (its top set to it); the line does not move.
  void Place(PlacedText text);
  void Rule(double x1, double x2);

  // The table, its columns this wide: while it runs, every new page starts with its heading.
  void BeginTable(const PaperTable& table, const Widths& widths);
  void EndTable() { table_ = nullptr; }
  // One row, kept whole on one page.
  void TableRow(const Cells& cells, TextStyle style);

  // Every page of this paper headed by heading and "Página N de M".
  void Finish(const std::string& heading);

 private:
  DocumentPage& Page() { return doc_.pages.back(); }
  void NewPage();
  void TableHeading();
  void PlaceRow(std::vector<std::vector<std::string>>& lines, TextStyle style, double lineHeight,
                double rowHeight);

  Document& doc_;
  const TextMeasure& measure_;
  std::size_t first_;
  double y_ = 0;
  const PaperTable* table_ = nullptr;  // the table running, if any
  Widths widths_;
};

// "label value", the value's blanks trimmed.
std::string Labelled(const char* label, std::string_view value);
// A sum rounded to the centavo as whole centavos (it has at most 36 integer digits).
Centavos WholeCentavos(const Decimal& rounded);

// The pregão of a row of IBpregao: its number and date, the municipality and its CNPJ.
void PregaoSection(PaperFlow& flow, const Table& IBpregao, std::size_t row);
// The supplier registered for the pregão (its row of IBFornecedor): razão social, CNPJ or CPF,
// microempresa and representative; a line saying there is none without one.
void SupplierSection(PaperFlow& flow, const Table& IBFornecedor, std::optional<std::size_t> row);
// The conditions typed (validity, delivery, payment, bank); nothing when none was.
void ConditionsSection(PaperFlow& flow, const ProposalConditions& conditions);
// Place and date, then the line to sign with the representative's name and CPF under it, kept
// together.
void SignatureSection(PaperFlow& flow, const ProposalConditions& conditions,
                      const Table& IBFornecedor, std::optional<std::size_t> supplier);

}  // namespace pregao
