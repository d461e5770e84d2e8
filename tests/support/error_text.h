// The text of the error a call throws, for tests that hold an error's exact wording.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace pregao {

// What the error of kind E thrown by the call says; none when the call throws nothing. An error
// of another kind goes on to the test, which fails with it.
template <class E, class Call>
std::optional<std::string> ErrorText(Call&& call) {
  try {
    std::forward<Call>(call)();
  } catch (const E& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

}  // namespace pregao
