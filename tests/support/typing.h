#pragma once

// Typing into a form as a user would, for the tests.
#include <string_view>

#include "toolkit/form_model.h"

namespace pregao {

// Types the characters one by one into the focused control of the form (key preview first;
// Enter, Esc and Backspace included).
void Type(Form& form, std::string_view chars);

}  // namespace pregao
