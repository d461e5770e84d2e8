/*
 * Plays the desktop and its user for a test: what the program shows or asks goes into one ordered
 * list of events, and the answers come from what the test has set up beforehand. File dialogs take
 * theirs from a queue, and modal windows run a script found by the form's class name. Calls about
 * work in progress are passed on to an optional listener and leave no event. Afterwards the test
 * reads the list back, filtered by kind.
 */
#include "support/scripted_desktop.h"

#include <algorithm>

#include "toolkit/form_model.h"

namespace pregao {

void ScriptedDesktop::ShowMessage(const std::string& caption, const std::string& text) {
  events.push_back({Kind::Message, caption, text});
  // The event is already in the list when the hook runs, so the hook can count it.
  if (onBox) onBox(events.back());
}

void ScriptedDesktop::ShowError(const std::string& caption, const std::string& text) {
  events.push_back({Kind::Error, caption, text});
  if (onBox) onBox(events.back());
}

DialogResult ScriptedDesktop::RunDialog(Kind kind, FileDialog& dialog) {
  DialogAnswer answer = std::nullopt;
  // Open and save dialogs share the queue, one answer each in order; once it is empty, the dialog
  // counts as cancelled.
  if (!dialogAnswers.empty()) {
    answer = dialogAnswers.front();
    dialogAnswers.pop_front();
  }
  // Copied before the answer overwrites it, so the event shows both names: "a.txt" offered and
  // "b.txt" chosen are kept as a pair. A cancelled dialog records the preset twice.
  const std::string preset = dialog.fileName;
  if (answer.name && answer.unspellable) {
    // fileName keeps its preset here; the chosen name travels only in unspellableName.
    dialog.unspellableName = *answer.name;
    events.push_back({kind, preset, dialog.unspellableName});
    return DialogResult::Unspellable;
  }
  if (answer.name) dialog.fileName = *answer.name;
  events.push_back({kind, preset, dialog.fileName});
  return answer.name ? DialogResult::Chosen : DialogResult::Cancelled;
}

DialogResult ScriptedDesktop::RunOpenDialog(FileDialog& dialog) {
  return RunDialog(Kind::OpenDialog, dialog);
}

DialogResult ScriptedDesktop::RunSaveDialog(FileDialog& dialog) {
  return RunDialog(Kind::SaveDialog, dialog);
}

void ScriptedDesktop::Beep() {
  events.push_back({Kind::Beep, {}, {}});
}

void ScriptedDesktop::ProcessEvents() {
  events.push_back({Kind::ProcessEvents, {}, {}});
}

void ScriptedDesktop::FormVisibilityChanged(Form& form) {
  // The form is asked for its state now, so its visibility must change before this call.
  events.push_back({form.Visible() ? Kind::Shown : Kind::Hidden, form.ClassName(), {}});
}

void ScriptedDesktop::RunModal(Form& form) {
  events.push_back({Kind::Modal, form.ClassName(), {}});
  auto it = modalScripts.find(form.ClassName());
  if (it != modalScripts.end() && it->second) it->second(form);
  // A form with no script, or whose script leaves it open, is closed here, so a modal run does not
  // return with the form still showing.
  if (form.Visible()) form.Close();
}

void ScriptedDesktop::BeginWork(const WorkInfo& info) {
  if (work != nullptr) work->Begin(info);
}

void ScriptedDesktop::Progress(const WorkProgress& progress) {
  if (work != nullptr) work->Progress(progress);
}

void ScriptedDesktop::EndWork() {
  if (work != nullptr) work->End();
}

void ScriptedDesktop::SetWaitCursor(bool on) {
  events.push_back({Kind::WaitCursor, {}, on ? "on" : "off"});
}

std::vector<std::string> ScriptedDesktop::Boxes() const {
  std::vector<std::string> out;
  for (const Event& e : events) {
    if (e.kind == Kind::Message || e.kind == Kind::Error) out.push_back(e.text);
  }
  return out;
}

std::vector<std::string> ScriptedDesktop::Messages() const {
  std::vector<std::string> out;
  for (const Event& e : events) {
    if (e.kind == Kind::Message) out.push_back(e.text);
  }
  return out;
}

std::vector<std::string> ScriptedDesktop::Errors() const {
  std::vector<std::string> out;
  for (const Event& e : events) {
    if (e.kind == Kind::Error) out.push_back(e.text);
  }
  return out;
}

int ScriptedDesktop::Count(Kind kind) const {
  return static_cast<int>(std::count_if(events.begin(), events.end(),
                                        [kind](const Event& e) { return e.kind == kind; }));
}

}  // namespace pregao
