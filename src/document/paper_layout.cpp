// The layout the papers share: the flow down the pages, the table's columns, and the sections the
// proposal and the readjusted proposal both print.
#include "document/paper_layout.h"

#include <algorithm>
#include <utility>

#include "common/trim.h"
#include "document/paper_texts.h"
#include "tables/definitions.h"

namespace pregao {

namespace {

// On the default A4 page these margins leave 595.28 - 42 - 42 = 511.28 points across, and content
// runs from 50 down to 841.89 - 42 = 799.89, below the heading's rule at 38.
constexpr double kMarginLeft = 42;
constexpr double kMarginRight = 42;
constexpr double kHeaderTop = 26;
constexpr double kHeaderRule = 38;
constexpr double kContentTop = 50;
constexpr double kMarginBottom = 42;
constexpr double kCellPad = 3;     // at each side of a cell's text
constexpr double kCellPadTop = 2;  // above and below a row's texts

// The share of the line the wide column keeps whatever the other columns hold.
constexpr double kMinWideShare = 0.35;

// Without a date it prints blanks to fill in by hand; a blank place drops the comma along with it.
std::string PlaceAndDate(const ProposalConditions& c) {
  const std::string_view place = BlankTrimmed(c.place);
  const std::string date = c.date ? DateInWords(*c.date) : "____ de ________________ de ______";
  if (place.empty()) return date;
  return std::string(place) + ", " + date;
}

}  // namespace

// The caller's columns go after the six shared ones, so index 2, the description, stays the wide
// column whatever is added. Each row's cells must come in this same order.
PaperTable ItemTable(std::vector<PaperColumn> then) {
  PaperTable table{{{"Item", Align::Left},
                    {"C\xF3"
                     "digo",
                     Align::Left},
                    {"Descri\xE7\xE3o", Align::Left},
                    {"Marca", Align::Left},
                    {"Unid.", Align::Left},
                    {"Qtd.", Align::Right}},
                   2};
  table.columns.insert(table.columns.end(), then.begin(), then.end());
  return table;
}

// Every column but the wide one asks for its widest heading or cell, unwrapped, plus 6 points of
// padding; the wide one takes the rest. Each row needs a cell for every column, since row[c] is
// not checked.
Widths ColumnWidths(const PaperTable& table, const std::vector<Cells>& rows, double lineWidth,
                    const TextMeasure& measure) {
  const std::size_t count = table.columns.size();
  Widths widths(count, 0.0);
  for (std::size_t c = 0; c < count; ++c) {
    if (c == table.wide) continue;
    double widest = measure.Width(table.columns[c].heading, TextStyle::TableBold);
    for (const Cells& row : rows) {
      widest = std::max(widest, measure.Width(row[c], TextStyle::Table));
    }
    widths[c] = widest + 2 * kCellPad;
  }
  const double room = lineWidth * (1 - kMinWideShare);
  double others = 0;
  for (const double w : widths) others += w;
  if (others > room) {
    // The common width: the narrow columns keep theirs, the rest share what is left.
    std::vector<std::size_t> order;
    for (std::size_t c = 0; c < count; ++c) {
      if (c != table.wide) order.push_back(c);
    }
    std::sort(order.begin(), order.end(),
              [&widths](std::size_t a, std::size_t b) { return widths[a] < widths[b]; });
    // Narrowest first, each column keeps its width while it is no more than an equal share of what
    // is left. With room 100 and widths 10, 20, 80 and 90, the shares are 25 and 30 for the first
    // two, which stay; 70 is left, so the last two get 35 each. The ascending order matters: once
    // one column exceeds its share, those after it are at least as wide.
    double left = room;
    std::size_t i = 0;
    for (; i < order.size(); ++i) {
      const double share = left / static_cast<double>(order.size() - i);
      if (widths[order[i]] > share) break;
      left -= widths[order[i]];
    }
    // Keeps the division below from dividing by zero when the loop has run through every column.
    if (i < order.size()) {
      const double common = left / static_cast<double>(order.size() - i);
      for (; i < order.size(); ++i) widths[order[i]] = common;
    }
  }
  double used = 0;
  for (const double w : widths) used += w;
  // The wide column's own entry is still 0 in the sum, so the widths add up to lineWidth and the
  // rules drawn across the table match its columns.
  widths[table.wide] = lineWidth - used;
  return widths;
}

PaperFlow::PaperFlow(Document& document, const TextMeasure& measure)
    : doc_(document), measure_(measure), first_(document.pages.size()) {
  // first_ was read before this page is appended, so it is the index of this document's own first
  // page.
  NewPage();
}

double PaperFlow::ContentWidth() const {
  return doc_.width - kMarginLeft - kMarginRight;
}

double PaperFlow::Bottom() const {
  return doc_.height - kMarginBottom;
}

double PaperFlow::Left() const {
  return kMarginLeft;
}

void PaperFlow::Need(double height) {
  // A block too tall for any page is still placed at the top of a fresh one; without the second
  // test it would leave an empty page behind it.
  if (y_ + height > Bottom() && y_ > kContentTop) NewPage();
}

void PaperFlow::Paragraph(std::string_view text, TextStyle style, Align align, double indent) {
  for (std::string& line : WrapText(text, ContentWidth() - indent, style, measure_)) {
    const double h = LineHeight(style);
    // Asked for line by line, so a long paragraph can continue on the next page. Page() and y_
    // must be read after this call, which may change both.
    Need(h);
    Page().texts.push_back(
        {kMarginLeft + indent, y_, ContentWidth() - indent, style, align, std::move(line)});
    y_ += h;
  }
}

double PaperFlow::ParagraphHeight(std::string_view text, TextStyle style, double indent) const {
  return static_cast<double>(WrapText(text, ContentWidth() - indent, style, measure_).size()) *
         LineHeight(style);
}

void PaperFlow::Place(PlacedText text) {
  text.top = y_;
  Page().texts.push_back(std::move(text));
}

void PaperFlow::Rule(double x1, double x2) {
  Page().rules.push_back({x1, y_, x2, y_});
}

void PaperFlow::BeginTable(const PaperTable& table, const Widths& widths) {
  widths_ = widths;
  // Only the address is kept, so the PaperTable must outlive the rows and page breaks that follow.
  // Both members are set before TableHeading, which reads them.
  table_ = &table;
  TableHeading();
}

void PaperFlow::TableRow(const Cells& cells, TextStyle style) {
  std::vector<std::vector<std::string>> lines(widths_.size());
  std::size_t tallest = 1;
  for (std::size_t c = 0; c < lines.size(); ++c) {
    lines[c] = WrapText(cells[c], widths_[c] - 2 * kCellPad, style, measure_);
    tallest = std::max(tallest, lines[c].size());
  }
  const double h = LineHeight(style);
  const double rowHeight = static_cast<double>(tallest) * h + 2 * kCellPadTop;
  // Every cell is wrapped before this, because the tallest one sets the height of the row, which
  // then moves to the next page whole. Three lines of 9.375 points make 28.125 + 4 = 32.125.
  Need(rowHeight);
  PlaceRow(lines, style, h, rowHeight);
}

void PaperFlow::Finish(const std::string& heading) {
  const std::size_t count = doc_.pages.size() - first_;
  for (std::size_t i = 0; i < count; ++i) {
    DocumentPage& page = doc_.pages[first_ + i];
    // Numbering restarts with each document: if first_ is 3 and there are 5 pages, these two read
    // "1 de 2" and "2 de 2".
    page.texts.push_back(
        {kMarginLeft, kHeaderTop, ContentWidth(), TextStyle::Small, Align::Left, heading});
    page.texts.push_back({kMarginLeft, kHeaderTop, ContentWidth(), TextStyle::Small, Align::Right,
                          "P\xE1gina " + std::to_string(i + 1) + " de " + std::to_string(count)});
    page.rules.push_back({kMarginLeft, kHeaderRule, doc_.width - kMarginRight, kHeaderRule});
  }
}

void PaperFlow::NewPage() {
  doc_.pages.emplace_back();
  y_ = kContentTop;
  // While table_ is set, any page break repeats the heading, whichever method caused it. y_ must
  // be reset first, since the heading is placed at y_ and moves it down.
  if (table_ != nullptr) TableHeading();
}

void PaperFlow::TableHeading() {
  std::vector<std::vector<std::string>> lines(widths_.size());
  std::size_t tallest = 1;
  for (std::size_t c = 0; c < lines.size(); ++c) {
    lines[c] = WrapText(table_->columns[c].heading, widths_[c] - 2 * kCellPad, TextStyle::TableBold,
                        measure_);
    tallest = std::max(tallest, lines[c].size());
  }
  const double h = LineHeight(TextStyle::TableBold);
  // Only the heading draws a rule above itself. PlaceRow draws one below each row, which serves as
  // the top edge of the next.
  Rule(kMarginLeft, kMarginLeft + ContentWidth());
  PlaceRow(lines, TextStyle::TableBold, h, static_cast<double>(tallest) * h + 2 * kCellPadTop);
}

// Moves the strings out of lines, so the caller can't use them afterwards. y_ stays put until all
// the columns are placed, so that every cell starts at the same top, and shorter cells leave their
// blank space below.
void PaperFlow::PlaceRow(std::vector<std::vector<std::string>>& lines, TextStyle style,
                         double lineHeight, double rowHeight) {
  double x = kMarginLeft;
  for (std::size_t c = 0; c < lines.size(); ++c) {
    double top = y_ + kCellPadTop;
    for (std::string& line : lines[c]) {
      Page().texts.push_back({x + kCellPad, top, widths_[c] - 2 * kCellPad, style,
                              table_->columns[c].align, std::move(line)});
      top += lineHeight;
    }
    x += widths_[c];
  }
  y_ += rowHeight;
  Rule(kMarginLeft, kMarginLeft + ContentWidth());
}

// A blank value still prints its label; the space after it is dropped by WrapText when it ends the
// text.
std::string Labelled(const char* label, std::string_view value) {
  std::string text = label;
  text += ' ';
  text += BlankTrimmed(value);
  return text;
}

// Rebuilds the amount from the digits of its text, skipping everything else: "1250,50" gives
// 125050. This holds only while the text carries exactly two decimals. The sign is skipped too, so
// it comes back from IsNegative.
Centavos WholeCentavos(const Decimal& rounded) {
  std::string text;
  rounded.AppendText(text, ',', 0, 1, 2);
  Centavos centavos = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') centavos = centavos * 10 + (c - '0');
  }
  return rounded.IsNegative() ? -centavos : centavos;
}

void PregaoSection(PaperFlow& flow, const Table& p, std::size_t row) {
  const int date = p.FieldIndex(PregaoField::DATA);
  std::string line = "Preg\xE3o n\xBA ";
  line += BlankTrimmed(p.StringAt(row, p.FieldIndex(PregaoField::NUM_PREGAO)));
  // A null date leaves out its label as well. The four blanks separate the two parts on one line,
  // as WrapText keeps the blanks between words.
  if (!p.IsNullAt(row, date)) line += "    Data: " + DateToText(p.DateAt(row, date));
  flow.Paragraph(line, TextStyle::Body);
  flow.Paragraph(
      Labelled("Prefeitura:", p.StringAt(row, p.FieldIndex(PregaoField::PREFEITURA))) +
          "    CNPJ: " + FormattedCnpj(p.StringAt(row, p.FieldIndex(PregaoField::CNPJ_PREF))),
      TextStyle::Body);
}

void SupplierSection(PaperFlow& flow, const Table& f, std::optional<std::size_t> row) {
  flow.Paragraph("FORNECEDOR", TextStyle::Bold);
  if (!row) {
    flow.Paragraph("Nenhum fornecedor cadastrado para este preg\xE3o.", TextStyle::Body);
    return;
  }
  const std::size_t r = *row;
  const auto text = [&f, r](const char* field) { return f.StringAt(r, f.FieldIndex(field)); };
  flow.Paragraph(Labelled("Raz\xE3o social:", text(FornecedorField::RAZAO)), TextStyle::Body);
  const std::string_view person = BlankTrimmed(text(FornecedorField::Pessoa));
  // When the type is neither "J" nor "F", the CPF decides: a filled one prints as CPF, a blank one
  // falls back to the CNPJ.
  const bool company =
      person == "J" || (person != "F" && BlankTrimmed(text(FornecedorField::CPF)).empty());
  flow.Paragraph(company ? "CNPJ: " + FormattedCnpj(text(FornecedorField::CNPJ))
                         : "CPF: " + FormattedCpf(text(FornecedorField::CPF)),
                 TextStyle::Body);
  const std::string_view micro = BlankTrimmed(text(FornecedorField::Empresa));
  // The two known answers are printed in mixed case; any other value is printed as stored.
  flow.Paragraph(Labelled("Microempresa:", micro == "SIM"      ? "Sim"
                                           : micro == "N\xC3O" ? "N\xE3o"
                                                               : micro),
                 TextStyle::Body);
  flow.Paragraph(Labelled("Representante:", text(FornecedorField::REPRESENTANTE)) +
                     "    CPF: " + FormattedCpf(text(FornecedorField::CPF_RPR)) +
                     "    RG: " + std::string(BlankTrimmed(text(FornecedorField::RG))),
                 TextStyle::Body);
}

void ConditionsSection(PaperFlow& flow, const ProposalConditions& c) {
  std::vector<std::string> lines;
  if (!BlankTrimmed(c.validityDays).empty()) {
    lines.push_back(Labelled("Validade da proposta:", c.validityDays) + " dias");
  }
  if (!BlankTrimmed(c.deliveryTime).empty()) {
    lines.push_back(Labelled("Prazo de entrega:", c.deliveryTime));
  }
  if (!BlankTrimmed(c.paymentTerms).empty()) {
    lines.push_back(
        Labelled("Condi\xE7\xF5"
                 "es de pagamento:",
                 c.paymentTerms));
  }
  std::string bank;
  const auto addBank = [&bank](const char* label, std::string_view value) {
    if (BlankTrimmed(value).empty()) return;
    // The separator goes in only after an earlier entry, so a missing bank leaves no gap before
    // the branch.
    if (!bank.empty()) bank += "    ";
    bank += Labelled(label, value);
  };
  addBank("Banco:", c.bank);
  addBank("Ag\xEAncia:", c.branch);
  addBank("Conta:", c.account);
  if (!bank.empty()) lines.push_back("Dados banc\xE1rios: " + bank);
  // Returns before any space or heading is added, so a proposal with no conditions shows no trace
  // of the section.
  if (lines.empty()) return;
  flow.Space(8);
  // Room for two lines keeps the heading from standing alone at the foot of a page.
  flow.Need(2 * flow.LineHeight(TextStyle::Body));
  flow.Paragraph(
      "CONDI\xC7\xD5"
      "ES",
      TextStyle::Bold);
  for (const std::string& line : lines) flow.Paragraph(line, TextStyle::Body);
}

// Without a supplier the block is still printed, with "Representante" under the rule and a bare
// "CPF:" to complete by hand.
void SignatureSection(PaperFlow& flow, const ProposalConditions& conditions, const Table& f,
                      std::optional<std::size_t> supplier) {
  const std::string name = supplier ? std::string(BlankTrimmed(f.StringAt(
                                          *supplier, f.FieldIndex(FornecedorField::REPRESENTANTE))))
                                    : std::string();
  const std::string cpf =
      supplier
          ? "CPF: " + FormattedCpf(f.StringAt(*supplier, f.FieldIndex(FornecedorField::CPF_RPR)))
          : "CPF:";
  const double body = flow.LineHeight(TextStyle::Body);
  flow.Space(14);
  // Must come before the first paragraph, so that the date, the rule and the name move to a new
  // page together. With body lines of 11.875 points it asks for 119.125, while three single lines
  // and the 39 points of space take 74.625; the rest is there for lines that wrap.
  flow.Need(7 * body + 36);
  flow.Paragraph(PlaceAndDate(conditions), TextStyle::Body);
  flow.Space(36);
  // The names below are centred in the full content width, so they share this middle: on A4 it is
  // 297.64, and the rule runs from 167.64 to 427.64.
  const double middle = flow.Left() + flow.ContentWidth() / 2;
  flow.Rule(middle - 130, middle + 130);
  flow.Space(3);
  flow.Paragraph(name.empty() ? std::string("Representante") : name, TextStyle::Body,
                 Align::Center);
  flow.Paragraph(cpf, TextStyle::Body, Align::Center);
}

}  // namespace pregao
