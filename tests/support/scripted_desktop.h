#pragma once

// ScriptedDesktop, the desktop the tests run the windows on. Only the tests link it.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/desktop.h"
#include "toolkit/work_feedback.h"

namespace pregao {

// A desktop for tests: records everything the program asks of the platform, answers the file
// dialogs from a script and runs a script while a window is shown modally.
class ScriptedDesktop : public Desktop {
 public:
  enum class Kind {
    Message,
    Error,
    OpenDialog,
    SaveDialog,
    Beep,
    ProcessEvents,
    Modal,
    Shown,
    Hidden,
    WaitCursor  // text "on" or "off"
  };
  struct Event {
    Kind kind;
    std::string caption;  // the box's caption, the dialog's preset name or the window's class
    std::string text;     // the box's text or the dialog's resulting name
    bool operator==(const Event&) const = default;
  };
  std::vector<Event> events;

  // A file dialog's answer: the name the user confirms, nullopt for a cancel, or a name the
  // program cannot spell (given as the dialog shows it, "?" for each character it lacks).
  struct DialogAnswer {
    DialogAnswer(std::nullopt_t) {}
    DialogAnswer(std::string confirmed) : name(std::move(confirmed)) {}
    DialogAnswer(const char* confirmed) : name(confirmed) {}
    DialogAnswer(std::optional<std::string> confirmed) : name(std::move(confirmed)) {}
    static DialogAnswer Unspellable(std::string shown) {
      DialogAnswer a(std::move(shown));
      a.unspellable = true;
      return a;
    }
    std::optional<std::string> name;
    bool unspellable = false;
  };
  // File dialogs answer in turn; with no answer left the dialog is cancelled.
  std::deque<DialogAnswer> dialogAnswers;
  // Run while a window is shown modally, by class name; when the window is still open after it,
  // it is closed. With no script the window is closed at once.
  std::map<std::string, std::function<void(Form&)>> modalScripts;
  // Run while a message or error box is shown (before the user closes it).
  std::function<void(const Event&)> onBox;
  ScreenSize screen{1024, 768};
  // What the clipboard holds, and whether Windows-1252 spells all of it.
  std::string clipboard;
  bool clipboardSpellable = true;
  bool ReadClipboard(std::string& text) override {
    text = clipboard;
    return clipboardSpellable;
  }

  void ShowMessage(const std::string& caption, const std::string& text) override;
  void ShowError(const std::string& caption, const std::string& text) override;
  DialogResult RunOpenDialog(FileDialog& dialog) override;
  DialogResult RunSaveDialog(FileDialog& dialog) override;
  void Beep() override;
  void ProcessEvents() override;
  ScreenSize Screen() override { return screen; }
  void FormVisibilityChanged(Form& form) override;
  void RunModal(Form& form) override;

  // The feedback of long work that a test gives (with its own clock); none by default, and then
  // the work is not recorded.
  WorkFeedback* work = nullptr;
  void BeginWork(const WorkInfo& info) override;
  void Progress(const WorkProgress& progress) override;
  void EndWork() override;
  void SetWaitCursor(bool on) override;

  // The texts of the message and error boxes, in order.
  std::vector<std::string> Boxes() const;
  std::vector<std::string> Messages() const;
  std::vector<std::string> Errors() const;
  int Count(Kind kind) const;

 private:
  DialogResult RunDialog(Kind kind, FileDialog& dialog);
};

}  // namespace pregao
