// The regional profile (the system's settings and the Brazilian ones), the clock, and dates read
// and written by the short date format. The numbers are in numbers.cpp.
#include "regional/regional.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/user_settings.h"

namespace pregao {

namespace {

using namespace std::chrono;

// Days from 30 December 1899 to 1 January 1970.
constexpr int kUnixEpochOffset = 25569;

std::function<Date()>& TodayProvider() {
  static std::function<Date()> provider;
  return provider;
}

bool IsBlank(char c) {
  return c == ' ';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// One byte of the Windows-1252 code page for a separator the locale gives in UTF-8 or in a
// single-byte code page; 0 when it has none.
char SeparatorByte(const char* s) {
  if (s == nullptr || s[0] == 0) return 0;
  const auto* u = reinterpret_cast<const unsigned char*>(s);
  if (u[1] == 0) return s[0];
  if (u[0] == 0xC2 && u[1] >= 0xA0 && u[2] == 0) return static_cast<char>(u[1]);  // U+00A0..
  return 0;
}

// One number of a date as read: its value, and how many digits it was written with. The value is
// held up to kDatePartCap, above every day, month and year, so that a longer run of digits (zeros
// in front included) reads whole and a value too big for its part fails as a date that does not
// exist.
constexpr std::uint32_t kDatePartCap = 100000;
struct DatePart {
  std::uint32_t value = 0;
  std::size_t digits = 0;
};

// Reads a run of decimal digits of any length; false when there is none.
bool ScanNumber(std::string_view s, std::size_t& pos, DatePart& part) {
  const std::size_t start = pos;
  std::uint32_t value = 0;
  for (; pos < s.size() && IsDigit(s[pos]); ++pos) {
    value = std::min(value * 10 + static_cast<std::uint32_t>(s[pos] - '0'), kDatePartCap);
  }
  part = DatePart{value, pos - start};
  return part.digits > 0;
}

bool IsLeapYear(std::int64_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The day, month and year of a date that exists, as a Date; false for any other three values.
// They are checked as wide integers before anything is kept in the calendar's small types.
bool TryMakeDate(std::int64_t year, std::int64_t month, std::int64_t day, Date& out) {
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  const int last = kMonthDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
  if (day > last) return false;
  const sys_days sd{std::chrono::year{static_cast<int>(year)} /
                    std::chrono::month{static_cast<unsigned>(month)} /
                    std::chrono::day{static_cast<unsigned>(day)}};
  out = Date{static_cast<std::int32_t>(sd.time_since_epoch().count() + kUnixEpochOffset)};
  return true;
}

void ScanBlanks(std::string_view s, std::size_t& pos) {
  while (pos < s.size() && IsBlank(s[pos])) ++pos;
}

bool ScanChar(std::string_view s, std::size_t& pos, char c) {
  ScanBlanks(s, pos);
  if (pos < s.size() && s[pos] == c) {
    ++pos;
    return true;
  }
  return false;
}

// The order of day, month and year in the short date format: "dmy", "mdy" or "ymd".
std::array<char, 3> DateOrder() {
  std::array<char, 3> order{'d', 'm', 'y'};
  int n = 0;
  char last = 0;
  for (char c : Regional().shortDateFormat) {
    char l = static_cast<char>(c | 0x20);
    if ((l == 'd' || l == 'm' || l == 'y') && l != last && n < 3)
      order[static_cast<std::size_t>(n++)] = l;
    last = (l == 'd' || l == 'm' || l == 'y') ? l : 0;
  }
  return n == 3 ? order : std::array<char, 3>{'d', 'm', 'y'};
}

void AppendPadded(std::string& out, int value, int width) {
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  for (int i = static_cast<int>(end - buf); i < width; ++i) out += '0';
  out.append(buf, end);
}

}  // namespace

Date MakeDate(int year, unsigned month, unsigned day) {
  Date d;
  if (!TryMakeDate(year, month, day, d)) throw std::invalid_argument("MakeDate: no such day");
  return d;
}

year_month_day ToYearMonthDay(Date d) {
  return year_month_day{sys_days{days{d.days - kUnixEpochOffset}}};
}

RegionalProfile& Regional() {
  static RegionalProfile profile;
  return profile;
}

void LoadSystemRegionalSettings() {
  const std::optional<platform::NumberSeparators> user = platform::UserNumberSeparators();
  if (!user) return;
  const char dec = SeparatorByte(user->decimal.c_str());
  const char thou = SeparatorByte(user->thousands.c_str());
  if (dec != 0) Regional().decimalSeparator = dec;
  // A locale without a thousands separator (the C locale) keeps the Brazilian point.
  if (thou != 0 && thou != Regional().decimalSeparator) Regional().thousandSeparator = thou;
}

void ApplyRegionalSettings() {
  RegionalProfile& p = Regional();
  p.decimalSeparator = ',';
  p.shortDateFormat = "dd/mm/yyyy";
  p.dateSeparator = '/';
  p.timeSeparator = ':';
  p.currencyString = "R$";
  p.currencyFormat = 2;
  p.negCurrFormat = 12;
}

Date Today() {
  if (TodayProvider()) return TodayProvider()();
  const platform::CalendarDay today = platform::LocalToday();
  return MakeDate(today.year, today.month, today.day);
}

void SetTodayProvider(std::function<Date()> provider) {
  TodayProvider() = std::move(provider);
}

std::string DateToText(Date d) {
  year_month_day ymd = ToYearMonthDay(d);
  const std::string& fmt = Regional().shortDateFormat;
  std::string out;
  out.reserve(10);
  for (std::size_t i = 0; i < fmt.size();) {
    char l = static_cast<char>(fmt[i] | 0x20);
    std::size_t run = 1;
    while (i + run < fmt.size() && static_cast<char>(fmt[i + run] | 0x20) == l) ++run;
    if (l == 'd') {
      AppendPadded(out, static_cast<int>(static_cast<unsigned>(ymd.day())), run >= 2 ? 2 : 1);
    } else if (l == 'm') {
      AppendPadded(out, static_cast<int>(static_cast<unsigned>(ymd.month())), run >= 2 ? 2 : 1);
    } else if (l == 'y') {
      int y = static_cast<int>(ymd.year());
      if (run <= 2)
        AppendPadded(out, y % 100, 2);
      else
        AppendPadded(out, y, 4);
    } else if (fmt[i] == '/') {
      out.append(run, Regional().dateSeparator);
    } else {
      out.append(run, fmt[i]);
    }
    i += run;
  }
  return out;
}

bool TryTextToDate(std::string_view s, Date& out) {
  const char sep = Regional().dateSeparator;
  std::size_t pos = 0;
  DatePart n[3];
  ScanBlanks(s, pos);
  if (!ScanNumber(s, pos, n[0])) return false;
  if (!ScanChar(s, pos, sep)) return false;
  ScanBlanks(s, pos);
  if (!ScanNumber(s, pos, n[1])) return false;
  int count = 2;
  if (ScanChar(s, pos, sep)) {
    ScanBlanks(s, pos);
    if (!ScanNumber(s, pos, n[2])) return false;
    count = 3;
    ScanChar(s, pos, sep);  // one separator may follow the year
  }
  ScanBlanks(s, pos);
  if (pos != s.size()) return false;

  const std::int64_t currentYear = static_cast<int>(ToYearMonthDay(Today()).year());
  std::int64_t day = 0;
  std::int64_t month = 0;
  std::int64_t year = currentYear;
  std::size_t yearDigits = 4;
  const std::array<char, 3> order = DateOrder();
  if (count == 2) {
    // Two numbers: day and month (in the format's order) of the current year.
    int k = 0;
    for (char c : order) {
      if (c == 'y') continue;
      (c == 'd' ? day : month) = n[k++].value;
    }
  } else {
    for (int k = 0; k < 3; ++k) {
      switch (order[static_cast<std::size_t>(k)]) {
        case 'd':
          day = n[k].value;
          break;
        case 'm':
          month = n[k].value;
          break;
        default:
          year = n[k].value;
          yearDigits = n[k].digits;
          break;
      }
    }
  }
  if (yearDigits <= 2) {
    // The hundred years that begin fifty years before the current year.
    const std::int64_t first = currentYear - 50;
    year += first - first % 100;
    if (year < first) year += 100;
  }
  return TryMakeDate(year, month, day, out);
}

Date TextToDate(std::string_view text) {
  Date d;
  if (!TryTextToDate(text, d)) throw ConvertError(QuotedMessage(text, "is not a valid date"));
  return d;
}

}  // namespace pregao
