// The application: its windows, the main window, and the one top-level error handler.
#include "toolkit/application.h"

#include <exception>

#include "toolkit/control_kinds.h"
#include "toolkit/form_model.h"

namespace pregao {

void Application::AddForm(Form& form) {
  forms_.push_back(&form);
}

bool Application::Run(const std::function<void()>& handler) noexcept {
  try {
    handler();
    return true;
  } catch (const std::exception& e) {
    ShowError(e.what());
  } catch (...) {
    ShowError("Unknown error");
  }
  return false;
}

void Application::ShowError(const std::string& text) noexcept {
  try {
    desktop_->ShowError(title, text);
  } catch (...) {
    // Nothing more can be done for an error box that fails itself.
  }
}

void Application::ShowHint(const std::string& hint) {
  if (hintBar != nullptr && !hintBar->panels.empty()) hintBar->panels[0].text = hint;
}

}  // namespace pregao
