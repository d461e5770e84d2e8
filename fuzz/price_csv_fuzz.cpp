// The price files' readers on any bytes: a list without an error holds only what the sheet may
// take (codes, brands that fit their field, the two statuses, prices of 0 or more), and a CSV
// file reads the same in Windows-1252 and in UTF-8 after its mark.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "common/trim.h"
#include "common/utf8.h"
#include "fuzz_check.h"
#include "proposal/price_file.h"
#include "regional/decimal.h"
#include "regional/regional.h"
#include "tables/proposal_item.h"

namespace pregao {
namespace {

// The lines as the exchange reader gives them: cut at LF, without their CRs.
std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> lines(1);
  for (const char c : bytes) {
    if (c == '\n') {
      lines.emplace_back();
    } else if (c != '\r') {
      lines.back() += c;
    }
  }
  return lines;
}

void CheckList(const PriceList& list, std::size_t lineCount, bool csv) {
  if (!list.error.empty()) return;
  std::size_t previous = 0;
  for (const ItemPrice& item : list.items) {
    FUZZ_CHECK(item.line > previous && item.line <= lineCount);
    previous = item.line;
    FUZZ_CHECK(!item.code.empty());
    if (item.brand) FUZZ_CHECK(FitsBrand(*item.brand) && !item.brand->empty());
    if (item.status) {
      FUZZ_CHECK(*item.status == kStatusCotou || *item.status == kStatusNaoCotou);
    }
    for (const auto& price : {item.unitPrice, item.totalPrice}) {
      if (price) FUZZ_CHECK(std::isfinite(*price) && *price >= 0 && !std::signbit(*price));
    }
    if (csv) {
      FUZZ_CHECK(TrimCell(item.code) == item.code);
      for (const auto& named : {item.pregao, item.item}) {
        if (named) FUZZ_CHECK(!named->empty() && TrimCell(*named) == *named);
      }
    }
  }
}

bool SameLists(const PriceList& a, const PriceList& b) {
  if (a.error != b.error || a.items.size() != b.items.size()) return false;
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    const ItemPrice& x = a.items[i];
    const ItemPrice& y = b.items[i];
    if (x.line != y.line || x.code != y.code || x.brand != y.brand || x.status != y.status ||
        x.unitPrice != y.unitPrice || x.totalPrice != y.totalPrice || x.pregao != y.pregao ||
        x.item != y.item) {
      return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace pregao

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pregao;
  static const bool profile = (ApplyRegionalSettings(), true);
  (void)profile;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = Lines(bytes);

  const PriceList csv = ReadPriceCsv(lines);
  CheckList(csv, lines.size(), true);
  const PriceList earlier = ReadReturnProposal(lines);
  CheckList(earlier, lines.size(), false);
  if (earlier.error.empty()) {
    for (const ItemPrice& item : earlier.items) FUZZ_CHECK(item.pregao && item.item);
  }

  // Taken as Windows-1252 (its lines are not UTF-8 with a character of several bytes, nor marked
  // as UTF-8), the same text in UTF-8 after its mark reads the same.
  bool utf8 = lines[0].rfind("\xEF\xBB\xBF", 0) == 0;
  if (!utf8) {
    bool valid = true;
    bool multiByte = false;
    for (const std::string& line : lines) {
      const Utf8Check check = CheckUtf8(line);
      valid = valid && check.valid;
      multiByte = multiByte || check.multiByte;
    }
    utf8 = valid && multiByte;
  }
  if (!utf8) {
    const std::vector<std::string> marked = Lines("\xEF\xBB\xBF" + Cp1252ToUtf8(bytes));
    FUZZ_CHECK(SameLists(ReadPriceCsv(marked), csv));
  }
  return 0;
}
