// One item of the proposal: its line total.
#include "tables/proposal_item.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pregao
