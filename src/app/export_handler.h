#pragma once

// The main window's export handler and what it works on.
#include <string>
#include <vector>

#include "document/proposal_document.h"
#include "tables/session.h"
#include "toolkit/desktop.h"

namespace pregao {

// What the export works on: the session's three tables, the save dialog and the desktop.
struct ExportContext {
  Session& session;
  FileDialog& SaveDialog1;
  Desktop& desktop;
  std::string title;  // the message boxes' caption
  // When given, each return file read back whole from the device is added, with the SHA-256 of
  // the bytes read back (empty when the desktop has no digest): its path (UTF-8) as the name.
  std::vector<FileDigest>* written = nullptr;
};

// "Copiar os Arquivos Com Pregão para Dispositivo": the three return files, each through the save
// dialog preset with its proposed name (named after the first row of IBpregao, the pregão file's
// last line), then the notice "Pregão Transferido.". A failure ends it where it happens and goes
// on to the caller.
void ExportReturnFiles(ExportContext& ctx);

}  // namespace pregao
