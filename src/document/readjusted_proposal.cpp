// The readjusted proposal laid out: the pregão, the supplier, the items won at their final prices,
// the sum, the conditions and the signature.
#include "document/readjusted_proposal.h"

#include "common/trim.h"
#include "document/money_words.h"
#include "document/paper_layout.h"
#include "regional/run_time_errors.h"
#include "tables/definitions.h"
#include "tables/proposal_item.h"

namespace pregao {

namespace {

// ItemTable puts item, code, description, brand, unit and quantity before these two, so a row
// needs eight cells in that order.
const PaperTable kWonTable =
    ItemTable({{"Pre\xE7o unit. final", Align::Right}, {"Pre\xE7o total", Align::Right}});

}  // namespace

// The product is brought to the centavo in one step, after multiplying: 3 at 0.336 make 1.008,
// which gives 1.00 truncated and 1.01 rounded.
Decimal ReadjustedLineTotal(const Decimal& quantity, const Decimal& unitPrice, bool truncate) {
  const Decimal exact = quantity * unitPrice;
  return truncate ? exact.Truncated(2) : exact.Rounded(2);
}

Document BuildReadjustedProposal(const Table& IBpregao, std::size_t pregaoRow,
                                 const Table& IBFornecedor,
                                 const std::vector<ReadjustedItem>& items,
                                 const ProposalConditions& conditions, bool truncate,
                                 const TextMeasure& measure) {
  Document doc;
  doc.title = "Proposta Readequada";
  const std::string number(
      BlankTrimmed(IBpregao.StringAt(pregaoRow, IBpregao.FieldIndex(PregaoField::NUM_PREGAO))));
  // With the supplier table not active nothing is looked up, and the supplier section then prints
  // that there is none.
  const std::optional<std::size_t> supplier =
      IBFornecedor.Active() ? RegisteredSuppliers(IBFornecedor).Of(number) : std::nullopt;

  PaperFlow flow(doc, measure);
  flow.Paragraph("PROPOSTA READEQUADA", TextStyle::Title, Align::Center);
  flow.Space(6);
  PregaoSection(flow, IBpregao, pregaoRow);
  flow.Paragraph(
      "Pre\xE7os finais dos itens arrematados na sess\xE3o de lances, que substituem os da "
      "proposta inicial.",
      TextStyle::Body);
  flow.Space(8);
  SupplierSection(flow, IBFornecedor, supplier);
  flow.Space(10);

  std::vector<Cells> table;
  table.reserve(items.size());
  Decimal sum;
  for (const ReadjustedItem& item : items) {
    const Decimal total = ReadjustedLineTotal(item.quantity, item.unitPrice, truncate);
    // Adds totals already at the centavo, so the sum matches the printed column and needs no
    // rounding of its own: two truncated lines of 1.008 add up to 2.00, not 2.01.
    sum = sum + total;
    table.push_back({item.item, item.code, item.description, item.brand, item.unit,
                     BrazilianNumber(item.quantity, 2), Money(item.unitPrice), Money(total)});
  }
  // The widths depend on the widest text of each column, so all rows must be built before the
  // table begins.
  flow.BeginTable(kWonTable, ColumnWidths(kWonTable, table, flow.ContentWidth(), measure));
  for (const Cells& cells : table) flow.TableRow(cells, TextStyle::Table);
  flow.EndTable();

  const std::string total = "Valor total da proposta readequada: " + Money(sum);
  std::string words;
  try {
    // When this throws, words stays empty, and the checks below then leave out its height and its
    // paragraph.
    words = "(" + ValueInWords(WholeCentavos(sum)) + ")";
  } catch (const ConvertError&) {
    // Beyond what words can say: the figures alone.
  }
  const std::string rule = truncate ? "Totais dos itens truncados ao centavo."
                                    : "Totais dos itens arredondados ao centavo.";
  flow.Space(8);
  // Asks for the height of both paragraphs at once, so that a page break does not part the sum in
  // figures from its words.
  flow.Need(flow.ParagraphHeight(total, TextStyle::Bold) +
            (words.empty() ? 0 : flow.ParagraphHeight(words, TextStyle::Body)));
  flow.Paragraph(total, TextStyle::Bold);
  if (!words.empty()) flow.Paragraph(words, TextStyle::Body);
  flow.Paragraph(rule, TextStyle::Small);

  ConditionsSection(flow, conditions);
  SignatureSection(flow, conditions, IBFornecedor, supplier);
  // Comes after the last section, because each page's heading carries the number of pages of the
  // whole paper.
  flow.Finish("Preg\xE3o n\xBA " + number + " \x96 Proposta Readequada");
  return doc;
}

}  // namespace pregao
