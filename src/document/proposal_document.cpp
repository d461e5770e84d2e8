// The proposal laid out: a flow of lines down A4 pages, each page headed by its pregão and its
// number among the proposal's pages.
#include "document/proposal_document.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "common/trim.h"
#include "document/decimal.h"
#include "document/money_words.h"
#include "tables/definitions.h"
#include "tables/item_review.h"

namespace pregao {

namespace {

constexpr double kMarginLeft = 42;
constexpr double kMarginRight = 42;
constexpr double kHeaderTop = 26;
constexpr double kHeaderRule = 38;
constexpr double kContentTop = 50;
constexpr double kMarginBottom = 42;
constexpr double kCellPad = 3;

std::string Digits(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

std::string Punctuated(std::string_view text, std::size_t count, std::string_view pattern) {
  const std::string digits = Digits(text);
  if (digits.size() != count) return std::string(BlankTrimmed(text));
  std::string out;
  std::size_t d = 0;
  for (const char c : pattern) out += c == '9' ? digits[d++] : c;
  return out;
}

// The table of items: heading, width and alignment of each column.
struct Column {
  const char* heading;
  double width;
  Align align;
};
constexpr std::size_t kColumnCount = 9;
constexpr std::array<Column, kColumnCount> kColumns = {{
    {"Item", 30, Align::Left},
    {"C\xF3"
     "digo",
     36, Align::Left},
    {"Descri\xE7\xE3o", 142, Align::Left},
    {"Marca", 64, Align::Left},
    {"Unid.", 34, Align::Left},
    {"Qtd.", 42, Align::Right},
    {"Pre\xE7o unit.", 56, Align::Right},
    {"Pre\xE7o total", 60, Align::Right},
    {"Status", 47.28, Align::Left},
}};

// Lines flowing down the pages of one proposal.
class Flow {
 public:
  Flow(Document& document, const TextMeasure& measure)
      : doc_(document), measure_(measure), first_(document.pages.size()) {
    NewPage();
  }

  double ContentWidth() const { return doc_.width - kMarginLeft - kMarginRight; }
  double Bottom() const { return doc_.height - kMarginBottom; }
  double LineHeight(TextStyle style) const { return measure_.LineHeight(style); }
  const TextMeasure& Measure() const { return measure_; }

  // A new page when less than height is left on this one.
  void Need(double height) {
    if (y_ + height > Bottom() && y_ > kContentTop) NewPage();
  }
  void Space(double height) { y_ += height; }

  // A paragraph wrapped to the content's width (less indent); it may run over to the next page
  // between its lines.
  void Paragraph(std::string_view text, TextStyle style, Align align = Align::Left,
                 double indent = 0) {
    for (std::string& line : WrapText(text, ContentWidth() - indent, style, measure_)) {
      const double h = LineHeight(style);
      Need(h);
      Page().texts.push_back(
          {kMarginLeft + indent, y_, ContentWidth() - indent, style, align, std::move(line)});
      y_ += h;
    }
  }
  // How tall a paragraph will be.
  double ParagraphHeight(std::string_view text, TextStyle style, double indent = 0) const {
    return static_cast<double>(WrapText(text, ContentWidth() - indent, style, measure_).size()) *
           LineHeight(style);
  }
  void Rule(double x1, double x2) { Page().rules.push_back({x1, y_, x2, y_}); }

  // The table: while it runs, every new page starts with its heading.
  void BeginTable() {
    inTable_ = true;
    TableHeading();
  }
  void EndTable() { inTable_ = false; }
  // One row, kept whole on one page.
  void TableRow(const std::array<std::string, kColumnCount>& cells, TextStyle style) {
    std::array<std::vector<std::string>, kColumnCount> lines;
    std::size_t tallest = 1;
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      lines[c] = WrapText(cells[c], kColumns[c].width - 2 * kCellPad, style, measure_);
      tallest = std::max(tallest, lines[c].size());
    }
    const double h = LineHeight(style);
    const double rowHeight = static_cast<double>(tallest) * h + 2 * kCellPad;
    Need(rowHeight);
    PlaceRow(lines, style, h, rowHeight);
  }

  // Every page of this proposal headed by its pregão and "Página N de M".
  void Finish(const std::string& heading) {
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

 private:
  DocumentPage& Page() { return doc_.pages.back(); }

  void NewPage() {
    doc_.pages.emplace_back();
    y_ = kContentTop;
    if (inTable_) TableHeading();
  }

  void TableHeading() {
    std::array<std::vector<std::string>, kColumnCount> lines;
    for (std::size_t c = 0; c < kColumnCount; ++c) lines[c] = {kColumns[c].heading};
    const double h = LineHeight(TextStyle::TableBold);
    Rule(kMarginLeft, kMarginLeft + ContentWidth());
    PlaceRow(lines, TextStyle::TableBold, h, h + 2 * kCellPad);
  }

  void PlaceRow(std::array<std::vector<std::string>, kColumnCount>& lines, TextStyle style,
                double lineHeight, double rowHeight) {
    double x = kMarginLeft;
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      double top = y_ + kCellPad;
      for (std::string& line : lines[c]) {
        Page().texts.push_back({x + kCellPad, top, kColumns[c].width - 2 * kCellPad, style,
                                kColumns[c].align, std::move(line)});
        top += lineHeight;
      }
      x += kColumns[c].width;
    }
    y_ += rowHeight;
    Rule(kMarginLeft, kMarginLeft + ContentWidth());
  }

  Document& doc_;
  const TextMeasure& measure_;
  std::size_t first_;
  double y_ = kContentTop;
  bool inTable_ = false;
};

// The fields of the three tables, found once.
struct Fields {
  explicit Fields(const Table& p, const Table& i, const Table& f)
      : number(p.FieldIndex(PregaoField::NUM_PREGAO)),
        date(p.FieldIndex(PregaoField::DATA)),
        town(p.FieldIndex(PregaoField::PREFEITURA)),
        townCnpj(p.FieldIndex(PregaoField::CNPJ_PREF)),
        item(i.FieldIndex(PropostaField::Nitem)),
        itemPregao(i.FieldIndex(PropostaField::NUM_PREGAO)),
        code(i.FieldIndex(PropostaField::CODITEM)),
        description(i.FieldIndex(PropostaField::DESCRICAO)),
        brand(i.FieldIndex(PropostaField::MARCA)),
        unitPrice(i.FieldIndex(PropostaField::PR_UNITA)),
        total(i.FieldIndex(PropostaField::PR_TOTAL)),
        status(i.FieldIndex(PropostaField::STATUS)),
        quantity(i.FieldIndex(PropostaField::QTD)),
        unit(i.FieldIndex(PropostaField::UNIDADE)),
        supplierPregao(f.FieldIndex(FornecedorField::Num_pregao)),
        person(f.FieldIndex(FornecedorField::Pessoa)),
        cpf(f.FieldIndex(FornecedorField::CPF)),
        cnpj(f.FieldIndex(FornecedorField::CNPJ)),
        company(f.FieldIndex(FornecedorField::RAZAO)),
        representative(f.FieldIndex(FornecedorField::REPRESENTANTE)),
        representativeCpf(f.FieldIndex(FornecedorField::CPF_RPR)),
        rg(f.FieldIndex(FornecedorField::RG)),
        micro(f.FieldIndex(FornecedorField::Empresa)) {}
  int number, date, town, townCnpj;
  int item, itemPregao, code, description, brand, unitPrice, total, status, quantity, unit;
  int supplierPregao, person, cpf, cnpj, company, representative, representativeCpf, rg, micro;
};

std::string Labelled(const char* label, std::string_view value) {
  std::string text = label;
  text += ' ';
  text += BlankTrimmed(value);
  return text;
}

std::string MoneyCell(const Table& t, std::size_t row, int field) {
  if (t.IsNullAt(row, field)) return {};
  return Money(DecimalOf(t.NumberAt(row, field)));
}

void SupplierSection(Flow& flow, const Table& f, const Fields& k, std::optional<std::size_t> row) {
  flow.Paragraph("FORNECEDOR", TextStyle::Bold);
  if (!row) {
    flow.Paragraph("Nenhum fornecedor cadastrado para este preg\xE3o.", TextStyle::Body);
    return;
  }
  const std::size_t r = *row;
  flow.Paragraph(Labelled("Raz\xE3o social:", f.StringAt(r, k.company)), TextStyle::Body);
  const std::string_view person = BlankTrimmed(f.StringAt(r, k.person));
  const bool company =
      person == "J" || (person != "F" && BlankTrimmed(f.StringAt(r, k.cpf)).empty());
  flow.Paragraph(company ? "CNPJ: " + FormattedCnpj(f.StringAt(r, k.cnpj))
                         : "CPF: " + FormattedCpf(f.StringAt(r, k.cpf)),
                 TextStyle::Body);
  const std::string_view micro = BlankTrimmed(f.StringAt(r, k.micro));
  flow.Paragraph(Labelled("Microempresa:", micro == "SIM"      ? "Sim"
                                           : micro == "N\xC3O" ? "N\xE3o"
                                                               : micro),
                 TextStyle::Body);
  flow.Paragraph(Labelled("Representante:", f.StringAt(r, k.representative)) +
                     "    CPF: " + FormattedCpf(f.StringAt(r, k.representativeCpf)) +
                     "    RG: " + std::string(BlankTrimmed(f.StringAt(r, k.rg))),
                 TextStyle::Body);
}

void ConditionsSection(Flow& flow, const ProposalConditions& c) {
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
    if (!bank.empty()) bank += "    ";
    bank += Labelled(label, value);
  };
  addBank("Banco:", c.bank);
  addBank("Ag\xEAncia:", c.branch);
  addBank("Conta:", c.account);
  if (!bank.empty()) lines.push_back("Dados banc\xE1rios: " + bank);
  if (lines.empty()) return;
  flow.Space(8);
  flow.Need(2 * flow.LineHeight(TextStyle::Body));
  flow.Paragraph(
      "CONDI\xC7\xD5"
      "ES",
      TextStyle::Bold);
  for (const std::string& line : lines) flow.Paragraph(line, TextStyle::Body);
}

std::string PlaceAndDate(const ProposalConditions& c) {
  const std::string_view place = BlankTrimmed(c.place);
  const std::string date = c.date ? DateInWords(*c.date) : "____ de ________________ de ______";
  if (place.empty()) return date;
  return std::string(place) + ", " + date;
}

// The proposal of one pregão.
void LayOutProposal(Document& doc, const TextMeasure& measure, const Table& p, std::size_t pregao,
                    const Table& items, const std::vector<std::size_t>& rows, const Table& f,
                    std::optional<std::size_t> supplier, const Fields& k,
                    const ProposalConditions& conditions,
                    const std::vector<FileDigest>& returnFiles) {
  Flow flow(doc, measure);
  const std::string number(BlankTrimmed(p.StringAt(pregao, k.number)));

  flow.Paragraph("PROPOSTA DE PRE\xC7OS", TextStyle::Title, Align::Center);
  flow.Space(6);
  std::string line = "Preg\xE3o n\xBA " + number;
  if (!p.IsNullAt(pregao, k.date)) line += "    Data: " + DateToText(p.DateAt(pregao, k.date));
  flow.Paragraph(line, TextStyle::Body);
  flow.Paragraph(Labelled("Prefeitura:", p.StringAt(pregao, k.town)) +
                     "    CNPJ: " + FormattedCnpj(p.StringAt(pregao, k.townCnpj)),
                 TextStyle::Body);
  flow.Space(8);
  SupplierSection(flow, f, k, supplier);
  flow.Space(10);

  // The items, and the sum of those quoted, in decimal.
  Decimal sum;
  std::vector<std::pair<std::string, ReviewPoints>> review;
  flow.BeginTable();
  std::array<std::string, kColumnCount> cells;
  for (const std::size_t r : rows) {
    cells[0] = BlankTrimmed(items.StringAt(r, k.item));
    cells[1] = BlankTrimmed(items.StringAt(r, k.code));
    cells[2] = BlankTrimmed(items.StringAt(r, k.description));
    cells[3] = BlankTrimmed(items.StringAt(r, k.brand));
    cells[4] = BlankTrimmed(items.StringAt(r, k.unit));
    cells[5] = items.IsNullAt(r, k.quantity)
                   ? std::string()
                   : BrazilianNumber(DecimalOf(items.NumberAt(r, k.quantity)), 2);
    cells[6] = MoneyCell(items, r, k.unitPrice);
    cells[7] = MoneyCell(items, r, k.total);
    const std::string_view status = BlankTrimmed(items.StringAt(r, k.status));
    cells[8] = status;
    flow.TableRow(cells, TextStyle::Table);
    if (status == kStatusCotou && !items.IsNullAt(r, k.total)) {
      sum = Add(sum, DecimalOf(items.NumberAt(r, k.total)));
    }
    const ReviewPoints points = ReviewItemAt(items, r);
    if (!points.Empty()) review.emplace_back(cells[0], points);
  }
  flow.EndTable();

  flow.Space(8);
  const std::string total = "Valor total dos itens cotados: " + Money(sum);
  const std::string words = "(" + ValueInWords(RoundedCentavos(sum)) + ")";
  flow.Need(flow.ParagraphHeight(total, TextStyle::Bold) +
            flow.ParagraphHeight(words, TextStyle::Body));
  flow.Paragraph(total, TextStyle::Bold);
  flow.Paragraph(words, TextStyle::Body);

  ConditionsSection(flow, conditions);

  flow.Space(8);
  flow.Need(2 * flow.LineHeight(TextStyle::Body));
  flow.Paragraph("Pontos a conferir", TextStyle::Bold);
  if (review.empty()) flow.Paragraph("Nenhum ponto a conferir.", TextStyle::Body);
  for (const auto& [item, points] : review) {
    std::string text = "Item " + item + ": ";
    bool first = true;
    for (const ReviewPoint point : points.List()) {
      if (!first) text += "; ";
      text += ReviewPointText(point);
      first = false;
    }
    text += '.';
    flow.Paragraph(text, TextStyle::Body, Align::Left, 10);
  }

  // Place, date and signature, kept together.
  const std::string name =
      supplier ? std::string(BlankTrimmed(f.StringAt(*supplier, k.representative))) : std::string();
  const std::string cpf =
      supplier ? "CPF: " + FormattedCpf(f.StringAt(*supplier, k.representativeCpf)) : "CPF:";
  const double body = flow.LineHeight(TextStyle::Body);
  flow.Space(14);
  flow.Need(7 * body + 36);
  flow.Paragraph(PlaceAndDate(conditions), TextStyle::Body);
  flow.Space(36);
  const double middle = doc.width / 2;
  flow.Rule(middle - 130, middle + 130);
  flow.Space(3);
  flow.Paragraph(name.empty() ? std::string("Representante") : name, TextStyle::Body,
                 Align::Center);
  flow.Paragraph(cpf, TextStyle::Body, Align::Center);

  if (!returnFiles.empty()) {
    flow.Space(14);
    flow.Need(4 * body);
    flow.Paragraph("Arquivos de retorno entregues com esta proposta (SHA-256):", TextStyle::Bold);
    for (const FileDigest& file : returnFiles) {
      flow.Need(flow.ParagraphHeight(file.name, TextStyle::Body) +
                flow.LineHeight(TextStyle::Digest));
      flow.Paragraph(file.name, TextStyle::Body, Align::Left, 10);
      flow.Paragraph(file.sha256, TextStyle::Digest, Align::Left, 10);
    }
  }
  flow.Finish("Preg\xE3o n\xBA " + number + " \x96 Proposta de Pre\xE7os");
}

}  // namespace

Document BuildProposalDocument(const Table& IBpregao, const Table& IBProposta,
                               const Table& IBFornecedor, const ProposalConditions& conditions,
                               const std::vector<FileDigest>& returnFiles,
                               const TextMeasure& measure) {
  const Fields k(IBpregao, IBProposta, IBFornecedor);
  Document doc;
  doc.title = "Proposta de Pre\xE7os";

  // The items of each pregão number in the order of the proposal file: the table holds the file's
  // last line first.
  std::unordered_map<std::string, std::vector<std::size_t>> items;
  for (std::size_t r = IBProposta.RowCount(); r-- > 0;) {
    items[std::string(BlankTrimmed(IBProposta.StringAt(r, k.itemPregao)))].push_back(r);
  }
  // The registration of each number: the first in table order.
  std::unordered_map<std::string, std::size_t> suppliers;
  for (std::size_t r = 0; r < IBFornecedor.RowCount(); ++r) {
    suppliers.emplace(std::string(BlankTrimmed(IBFornecedor.StringAt(r, k.supplierPregao))), r);
  }
  std::unordered_set<std::string> done;
  for (std::size_t r = IBpregao.RowCount(); r-- > 0;) {
    std::string number(BlankTrimmed(IBpregao.StringAt(r, k.number)));
    const auto found = items.find(number);
    if (found == items.end() || !done.insert(number).second) continue;
    const auto supplier = suppliers.find(number);
    LayOutProposal(
        doc, measure, IBpregao, r, IBProposta, found->second, IBFornecedor,
        supplier == suppliers.end() ? std::nullopt : std::optional<std::size_t>(supplier->second),
        k, conditions, returnFiles);
  }
  return doc;
}

std::string DateInWords(Date date) {
  static constexpr std::array<const char*, 12> kMonths = {
      "janeiro", "fevereiro", "mar\xE7o", "abril",   "maio",     "junho",
      "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
  const std::chrono::year_month_day ymd = ToYearMonthDay(date);
  return std::to_string(static_cast<unsigned>(ymd.day())) + " de " +
         kMonths[static_cast<unsigned>(ymd.month()) - 1] + " de " +
         std::to_string(static_cast<int>(ymd.year()));
}

std::string FormattedCpf(std::string_view text) {
  return Punctuated(text, 11, "999.999.999-99");
}

std::string FormattedCnpj(std::string_view text) {
  return Punctuated(text, 14, "99.999.999/9999-99");
}

}  // namespace pregao
