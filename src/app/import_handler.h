#pragma once

// The main window's import handler and what it works on.
#include <functional>
#include <string>

#include "tables/session.h"
#include "toolkit/desktop.h"

namespace pregao {

// What the import works on: the session's three tables, the open dialog, the path box and the
// focus.
struct ImportContext {
  Session& session;
  FileDialog& OpenDialog1;
  Desktop& desktop;
  std::string title;                                 // the message boxes' caption
  std::function<void(const std::string&)> showPath;  // ArquivoEdit
  std::function<void()> focusSearch;                 // BuscarPregaoBtn
  // The tables hold what the import read: told once the files are read, or when a failure ends
  // the import, before the focus moves or the error is shown. May be empty.
  std::function<void()> finished;
};

// "Importar": empties the three tables, then reads the pregão file and the proposal file, each
// through the open dialog, with their notices. A failure ends it where it happens (the file is
// closed, the failing line leaves no row) and goes on to the caller. The error's text gains a
// second line that says where: the file's name without its folder and, when a line failed, its
// number ("'2.5' is not a valid floating point value", then "proposta.for, linha 3").
void ImportPublishedFiles(ImportContext& ctx);

}  // namespace pregao
