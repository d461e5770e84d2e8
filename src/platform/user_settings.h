#pragma once

// What the user's system says of the calendar day and of writing numbers.
#include <optional>
#include <string>

namespace pregao::platform {

struct CalendarDay {
  int year = 0;
  unsigned month = 0;  // 1..12
  unsigned day = 0;    // 1..31
};

// Today in the user's time zone.
CalendarDay LocalToday();

// The separators of the user's regional settings for numbers, each as UTF-8 text (empty when the
// settings give none); nullopt when the settings cannot be read.
struct NumberSeparators {
  std::string decimal;
  std::string thousands;
};
std::optional<NumberSeparators> UserNumberSeparators();

}  // namespace pregao::platform
