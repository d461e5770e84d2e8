#pragma once

// TrimTrailingSpaces and TrimSpaces: blanks are the space byte alone; and a spreadsheet cell's
// blanks.
#include <functional>
#include <string>
#include <string_view>

namespace pregao {

// The blank is the space character (byte 32) alone; tabs and other white space stay.
// Each trim lets the user interface process its pending events once for every blank that it
// removes, through processEvents (nothing is called when it is empty).

// The text without its trailing blanks.
std::string TrimTrailingSpaces(std::string text, const std::function<void()>& processEvents = {});

// The text without its trailing and its leading blanks.
std::string TrimSpaces(std::string text, const std::function<void()>& processEvents = {});

// The part of the text between its leading and its trailing blanks, with no events processed.
std::string_view BlankTrimmed(std::string_view text);

// A spreadsheet cell's text without the blanks around it: spaces, tabs and the no-break blank
// (byte A0) that spreadsheets write.
std::string_view TrimCell(std::string_view text);

}  // namespace pregao
