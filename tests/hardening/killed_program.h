#pragma once

// Programs in processes of their own, killed with SIGKILL (POSIX only: Windows forks no process),
// each with the state folder of its recovery journal set for it.
#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include "program.h"
#include "support/table_image.h"

namespace pregao {

// The state folder of the programs this test starts, for as long as it lives.
class StateFolder {
 public:
  explicit StateFolder(const std::string& folder) {
    if (const char* old = std::getenv("XDG_STATE_HOME")) old_ = old;
    setenv("XDG_STATE_HOME", folder.c_str(), 1);
  }
  ~StateFolder() {
    if (old_.empty()) {
      unsetenv("XDG_STATE_HOME");
    } else {
      setenv("XDG_STATE_HOME", old_.c_str(), 1);
    }
  }
  StateFolder(const StateFolder&) = delete;
  StateFolder& operator=(const StateFolder&) = delete;

 private:
  std::string old_;
};

// What the tables the recovery journal keeps hold, as one text.
inline std::string ImageOf(Program& p) {
  std::string image;
  for (const Table* t : JournalTables(p.windows)) image += TableImage(*t);
  return image;
}

// A program in a process of its own, killed when the test is done with it at the latest.
class Child {
 public:
  // The child runs body with a function that tells the parent it is ready to be killed and waits
  // for it; the parent goes on once it is ready (or gone).
  template <class Body>
  explicit Child(Body body) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      const auto waitForTheKill = [&] {
        const char byte = '1';
        if (write(ready[1], &byte, 1) != 1) _exit(3);
        for (;;) pause();
      };
      try {
        body(waitForTheKill);
      } catch (...) {
      }
      _exit(2);  // the body is to wait for its kill
    }
    close(ready[1]);
    char byte = 0;
    ready_ = pid_ > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  ~Child() { Kill(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Ready() const { return ready_; }
  // SIGKILL, and whether that is what ended it.
  bool Kill() {
    if (pid_ <= 0) return false;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

// The answer the program's next question gets: "&Sim" ('S') or "&Não".
inline void Answer(Program& p, char answer) {
  p.desk.modalScripts["TFormPergunta"] = [answer](Form& form) {
    auto& q = static_cast<TFormPergunta&>(form);
    form.UserClick(answer == 'S' ? q.BtnSim : q.BtnNao);
  };
}

}  // namespace pregao
#endif
