// The number and date readers on any text: the throwing and the answering forms agree, and what
// reads is written back in a form that reads as the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "regional/regional.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pregao;
  static const bool profile =
      (ApplyRegionalSettings(), SetTodayProvider([] { return MakeDate(2008, 3, 1); }), true);
  (void)profile;
  const std::string text(reinterpret_cast<const char*>(data), size);

  double number = 0;
  const bool isNumber = TryTextToFloat(text, number);
  try {
    const double thrown = TextToFloat(text);
    FUZZ_CHECK(isNumber && (thrown == number || (std::isnan(thrown) && std::isnan(number))));
  } catch (const ConvertError&) {
    FUZZ_CHECK(!isNumber);
  }
  if (isNumber && std::isfinite(number)) {
    const std::string written = FloatToText(number);
    double again = 0;
    FUZZ_CHECK(TryTextToFloat(written, again));
    FUZZ_CHECK(FloatToText(again) == written);
    (void)FormatFloat("###,###,##0.00", number);
  }

  Date date;
  const bool isDate = TryTextToDate(text, date);
  try {
    FUZZ_CHECK(TextToDate(text) == date && isDate);
  } catch (const ConvertError&) {
    FUZZ_CHECK(!isDate);
  }
  if (isDate) {
    const std::string written = DateToText(date);
    Date again;
    FUZZ_CHECK(TryTextToDate(written, again));
    FUZZ_CHECK(again == date);
  }
  return 0;
}
