#pragma once

// Desktop, the interface to the platform under the windows, and what its file dialogs hold.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pregao {

class Form;

struct ScreenSize {
  int width = 1024;
  int height = 768;
};

// A file-open or file-save dialog object. It keeps the name last chosen in it and shows it as the
// preset name the next time it opens; its callers use the name it holds when it closes.
struct FileDialog {
  std::string title;       // empty: the platform's own
  std::string filterName;  // "Arquivos de Fornecedores"
  std::string filterMask;  // "*.for"
  std::string defaultExt;  // "*.for"
  std::string fileName;    // Windows-1252 bytes, like every text below the Qt layer
  // After DialogResult::Unspellable: the name chosen, each character that Windows-1252 lacks
  // written "?". For showing only: no file goes by this name.
  std::string unspellableName = {};
};

// How a file dialog closed.
enum class DialogResult {
  Cancelled,  // fileName is what it was
  Chosen,     // fileName is the name chosen
  // A name was chosen that Windows-1252 cannot spell (a folder named in Japanese, say): fileName is
  // what it was, unspellableName shows the choice. Its callers fail as for a name that cannot be
  // used.
  Unspellable,
};

// Long work on a file: a published file read, or a return file written.
struct WorkInfo {
  enum class Kind { Reading, Writing };
  Kind kind = Kind::Reading;
  std::string fileName;  // the file's own name, without its folder (Windows-1252 bytes)
};

// How far long work on a file has come.
struct WorkProgress {
  std::uint64_t bytes = 0;       // read or written so far
  std::uint64_t totalBytes = 0;  // the whole file's size when known (a file read), else 0
  double fraction = 0;           // of the whole work, from 0 to 1
};

// The platform under the windows: boxes, file dialogs, sound, events, the screen, the clipboard,
// windows shown, long work's feedback, user settings. QtDesktop implements it, ScriptedDesktop too.
class Desktop {
 public:
  virtual ~Desktop() = default;

  // The plain message box: the text, one OK button, the caption; modal.
  virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
  // The error box for a run-time error, with the error's text as it stands; modal.
  virtual void ShowError(const std::string& caption, const std::string& text) = 0;
  // The dialogs update dialog.fileName when the user confirms a name the program can spell. The
  // save dialog replaces an existing file without a question.
  virtual DialogResult RunOpenDialog(FileDialog& dialog) = 0;
  virtual DialogResult RunSaveDialog(FileDialog& dialog) = 0;
  // The system's default message sound.
  virtual void Beep() = 0;
  // Lets the user interface handle its pending events once.
  virtual void ProcessEvents() = 0;
  virtual ScreenSize Screen() = 0;
  // The text on the clipboard, as Windows-1252 bytes (empty when it holds none). False when it
  // held characters that Windows-1252 lacks: each is given as "?".
  virtual bool ReadClipboard(std::string& text) {
    text.clear();
    return true;
  }

  // A window became visible or hidden (Form::Show, Hide, Close).
  virtual void FormVisibilityChanged(Form& form) = 0;
  // Runs until the form is no longer visible (modal display).
  virtual void RunModal(Form& form) = 0;
  // The model changed outside an input event the renderer forwarded (a handler is about to wait
  // for the user, say): bring the screen up to date.
  virtual void Refresh() {}

  // --- long work -------------------------------------------------------------------------
  // A handler that reads or writes a file tells when it begins, how far it has come now and
  // then, and when it ends, by an error too (see Working). The desktop shows the user that the
  // program works (see WorkFeedback); by default nothing.
  virtual void BeginWork(const WorkInfo& work) { (void)work; }
  virtual void Progress(const WorkProgress& progress) { (void)progress; }
  virtual void EndWork() {}
  // What that feedback asks of the platform: the wait cursor over every window, or the normal
  // one again; and a window shown modally while the handler goes on (Form::BeginModal), whose
  // display ends with Form::EndModal.
  virtual void SetWaitCursor(bool on) { (void)on; }
  virtual void BeginModalDisplay(Form& form) { (void)form; }
  virtual void EndModalDisplay(Form& form) { (void)form; }

  // --- the user's settings ---------------------------------------------------------------
  // What the user's own settings hold under a key (Windows-1252 texts), kept from run to run;
  // by default nothing is kept.
  virtual std::optional<std::string> ReadSetting(const std::string& key) {
    (void)key;
    return std::nullopt;
  }
  virtual void WriteSetting(const std::string& key, const std::string& value) {
    (void)key, (void)value;
  }
};

}  // namespace pregao
