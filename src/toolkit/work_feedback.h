#pragma once

// The feedback of long work on a file: the wait cursor while it runs, and after about a second the
// progress window TFormProgresso with the file and how far it has come; Working, the scope in
// which a handler reads or writes a file.
#include <chrono>
#include <functional>

#include "toolkit/application.h"
#include "toolkit/desktop.h"
#include "toolkit/form_model.h"

namespace pregao {

// The progress window: which file is read or written and how far it has come, in bytes and as a
// bar. Nothing in it takes the focus, no key or click does anything in it, and the user cannot
// close it: it closes itself when the work ends.
class TFormProgresso : public Form {
 public:
  explicit TFormProgresso(Application& app);

  Panel& Fundo;       // raised, under the rest
  Label& Acao;        // "Lendo o arquivo:" or "Gravando o arquivo:"
  Label& Arquivo;     // the file's name
  Panel& Barra;       // the bar's frame
  Panel& Andamento;   // the part of the bar done
  Label& Quantidade;  // "1.048.576 de 4.194.304 bytes (25%)", "1.048.576 bytes gravados (25%)"

  // Shows the work and how far it has come.
  void ShowProgress(const WorkInfo& work, const WorkProgress& progress);
};

// The rules of the feedback, for a desktop that gives it: from the beginning of the work the wait
// cursor; at the first report of progress once the work has run for kDelay, the progress window,
// shown modally while the work goes on; while it shows, its texts brought up to date and the
// windows let to paint at most every kRepaintEvery; at the end, the window closed and the normal
// cursor back. Work that ends within kDelay shows no window. Work begun while work runs counts as
// part of it: only the outermost end ends the feedback.
class WorkFeedback {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds kDelay{1000};
  static constexpr std::chrono::milliseconds kRepaintEvery{100};

  // The clock is the steady clock unless a test gives its own.
  explicit WorkFeedback(Application& app, Clock clock = {});

  void Begin(const WorkInfo& work);
  void Progress(const WorkProgress& progress);
  void End();

  bool Working() const { return depth_ > 0; }
  TFormProgresso& Window() { return window_; }

 private:
  Desktop& GetDesktop() const { return window_.App().GetDesktop(); }

  Clock clock_;
  TFormProgresso window_;
  int depth_ = 0;
  WorkInfo work_;
  WorkProgress progress_;
  std::chrono::steady_clock::time_point begun_;
  std::chrono::steady_clock::time_point shown_;  // the window's last update
};

// The wait cursor for as long as this lives, for work that tells no progress (a document drawn).
class WaitCursor {
 public:
  explicit WaitCursor(Desktop& desktop) : desktop_(desktop) { desktop_.SetWaitCursor(true); }
  ~WaitCursor() { desktop_.SetWaitCursor(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  Desktop& desktop_;
};

// A handler's work on a file for as long as this lives: the desktop hears that it begins and that
// it ends, by an error too; the handler tells it meanwhile how far the work has come.
class Working {
 public:
  Working(Desktop& desktop, const WorkInfo& work);
  ~Working();
  Working(const Working&) = delete;
  Working& operator=(const Working&) = delete;

 private:
  Desktop& desktop_;
};

}  // namespace pregao
