#pragma once

// The main window's export handler and what it works on.
#include <string>
#include <vector>

#include "document/proposal_document.h"
#include "regional/regional.h"
#include "store/price_history.h"
#include "tables/session.h"
#include "toolkit/application.h"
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

// The rows of the proposal that the price history keeps from an export, recorded on the given day,
// in the order of the proposal file: every row with a status, a unit price or a total, with the
// number, municipality and date of its pregão from the first row of IBpregao with that number (a
// row of a pregão that IBpregao does not hold is left out). Texts without the blanks around them;
// a status as the proposal window writes it when it names one.
std::vector<PastBid> ExportedBids(Session& session, Date recordedOn);

// After an export's notice: its rows recorded in the price history of the database (none: nothing
// is recorded and nothing is said). A failure is told in one message box and ends there: the
// export is done.
void RecordExport(Application& app, Database* database, Session& session);

}  // namespace pregao
