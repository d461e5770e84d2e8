#pragma once

// The regional profile, the clock, and dates and numbers as text.
#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "regional/run_time_errors.h"

namespace pregao {

// A calendar day without time, counted from 30 December 1899 (day zero).
struct Date {
  std::int32_t days = 0;
  auto operator<=>(const Date&) const = default;
};

// Throws std::invalid_argument when the day does not exist in that month and year (years 1 to
// 9999).
Date MakeDate(int year, unsigned month, unsigned day);
std::chrono::year_month_day ToYearMonthDay(Date d);

// The process-wide conversion settings. At process start they hold the user's settings
// (LoadSystemRegionalSettings); ApplyRegionalSettings overwrites seven of them.
struct RegionalProfile {
  char decimalSeparator = ',';
  char thousandSeparator = '.';  // 0: none
  std::string shortDateFormat = "dd/mm/yyyy";
  char dateSeparator = '/';
  char timeSeparator = ':';
  std::string currencyString = "R$";
  int currencyFormat = 2;
  int negCurrFormat = 12;
};

RegionalProfile& Regional();

// Reads the user's own settings (decimal and thousands separators) without touching the C
// library's global locale.
void LoadSystemRegionalSettings();

// The Brazilian profile: decimal ",", "dd/mm/yyyy" with "/", ":", "R$", formats 2 and 12.
// Leaves the thousands separator as the system gives it.
void ApplyRegionalSettings();

// The current day; tests fix it with SetTodayProvider (an empty function restores the clock).
Date Today();
void SetTodayProvider(std::function<Date()> provider);

// Date as text by the short date format: 05/03/2008.
std::string DateToText(Date d);
// Day, month and year in the order of the short date format, numbers of any count of digits; a
// day that does not exist in its month and year fails. Throws ConvertError
// "'%s' is not a valid date".
Date TextToDate(std::string_view text);
bool TryTextToDate(std::string_view text, Date& out);

// The general form: up to 15 significant digits, no trailing zeros, no thousands separator,
// scientific from 1E15 and below 0,0001.
std::string FloatToText(double value);
void AppendFloatText(std::string& out, double value);
// Blanks, sign, digits, optionally the decimal separator and more digits, exponent, blanks; a
// separator without a digit on each side fails. Throws ConvertError
// "'%s' is not a valid floating point value".
double TextToFloat(std::string_view text);
bool TryTextToFloat(std::string_view text, double& out);

// A number by a display format such as "###,###,##0.00", with the system's thousands separator.
// The value's shortest decimal text (for a typed number, what was typed) is rounded half away
// from zero: 1,125 shows 1,13 and -2,675 shows -2,68.
std::string FormatFloat(std::string_view format, double value);

}  // namespace pregao
