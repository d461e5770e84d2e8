// Reading prices from a spreadsheet's CSV file or from an earlier return proposal file.
#include "proposal/price_file.h"

#include "common/cp1252.h"
#include "common/utf8.h"
#include "exchange/file_names.h"
#include "exchange/line_reader.h"
#include "proposal/proposal_window.h"
#include "proposal/sheet_numbers.h"
#include "regional/regional.h"

namespace pregao {

namespace {

constexpr std::size_t kBrandSize = 255;

// A Windows-1252 letter without its accent.
char WithoutAccent(char c) {
  static constexpr std::string_view kAccented =
      "\xC0\xC1\xC2\xC3\xC4\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD2\xD3\xD4\xD5\xD6\xD9\xDA\xDB"
      "\xDC";
  static constexpr std::string_view kPlain = "AAAAACEEEEIIIIOOOOOUUUU";
  const auto at = kAccented.find(c);
  return at != std::string_view::npos ? kPlain[at] : c;
}

// A heading as headings are matched: capitals without accents, letters and digits alone.
std::string HeadingKey(std::string_view heading) {
  std::string key;
  for (const char c : heading) {
    const char plain = WithoutAccent(UpperCase1252(c));
    if ((plain >= 'A' && plain <= 'Z') || (plain >= '0' && plain <= '9')) key += plain;
  }
  return key;
}

enum Column { kCode, kBrand, kUnitPrice, kStatus, kTotalPrice, kColumns };

const char* const kColumnNames[kColumns] = {
    "C\xF3"
    "digo",
    "Marca", "Pre\xE7o Unit\xE1rio", "Status", "Pre\xE7o Total"};

int ColumnOfHeading(std::string_view heading) {
  const std::string key = HeadingKey(heading);
  static constexpr std::pair<const char*, int> kHeadings[] = {
      {"CODIGO", kCode},
      {"COD", kCode},
      {"CODITEM", kCode},
      {"CODIGODOITEM", kCode},
      {"CODIGOITEM", kCode},
      {"MARCA", kBrand},
      {"PRECOUNITARIO", kUnitPrice},
      {"PRECOUNIT", kUnitPrice},
      {"VALORUNITARIO", kUnitPrice},
      {"VLUNITARIO", kUnitPrice},
      {"PRUNITA", kUnitPrice},
      {"STATUS", kStatus},
      {"SITUACAO", kStatus},
      {"PRECOTOTAL", kTotalPrice},
      {"VALORTOTAL", kTotalPrice},
      {"VLTOTAL", kTotalPrice},
      {"PRTOTAL", kTotalPrice},
  };
  for (const auto& [name, column] : kHeadings) {
    if (key == name) return column;
  }
  return -1;
}

// The cells of a CSV line: separated by sep, a cell that opens with a quote runs to its closing
// quote ("" inside stands for one). False when a quote is left open.
bool SplitCells(std::string_view line, char sep, std::vector<std::string>& cells) {
  cells.clear();
  std::string cell;
  std::size_t i = 0;
  while (true) {
    cell.clear();
    while (i < line.size() && line[i] == ' ') ++i;
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (true) {
        if (i >= line.size()) return false;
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
      while (i < line.size() && line[i] != sep) cell += line[i++];
    } else {
      while (i < line.size() && line[i] != sep) cell += line[i++];
    }
    cells.push_back(cell);
    if (i >= line.size()) return true;
    ++i;  // the separator
  }
}

// "COTOU" or "NÃO COTOU" from a cell in any case, with or without the accent; nullopt for any
// other text.
std::optional<std::string> StatusOf(std::string_view cell) {
  std::string key;
  for (const char c : TrimCell(cell)) key += WithoutAccent(UpperCase1252(c));
  if (key == "COTOU") return std::string(TCadastro01::kCotou);
  if (key == "NAO COTOU") return std::string(TCadastro01::kNaoCotou);
  return std::nullopt;
}

std::string LineError(std::size_t line, std::string_view what) {
  return "Linha " + std::to_string(line) + ": " + std::string(what);
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

bool IsReturnProposalName(std::string_view fileName) {
  constexpr std::string_view kPrefix = "2_RET_PROPOSTA_";
  if (fileName.size() < kPrefix.size()) return false;
  return UpperCase1252(fileName.substr(0, kPrefix.size())) == kPrefix;
}

std::string MatchingCode(std::string_view code) {
  code = TrimCell(code);
  bool digits = !code.empty();
  for (const char c : code) digits = digits && c >= '0' && c <= '9';
  if (digits) {
    while (code.size() > 1 && code.front() == '0') code.remove_prefix(1);
  }
  return UpperCase1252(code);
}

PriceList ReadPriceCsv(const std::vector<std::string>& lines) {
  PriceList list;
  bool utf8 = false;
  bool headed = false;
  char sep = ';';
  int columnAt[kColumns] = {-1, -1, -1, -1, -1};
  std::vector<std::string> cells;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::size_t number = n + 1;
    std::string line = lines[n];
    if (n == 0 && line.rfind("\xEF\xBB\xBF", 0) == 0) {
      utf8 = true;
      line.erase(0, 3);
    }
    if (utf8) {
      auto converted = Utf8ToCp1252(line);
      if (!converted) {
        list.error = LineError(number, "h\xE1 caracteres que o programa n\xE3o pode guardar.");
        return list;
      }
      line = std::move(*converted);
    }
    if (TrimCell(line).empty()) continue;
    if (!headed) {
      headed = true;
      sep = line.find(';') != std::string::npos ? ';' : '\t';
      if (!SplitCells(line, sep, cells)) {
        list.error = LineError(number, "aspas sem fechar.");
        return list;
      }
      for (std::size_t c = 0; c < cells.size(); ++c) {
        const int column = ColumnOfHeading(cells[c]);
        if (column >= 0 && columnAt[column] < 0) columnAt[column] = static_cast<int>(c);
      }
      for (const int required : {kCode, kBrand, kUnitPrice}) {
        if (columnAt[required] < 0) {
          list.error = LineError(
              number, std::string("falta a coluna ") + Quoted(kColumnNames[required]) + ".");
          return list;
        }
      }
      continue;
    }
    if (!SplitCells(line, sep, cells)) {
      list.error = LineError(number, "aspas sem fechar.");
      return list;
    }
    const auto cellOf = [&](int column) -> std::string_view {
      const int at = columnAt[column];
      if (at < 0 || static_cast<std::size_t>(at) >= cells.size()) return {};
      return TrimCell(cells[static_cast<std::size_t>(at)]);
    };
    ItemPrice item;
    item.line = number;
    item.code = std::string(cellOf(kCode));
    if (item.code.empty()) {
      bool any = false;
      for (const auto& cell : cells) any = any || !TrimCell(cell).empty();
      if (!any) continue;  // a line of empty cells
      list.error = LineError(number,
                             "falta o c\xF3"
                             "digo do item.");
      return list;
    }
    if (const auto brand = cellOf(kBrand); !brand.empty()) {
      if (brand.size() > kBrandSize) {
        list.error = LineError(number, "a marca tem mais de 255 caracteres.");
        return list;
      }
      item.brand = UpperCase1252(brand);
    }
    if (const auto status = cellOf(kStatus); !status.empty()) {
      item.status = StatusOf(status);
      if (!item.status) {
        list.error = LineError(
            number, "o status " + Quoted(status) + " n\xE3o \xE9 COTOU nem N\xC3O COTOU.");
        return list;
      }
    }
    for (const int column : {kUnitPrice, kTotalPrice}) {
      const auto cell = cellOf(column);
      if (cell.empty()) continue;
      const auto value = ReadBrazilianNumber(cell);
      if (!value) {
        list.error = LineError(number, std::string(kColumnNames[column]) + " " + Quoted(cell) +
                                           " n\xE3o \xE9 um n\xFAmero como 1.234,56.");
        return list;
      }
      (column == kUnitPrice ? item.unitPrice : item.totalPrice) = *value;
    }
    list.items.push_back(std::move(item));
  }
  if (!headed) list.error = "O arquivo n\xE3o tem linhas.";
  return list;
}

PriceList ReadReturnProposal(const std::vector<std::string>& lines) {
  PriceList list;
  std::vector<std::string_view> fields;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::size_t number = n + 1;
    const std::string_view line = lines[n];
    if (TrimCell(line).empty()) continue;
    fields.clear();
    for (std::size_t start = 0;;) {
      const auto bar = line.find('|', start);
      fields.push_back(line.substr(start, bar == std::string_view::npos ? bar : bar - start));
      if (bar == std::string_view::npos) break;
      start = bar + 1;
    }
    if (fields.size() < 10) {
      list.error = LineError(number, "n\xE3o \xE9 uma linha de proposta (faltam campos).");
      return list;
    }
    const std::size_t last = fields.size() - 1;
    ItemPrice item;
    item.line = number;
    item.code = std::string(fields[2]);
    if (!fields[4].empty()) item.brand = std::string(fields[4]);
    if (!fields[last].empty()) item.status = std::string(fields[last]);
    const std::pair<std::size_t, std::optional<double>*> prices[] = {{last - 2, &item.unitPrice},
                                                                     {last - 1, &item.totalPrice}};
    for (const auto& [at, value] : prices) {
      double number_ = 0;
      if (!TryTextToFloat(fields[at], number_)) {
        list.error =
            LineError(number, "o pre\xE7o " + Quoted(fields[at]) + " n\xE3o \xE9 um n\xFAmero.");
        return list;
      }
      if (number_ != 0) *value = number_;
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
  if (IsReturnProposalName(FileNameOf(fileName))) return ReadReturnProposal(lines);
  return ReadPriceCsv(lines);
}

}  // namespace pregao
