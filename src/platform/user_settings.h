#pragma once

// What the user's system says of the calendar day and the time, of writing numbers, and where the
// program keeps the user's state.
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

// The moment in the user's time zone, to the second.
struct LocalTime {
  CalendarDay day;
  unsigned hour = 0;    // 0..23
  unsigned minute = 0;  // 0..59
  unsigned second = 0;  // 0..60
};
LocalTime LocalNow();

// The folder where the program keeps what must outlive a run (the recovery journal), as UTF-8:
// $XDG_STATE_HOME/pregao, else $HOME/.local/state/pregao (a relative XDG_STATE_HOME is not used);
// on Windows %LOCALAPPDATA%\Pregao. Empty when the system names no such place. It need not exist.
std::string ProgramStateFolder();

// The folder where the program keeps the user's own data (the database of the company's data), as
// UTF-8: $XDG_DATA_HOME/pregao, else $HOME/.local/share/pregao (a relative XDG_DATA_HOME is not
// used); on Windows %APPDATA%\Pregao. Empty when the system names no such place. It need not exist.
std::string UserDataFolder();

// The file of the user's own settings (what the program keeps from run to run for the user), as
// UTF-8: $XDG_CONFIG_HOME/pregao/pregao.ini, else $HOME/.config/pregao/pregao.ini (a relative
// XDG_CONFIG_HOME is not used); on Windows %APPDATA%\Pregao\pregao.ini (an APPDATA that is not
// named from the root is not used). Empty when the system names no such folder. It need not exist.
std::string UserSettingsFile();

// The separators of the user's regional settings for numbers, each as UTF-8 text (empty when the
// settings give none); nullopt when the settings cannot be read.
struct NumberSeparators {
  std::string decimal;
  std::string thousands;
};
std::optional<NumberSeparators> UserNumberSeparators();

}  // namespace pregao::platform
