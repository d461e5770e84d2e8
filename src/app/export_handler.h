#pragma once

// The main window's export handler and what it works on.
#include <string>
#include <vector>

#include "tables/session.h"
#include "toolkit/desktop.h"

namespace pregao {

// What the export works on: the session's three tables, the save dialog and the desktop.
struct ExportContext {
  Session& session;
  FileDialog& SaveDialog1;
  Desktop& desktop;
  std::string title;  // the message boxes' caption
  // When given, each return file's path (UTF-8) is added once the file is written whole.
  std::vector<std::string>* written = nullptr;
};

// "Copiar os Arquivos Com Pregão para Dispositivo": the three return files, each through the save
// dialog preset with its proposed name (named after the first row of IBpregao, the pregão file's
// last line), then the notice "Pregão Transferido.". A failure ends it where it happens and goes
// on to the caller.
void ExportReturnFiles(ExportContext& ctx);

}  // namespace pregao
