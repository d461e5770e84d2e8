#pragma once

// A form's control found by its name, for the tests.
#include <string_view>

#include "toolkit/form_model.h"

namespace pregao {

// The control of that name on the form, nullptr when it has none.
inline Control* FindControl(const Form& form, std::string_view name) {
  for (const auto& c : form.Controls()) {
    if (c->Name() == name) return c.get();
  }
  return nullptr;
}

}  // namespace pregao
