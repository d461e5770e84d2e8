#pragma once

// Application: the title, the windows, the desktop under them, what prints the documents and the
// top-level error handling.
#include <functional>
#include <string>
#include <vector>

#include "document/printer.h"
#include "toolkit/desktop.h"

namespace pregao {

class Form;
class StatusBar;

// The application: its title, its windows, the desktop under them, and the one top-level error
// handler every event goes through.
class Application {
 public:
  explicit Application(Desktop& desktop) : desktop_(&desktop) {}
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  std::string title = "Pregao";
  Desktop& GetDesktop() const { return *desktop_; }
  // What prints the documents; by default one that makes no PDF.
  void SetPrinter(DocumentPrinter& printer) { printer_ = &printer; }
  DocumentPrinter& Printer() const { return *printer_; }

  // The first window registered becomes the main window; closing it ends the application.
  void AddForm(Form& form);
  Form* MainForm() const { return forms_.empty() ? nullptr : forms_.front(); }
  const std::vector<Form*>& Forms() const { return forms_; }

  // Runs an event handler: any error it raises is shown in the error box with its own text and
  // the program goes on. Answers whether the handler ended normally.
  bool Run(const std::function<void()>& handler) noexcept;
  void ShowError(const std::string& text) noexcept;

  // The plain message box with the title as caption.
  void MessageBox(const std::string& text) { desktop_->ShowMessage(title, text); }

  // The status bar whose first panel shows the hint of the control under the pointer.
  StatusBar* hintBar = nullptr;
  void ShowHint(const std::string& hint);

  bool Terminated() const { return terminated_; }
  void Terminate() { terminated_ = true; }

 private:
  Desktop* desktop_;
  DocumentPrinter noPrinter_;
  DocumentPrinter* printer_ = &noPrinter_;
  std::vector<Form*> forms_;
  bool terminated_ = false;
};

}  // namespace pregao
