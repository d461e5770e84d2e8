#pragma once

// The main window's export handler and what it works on.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "document/proposal_document.h"
#include "regional/regional.h"
#include "store/price_history.h"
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
  // When given, told once the three files are on the device, right before the notice.
  std::function<void()> beforeNotice;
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

// An export's rows written to the price history on a thread of their own, through a connection of
// their own, while the notice is shown: the notice does not wait for them, and the export is done
// whatever becomes of them. One write at a time.
class HistoryRecording {
 public:
  HistoryRecording() = default;
  // A write under way is waited for: the program's end does not cut it.
  ~HistoryRecording();
  HistoryRecording(const HistoryRecording&) = delete;
  HistoryRecording& operator=(const HistoryRecording&) = delete;

  // Right before the notice: the export's rows (ExportedBids, recorded today) on their way to the
  // database; without a database, nothing. Throws nothing: a failure is kept for Finish.
  void Start(Database* database, Session& session);
  // The same for rows given: written in one transaction on the writer's thread.
  void Write(Database& database, std::vector<PastBid> rows);
  // Right after the notice: waits for the write under way and answers its failure (the text of
  // the message that tells it, Windows-1252), empty when there is none; each failure is answered
  // once.
  std::string Finish();

 private:
  std::thread writer_;
  std::string failure_;  // written by the writer, read once it is joined
};

}  // namespace pregao
