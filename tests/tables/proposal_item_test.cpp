// One item of the proposal: its statuses read, its line total, its code as codes are matched.
#include "tables/proposal_item.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace pregao {
namespace {

TEST(LineTotal, TotalsRoundTheExactProductHalfAwayFromZero) {
  const struct {
    double quantity, unitPrice, total;
  } cases[] = {
      {3, 0.375, 1.13},    // 1,125: exactly half
      {3, 0.835, 2.51},    // 2,505, though the doubles' product lies below it
      {1, 2.675, 2.68},    // 2,675 is stored as 2,67499999...
      {10, 1.005, 10.05},  // 10,05 exactly
      {3, 0.1, 0.3},       // not 0,30000000000000004
      {1234.5, 1.1, 1357.95},
      {2, 0.0025, 0.01},
      {1, 0.004, 0},
      {-3, 0.375, -1.13},  // away from zero on the other side too
      {7, 0, 0},
      {999999, 999999.99, 999998990000.01},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineTotal(c.quantity, c.unitPrice), c.total) << c.quantity << " x " << c.unitPrice;
  }
}

TEST(ProposalItem, StatusesRead) {
  using S = std::optional<std::string_view>;
  const struct {
    std::string_view text;
    S whole, beginning;
  } cases[] = {
      {"COTOU", kStatusCotou, kStatusCotou},
      {" cotou\t", kStatusCotou, kStatusCotou},
      {"N\xC3O COTOU", kStatusNaoCotou, kStatusNaoCotou},
      {"nao cotou", kStatusNaoCotou, kStatusNaoCotou},
      {"n\xE3o cotou", kStatusNaoCotou, kStatusNaoCotou},
      {"N\xC2O COTOU", kStatusNaoCotou, std::nullopt},  // another accent: a file's cell only
      {"C", std::nullopt, kStatusCotou},
      {"n", std::nullopt, kStatusNaoCotou},
      {"", std::nullopt, std::string_view{}},
      {"COTADO", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadStatus(c.text, StatusText::Whole), c.whole) << c.text;
    EXPECT_EQ(ReadStatus(c.text, StatusText::Beginning), c.beginning) << c.text;
  }
}

TEST(ProposalItem, CodesMatched) {
  EXPECT_EQ(MatchingCode(" 000123 "), "123");
  EXPECT_EQ(MatchingCode("0"), "0");
  EXPECT_EQ(MatchingCode("00a1"), "00A1");
  EXPECT_EQ(MatchingCode("012/2008"), "012/2008");
}

}  // namespace
}  // namespace pregao
