// Reading prices from a spreadsheet's CSV file or from an earlier return proposal file.
#include "proposal/price_file.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "common/cp1252.h"
#include "common/trim.h"
#include "common/utf8.h"
#include "exchange/file_names.h"
#include "exchange/line_format.h"
#include "exchange/line_reader.h"
#include "regional/decimal.h"
#include "regional/regional.h"
#include "tables/proposal_item.h"

namespace pregao {

namespace {

// A Windows-1252 letter without its accent.
// A heading as headings are matched: capitals without accents, letters and digits alone, and
// nothing of a part in parentheses.
std::string HeadingKey(std::string_view heading) {
  std::string key;
  int depth = 0;
  for (const char c : heading) {
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (depth > 0) continue;
    const char plain = WithoutAccent(UpperCase1252(c));
    if ((plain >= 'A' && plain <= 'Z') || (plain >= '0' && plain <= '9')) key += plain;
  }
  return key;
}

// The accepted headings, by their keys. The README lists them: keep the two in step.
constexpr std::pair<std::string_view, PriceColumn> kHeadings[] = {
    {"CODIGO", kCodeColumn},
    {"COD", kCodeColumn},
    {"CODIGODOITEM", kCodeColumn},
    {"CODIGOITEM", kCodeColumn},
    {"CODDOITEM", kCodeColumn},
    {"CODITEM", kCodeColumn},
    {"MARCA", kBrandColumn},
    {"PRECOUNITARIO", kUnitPriceColumn},
    {"PRECOUNIT", kUnitPriceColumn},
    {"VALORUNITARIO", kUnitPriceColumn},
    {"VALORUNIT", kUnitPriceColumn},
    {"VLRUNITARIO", kUnitPriceColumn},
    {"VLRUNIT", kUnitPriceColumn},
    {"VLUNITARIO", kUnitPriceColumn},
    {"VLUNIT", kUnitPriceColumn},
    {"PRUNITA", kUnitPriceColumn},
    {"STATUS", kStatusColumn},
    {"SITUACAO", kStatusColumn},
    {"PRECOTOTAL", kTotalPriceColumn},
    {"VALORTOTAL", kTotalPriceColumn},
    {"VLRTOTAL", kTotalPriceColumn},
    {"VLTOTAL", kTotalPriceColumn},
    {"PRTOTAL", kTotalPriceColumn},
    {"ITEM", kItemColumn},
    {"NITEM", kItemColumn},
    {"NDOITEM", kItemColumn},
    {"NUMITEM", kItemColumn},
    {"NUMERODOITEM", kItemColumn},
    {"PREGAO", kPregaoColumn},
    {"NPREGAO", kPregaoColumn},
    {"NDOPREGAO", kPregaoColumn},
    {"NUMPREGAO", kPregaoColumn},
    {"NUMERODOPREGAO", kPregaoColumn},
};

constexpr std::string_view kNoCode =
    "falta o c\xF3"
    "digo do item.";

// The columns' names in messages.
constexpr std::string_view kCodigo =
    "C\xF3"
    "digo";
constexpr std::string_view kColumnNames[kPriceColumns] = {
    kCodigo,          "Marca", "Pre\xE7o Unit\xE1rio", "Status",
    "Pre\xE7o Total", "Item",  "N\xBA Preg\xE3o"};

// The lines of a CSV file, line 0 without its byte-order mark.
class CsvLines {
 public:
  CsvLines(const std::vector<std::string>& lines, std::size_t skipped)
      : lines_(lines), skipped_(skipped) {}
  std::size_t Count() const { return lines_.size(); }
  std::string_view operator[](std::size_t n) const {
    return n == 0 ? std::string_view(lines_[0]).substr(skipped_) : std::string_view(lines_[n]);
  }

 private:
  const std::vector<std::string>& lines_;
  std::size_t skipped_;
};

// The cells of the CSV record that begins on line n, separated by sep. A cell that opens with a
// quote (after blanks) runs to its closing quote, "" inside standing for one, over as many lines
// as it takes (a line break kept as "\n"); what follows the closing quote up to the separator is
// kept too. n is left on the record's last line. False when a quote is left open at the end.
bool SplitRecord(const CsvLines& lines, std::size_t& n, char sep, std::vector<std::string>& cells) {
  cells.clear();
  std::string_view line = lines[n];
  std::string cell;
  std::size_t i = 0;
  while (true) {
    cell.clear();
    std::size_t start = i;
    while (start < line.size() && line[start] == ' ') ++start;
    if (start < line.size() && line[start] == '"') {
      i = start + 1;
      while (true) {
        if (i >= line.size()) {
          if (n + 1 >= lines.Count()) return false;
          line = lines[++n];
          i = 0;
          cell += '\n';
          continue;
        }
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            cell += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        cell += line[i++];
      }
    }
    while (i < line.size() && line[i] != sep) cell += line[i++];
    cells.push_back(cell);
    if (i >= line.size()) return true;
    ++i;  // the separator
  }
}

std::string LineError(std::size_t line, std::string_view what) {
  return "Linha " + std::to_string(line) + ": " + std::string(what);
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Why a brand cannot be taken from a line; empty when it can.
std::string BrandError(std::size_t line, std::string_view brand) {
  if (brand.size() > kBrandSize) {
    return LineError(line, "a marca tem mais de " + std::to_string(kBrandSize) + " caracteres.");
  }
  if (!FitsBrand(brand)) {
    return LineError(line, "a marca tem quebra de linha, tabula\xE7\xE3o ou \"|\".");
  }
  return {};
}

// The status of a line's cell into status; why it cannot be taken, empty when it can.
std::string StatusError(std::size_t line, std::string_view cell,
                        std::optional<std::string>& status) {
  status.reset();
  if (const auto named = ReadStatus(cell, StatusText::Whole)) status = std::string(*named);
  if (status) return {};
  return LineError(line, "o status " + Quoted(cell) + " n\xE3o \xE9 COTOU nem N\xC3O COTOU.");
}

// A first line "sep=;" (as Excel writes it): the separator it names (a character of ASCII, but the
// quote and the blank), else 0.
char SeparatorLine(std::string_view line) {
  if (line.size() != 5 || UpperCase1252(line.substr(0, 4)) != "SEP=") return 0;
  const char sep = line[4];
  return sep == '"' || sep == ' ' || static_cast<unsigned char>(sep) >= 0x80 ? 0 : sep;
}

}  // namespace

PriceColumn HeadingColumn(std::string_view heading) {
  const std::string key = HeadingKey(heading);
  for (const auto& [name, column] : kHeadings) {
    if (key == name) return column;
  }
  return kOtherColumn;
}

bool FitsBrand(std::string_view brand) {
  if (brand.size() > kBrandSize) return false;
  for (const char c : brand) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F' || c == '|') return false;
  }
  return true;
}

PriceList ReadPriceCsv(const std::vector<std::string>& fileLines) {
  PriceList list;
  if (fileLines.empty()) {
    list.error = "O arquivo n\xE3o tem linhas.";
    return list;
  }
  // UTF-8 after its mark, or when every line is UTF-8 and one holds a character of several
  // bytes; else Windows-1252.
  const bool marked = fileLines[0].rfind("\xEF\xBB\xBF", 0) == 0;
  const CsvLines lines(fileLines, marked ? 3 : 0);
  bool utf8 = marked;
  if (!marked) {
    bool valid = true;
    bool multiByte = false;
    for (std::size_t n = 0; valid && n < lines.Count(); ++n) {
      const Utf8Check check = CheckUtf8(lines[n]);
      valid = check.valid;
      multiByte = multiByte || check.multiByte;
    }
    utf8 = valid && multiByte;
  }
  // A cell's text in Windows-1252, without the blanks around it; nullopt when it holds a
  // character the code page lacks.
  const auto text = [utf8](std::string_view cell) -> std::optional<std::string> {
    if (!utf8) return std::string(TrimCell(cell));
    auto converted = Utf8ToCp1252(cell);
    if (!converted) return std::nullopt;
    return std::string(TrimCell(*converted));
  };
  const auto blank = [&text](std::string_view cell) {
    const auto t = text(cell);
    return t && t->empty();
  };

  std::size_t n = 0;
  char sep = SeparatorLine(lines[0]);
  if (sep != 0) n = 1;
  bool headed = false;
  int columnAt[kPriceColumns];
  std::fill(std::begin(columnAt), std::end(columnAt), -1);
  std::vector<std::string> cells;
  for (; n < lines.Count(); ++n) {
    const std::size_t number = n + 1;
    if (!headed) {
      if (blank(lines[n])) continue;
      if (sep == 0) sep = lines[n].find(';') != std::string_view::npos ? ';' : '\t';
    }
    if (!SplitRecord(lines, n, sep, cells)) {
      list.error = LineError(number, "aspas sem fechar.");
      return list;
    }
    bool empty = true;
    for (const auto& cell : cells) empty = empty && blank(cell);
    if (empty) continue;  // an empty line, or a line of empty cells
    if (!headed) {
      headed = true;
      for (std::size_t c = 0; c < cells.size(); ++c) {
        const auto heading = text(cells[c]);
        if (!heading) continue;  // no heading the import reads
        const PriceColumn column = HeadingColumn(*heading);
        if (column != kOtherColumn && columnAt[column] < 0) columnAt[column] = static_cast<int>(c);
      }
      for (const PriceColumn required : {kCodeColumn, kBrandColumn, kUnitPriceColumn}) {
        if (columnAt[required] < 0) {
          list.error = LineError(number, "falta a coluna " + Quoted(kColumnNames[required]) + ".");
          return list;
        }
      }
      continue;
    }
    // The cells of the columns read, in Windows-1252; only these must fit the code page.
    std::optional<std::string> read[kPriceColumns];
    for (int column = 0; column < kPriceColumns; ++column) {
      const int at = columnAt[column];
      if (at < 0) continue;
      read[column] = std::string();
      if (static_cast<std::size_t>(at) >= cells.size()) continue;
      read[column] = text(cells[static_cast<std::size_t>(at)]);
      if (!read[column]) {
        list.error = LineError(number, "a coluna " + Quoted(kColumnNames[column]) +
                                           " tem caracteres que o programa n\xE3o pode guardar.");
        return list;
      }
    }
    ItemPrice item;
    item.line = number;
    item.code = *read[kCodeColumn];
    if (item.code.empty()) {
      list.error = LineError(number, kNoCode);
      return list;
    }
    if (read[kPregaoColumn]) {
      if (read[kPregaoColumn]->empty()) {
        list.error = LineError(number, "falta o n\xFAmero do preg\xE3o.");
        return list;
      }
      item.pregao = *read[kPregaoColumn];
    }
    if (read[kItemColumn]) {
      if (read[kItemColumn]->empty()) {
        list.error = LineError(number, "falta o n\xFAmero do item.");
        return list;
      }
      item.item = *read[kItemColumn];
    }
    if (const std::string& brand = *read[kBrandColumn]; !brand.empty()) {
      list.error = BrandError(number, brand);
      if (!list.error.empty()) return list;
      item.brand = UpperCase1252(brand);
    }
    if (read[kStatusColumn] && !read[kStatusColumn]->empty()) {
      list.error = StatusError(number, *read[kStatusColumn], item.status);
      if (!list.error.empty()) return list;
    }
    for (const PriceColumn column : {kUnitPriceColumn, kTotalPriceColumn}) {
      if (!read[column] || read[column]->empty()) continue;
      const std::string& cell = *read[column];
      bool negative = false;
      const auto value = ReadPrice(cell, &negative);
      if (!value) {
        list.error = LineError(number, std::string(kColumnNames[column]) + " " + Quoted(cell) +
                                           (negative ? " \xE9 negativo."
                                                     : " n\xE3o \xE9 um n\xFAmero como 1.234,56."));
        return list;
      }
      (column == kUnitPriceColumn ? item.unitPrice : item.totalPrice) = *value;
    }
    list.items.push_back(std::move(item));
  }
  if (!headed) list.error = "O arquivo n\xE3o tem linhas.";
  return list;
}

PriceList ReadReturnProposal(const std::vector<std::string>& lines) {
  PriceList list;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::size_t number = n + 1;
    const std::string_view text = lines[n];
    if (TrimCell(text).empty()) continue;
    const std::optional<ReturnPropostaLine> line = ParseReturnPropostaLine(text);
    if (!line) {
      list.error = LineError(number, "n\xE3o \xE9 uma linha de proposta (faltam campos).");
      return list;
    }
    ItemPrice item;
    item.line = number;
    item.pregao = std::string(line->NUM_PREGAO);
    item.item = std::string(line->Nitem);
    item.code = std::string(line->CODITEM);
    if (TrimCell(item.code).empty()) {
      list.error = LineError(number, kNoCode);
      return list;
    }
    if (!line->MARCA.empty()) {
      list.error = BrandError(number, line->MARCA);
      if (!list.error.empty()) return list;
      item.brand = std::string(line->MARCA);
    }
    if (!line->STATUS.empty()) {
      list.error = StatusError(number, line->STATUS, item.status);
      if (!list.error.empty()) return list;
    }
    const std::pair<std::string_view, std::optional<double>*> prices[] = {
        {line->PR_UNITA, &item.unitPrice}, {line->PR_TOTAL, &item.totalPrice}};
    for (const auto& [field, value] : prices) {
      double price = 0;
      if (!TryTextToFloat(field, price) || !std::isfinite(price)) {
        list.error =
            LineError(number, "o pre\xE7o " + Quoted(field) + " n\xE3o \xE9 um n\xFAmero.");
        return list;
      }
      if (price < 0) {
        list.error = LineError(number, "o pre\xE7o " + Quoted(field) + " \xE9 negativo.");
        return list;
      }
      if (price != 0) *value = price;
    }
    list.items.push_back(std::move(item));
  }
  return list;
}

PriceList ReadPriceFile(const std::string& fileName) {
  std::vector<std::string> lines;
  ExchangeReader file(Cp1252ToUtf8(fileName));
  std::string scratch;
  do {
    lines.emplace_back(file.ReadLineView(scratch));
  } while (!file.Eof());
  file.Close();
  if (IsReturnFileName(ReturnFormat::Proposta, FileNameOf(fileName))) {
    return ReadReturnProposal(lines);
  }
  return ReadPriceCsv(lines);
}

}  // namespace pregao
