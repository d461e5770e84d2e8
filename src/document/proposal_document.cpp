// The proposal laid out: a flow of lines down A4 pages, each page headed by its pregão and its
// number among the proposal's pages.
#include "document/proposal_document.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "common/cp1252.h"
#include "common/trim.h"
#include "document/money_words.h"
#include "document/paper_layout.h"
#include "document/paper_texts.h"
#include "document/points_to_check.h"
#include "regional/decimal.h"
#include "regional/regional.h"
#include "tables/definitions.h"
#include "tables/item_review.h"
#include "tables/proposal_item.h"

namespace pregao {

namespace {

// The table of items.
const PaperTable kItemTable = ItemTable(
    {{"Pre\xE7o unit.", Align::Right}, {"Pre\xE7o total", Align::Right}, {"Status", Align::Left}});

// The fields of the pregão and proposal tables, found once.
struct Fields {
  Fields(const Table& p, const Table& i)
      : number(p.FieldIndex(PregaoField::NUM_PREGAO)),
        item(i.FieldIndex(PropostaField::Nitem)),
        itemPregao(i.FieldIndex(PropostaField::NUM_PREGAO)),
        code(i.FieldIndex(PropostaField::CODITEM)),
        description(i.FieldIndex(PropostaField::DESCRICAO)),
        brand(i.FieldIndex(PropostaField::MARCA)),
        unitPrice(i.FieldIndex(PropostaField::PR_UNITA)),
        total(i.FieldIndex(PropostaField::PR_TOTAL)),
        status(i.FieldIndex(PropostaField::STATUS)),
        quantity(i.FieldIndex(PropostaField::QTD)),
        unit(i.FieldIndex(PropostaField::UNIDADE)) {}
  int number;
  int item, itemPregao, code, description, brand, unitPrice, total, status, quantity, unit;
};

// The paper prints money of up to 36 digits with up to 24 decimals: a value's shortest decimal
// text within them, or none.
constexpr int kPaperDigits = 36;
constexpr int kPaperDecimals = 24;

bool WithinDigits(const Decimal& d, int decimals) {
  return d.IntegerDigits() + decimals <= kPaperDigits;
}

std::optional<Decimal> Printable(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  Decimal d = Decimal::Of(value);
  if (d.Decimals() > kPaperDecimals || !WithinDigits(d, 0)) return std::nullopt;
  return d;
}

// A number field's cell: empty without a value; as money or as a Brazilian number with at least
// 2 decimals; or, for a value that cannot be written so (below 10^-24, beyond 36
// digits), as the program writes the value in general ("1E-30"), with unprintable set.
std::string NumberCell(const Table& t, std::size_t row, int field, bool money, bool& unprintable) {
  if (t.IsNullAt(row, field)) return {};
  const double value = t.NumberAt(row, field);
  if (const auto d = Printable(value)) return money ? Money(*d) : BrazilianNumber(*d, 2);
  unprintable = true;
  return FloatToText(value);
}

// Whether an item goes on the paper: quoted, or any with the option.
bool Printed(const Table& items, std::size_t row, int status, bool includeNotQuoted) {
  return includeNotQuoted || BlankTrimmed(items.StringAt(row, status)) == kStatusCotou;
}

// The sum of the quoted items, rounded to the centavo once: none when a total cannot be added
// (a value beyond the decimals, or a sum beyond their digits).
std::optional<Decimal> QuotedSum(const Table& items, const std::vector<std::size_t>& rows,
                                 const Fields& k) {
  Decimal sum;
  for (const std::size_t r : rows) {
    if (BlankTrimmed(items.StringAt(r, k.status)) == kStatusCotou && !items.IsNullAt(r, k.total)) {
      const auto total = Printable(items.NumberAt(r, k.total));
      if (!total) return std::nullopt;
      // Every term and the sum within the paper's digits at the decimals of the sum.
      const int decimals = std::max(sum.Decimals(), total->Decimals());
      if (!WithinDigits(sum, decimals) || !WithinDigits(*total, decimals)) return std::nullopt;
      sum = sum + *total;
      if (!WithinDigits(sum, decimals)) return std::nullopt;
    }
  }
  return sum.Rounded(2);
}

// The proposal of one pregão: rows are the items it prints.
void LayOutProposal(Document& doc, const TextMeasure& measure, const Table& p, std::size_t pregao,
                    const Table& items, const std::vector<std::size_t>& rows, bool leftOut,
                    const Table& f, std::optional<std::size_t> supplier, const Fields& k,
                    const ProposalConditions& conditions, const ReturnFilesOnPaper& returnFiles) {
  PaperFlow flow(doc, measure);
  const std::string number(BlankTrimmed(p.StringAt(pregao, k.number)));

  flow.Paragraph("PROPOSTA DE PRE\xC7OS", TextStyle::Title, Align::Center);
  flow.Space(6);
  PregaoSection(flow, p, pregao);
  flow.Space(8);
  SupplierSection(flow, f, supplier);
  flow.Space(10);

  // The items' cells and points, then the columns as wide as their texts.
  std::vector<Cells> table(rows.size(), Cells(kItemTable.columns.size()));
  PointsToCheck points;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::size_t r = rows[i];
    Cells& cells = table[i];
    cells[0] = BlankTrimmed(items.StringAt(r, k.item));
    cells[1] = BlankTrimmed(items.StringAt(r, k.code));
    cells[2] = BlankTrimmed(items.StringAt(r, k.description));
    cells[3] = BlankTrimmed(items.StringAt(r, k.brand));
    cells[4] = BlankTrimmed(items.StringAt(r, k.unit));
    bool unprintable = false;
    cells[5] = NumberCell(items, r, k.quantity, false, unprintable);
    cells[6] = NumberCell(items, r, k.unitPrice, true, unprintable);
    cells[7] = NumberCell(items, r, k.total, true, unprintable);
    // An item printed without a status is marked as not quoted, as it is.
    cells[8] = BlankTrimmed(items.StringAt(r, k.status));
    if (cells[8].empty()) cells[8] = kStatusNaoCotou;
    std::vector<std::size_t> kinds;
    for (const ReviewPoint point : ReviewItemAt(items, r).List()) {
      kinds.push_back(static_cast<std::size_t>(point));
    }
    if (unprintable) kinds.push_back(kUnprintablePoint);
    points.AddItem(cells[0], std::move(kinds));
  }
  flow.BeginTable(kItemTable, ColumnWidths(kItemTable, table, flow.ContentWidth(), measure));
  for (const Cells& cells : table) flow.TableRow(cells, TextStyle::Table);
  flow.EndTable();
  table = {};

  // The sum in figures and in words, both of the one sum rounded to the centavo.
  const std::optional<Decimal> sum = QuotedSum(items, rows, k);
  std::vector<std::string> sumPoints;
  std::string total = "Valor total dos itens cotados: ";
  std::string words;
  if (!sum) {
    total += "n\xE3o calculado";
    sumPoints.push_back(
        "Valor total n\xE3o calculado: um total de item cotado est\xE1 fora do formato de "
        "impress\xE3o.");
  } else {
    total += Money(*sum);
    try {
      words = "(" + ValueInWords(WholeCentavos(*sum)) + ")";
    } catch (const ConvertError&) {
      sumPoints.push_back("Valor total grande demais para ser escrito por extenso.");
    }
  }
  flow.Space(8);
  flow.Need(flow.ParagraphHeight(total, TextStyle::Bold) +
            (words.empty() ? 0 : flow.ParagraphHeight(words, TextStyle::Body)));
  flow.Paragraph(total, TextStyle::Bold);
  if (!words.empty()) flow.Paragraph(words, TextStyle::Body);

  ConditionsSection(flow, conditions);

  flow.Space(8);
  flow.Need(2 * flow.LineHeight(TextStyle::Body));
  flow.Paragraph("Pontos a conferir", TextStyle::Bold);
  if (points.Empty() && sumPoints.empty()) {
    flow.Paragraph("Nenhum ponto a conferir.", TextStyle::Body);
  }
  for (const std::string& text : sumPoints) flow.Paragraph(text, TextStyle::Body, Align::Left, 10);
  for (const std::string& text : points.Lines()) {
    flow.Paragraph(text, TextStyle::Body, Align::Left, 10);
  }

  SignatureSection(flow, conditions, f, supplier);

  if (!returnFiles.digests.empty()) {
    flow.Space(14);
    flow.Need(4 * flow.LineHeight(TextStyle::Body));
    flow.Paragraph("Arquivos de retorno entregues com esta proposta (SHA-256):", TextStyle::Bold);
    if (leftOut) {
      flow.Paragraph("Os arquivos de retorno cont\xEAm todos os itens do preg\xE3o.",
                     TextStyle::Body, Align::Left, 10);
    }
    for (const FileDigest& file : returnFiles.digests) {
      flow.Need(flow.ParagraphHeight(file.name, TextStyle::Body) +
                flow.LineHeight(TextStyle::Digest));
      flow.Paragraph(file.name, TextStyle::Body, Align::Left, 10);
      flow.Paragraph(file.sha256, TextStyle::Digest, Align::Left, 10);
    }
  } else if (returnFiles.outOfDate) {
    flow.Space(14);
    flow.Paragraph("Arquivos de retorno n\xE3o conferem com esta proposta: gere-os de novo.",
                   TextStyle::Bold);
  }
  flow.Finish("Preg\xE3o n\xBA " + number + " \x96 Proposta de Pre\xE7os");
}

// The proposals to lay out: for each pregão number of IBpregao with items to print, in the order
// of the pregão file, its first row there, its rows of IBProposta to print in the order of the
// proposal file, and whether some of its items are left off.
struct PlannedProposal {
  std::string number;
  std::size_t pregao = 0;
  std::vector<std::size_t> rows;
  bool leftOut = false;
};

std::vector<PlannedProposal> PlanProposals(const Table& IBpregao, const Table& IBProposta,
                                           bool includeNotQuoted) {
  const int number = IBpregao.FieldIndex(PregaoField::NUM_PREGAO);
  const int itemPregao = IBProposta.FieldIndex(PropostaField::NUM_PREGAO);
  const int status = IBProposta.FieldIndex(PropostaField::STATUS);
  // The items of each pregão number in the order of the proposal file: the table holds the file's
  // last line first.
  struct Items {
    std::vector<std::size_t> rows;
    bool leftOut = false;
  };
  std::unordered_map<std::string, Items> items;
  for (std::size_t line = 0; line < IBProposta.RowCount(); ++line) {
    const std::size_t r = RowOfFileLine(IBProposta, line);
    Items& of = items[std::string(BlankTrimmed(IBProposta.StringAt(r, itemPregao)))];
    if (Printed(IBProposta, r, status, includeNotQuoted)) {
      of.rows.push_back(r);
    } else {
      of.leftOut = true;
    }
  }
  std::vector<PlannedProposal> plan;
  std::unordered_set<std::string> done;
  for (std::size_t line = 0; line < IBpregao.RowCount(); ++line) {
    const std::size_t r = RowOfFileLine(IBpregao, line);
    std::string n(BlankTrimmed(IBpregao.StringAt(r, number)));
    const auto found = items.find(n);
    if (found == items.end() || found->second.rows.empty() || !done.insert(n).second) continue;
    plan.push_back({std::move(n), r, std::move(found->second.rows), found->second.leftOut});
  }
  return plan;
}

}  // namespace

Document BuildProposalDocument(const Table& IBpregao, const Table& IBProposta,
                               const Table& IBFornecedor, const ProposalConditions& conditions,
                               const ReturnFilesOnPaper& returnFiles, const TextMeasure& measure) {
  const Fields k(IBpregao, IBProposta);
  Document doc;
  doc.title = "Proposta de Pre\xE7os";
  const RegisteredSuppliers suppliers(IBFornecedor);
  for (const PlannedProposal& proposal :
       PlanProposals(IBpregao, IBProposta, conditions.includeNotQuoted)) {
    LayOutProposal(doc, measure, IBpregao, proposal.pregao, IBProposta, proposal.rows,
                   proposal.leftOut, IBFornecedor, suppliers.Of(proposal.number), k, conditions,
                   returnFiles);
  }
  return doc;
}

std::vector<std::string> ProposalPregoes(const Table& IBpregao, const Table& IBProposta,
                                         bool includeNotQuoted) {
  std::vector<std::string> numbers;
  for (PlannedProposal& proposal : PlanProposals(IBpregao, IBProposta, includeNotQuoted)) {
    numbers.push_back(std::move(proposal.number));
  }
  return numbers;
}

}  // namespace pregao
