#pragma once

// The proposal in PDF: the main window's handler and what it works on.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/proposal_document.h"
#include "tables/session.h"
#include "toolkit/desktop.h"

namespace pregao {

// The return files an export of this run wrote whole, with their digests, and the state of the
// tables they were written from.
struct WrittenReturnFiles {
  std::vector<FileDigest> files;  // the file's own name, as the paper names it
  std::uint64_t tablesStamp = 0;

  // The files an export read back whole, with their digests (names as paths in UTF-8), and the
  // tables as they are now.
  void Record(Session& session, const std::vector<FileDigest>& written);
  // The files when all three were written and the tables have not changed since; else none.
  std::vector<FileDigest> Current(Session& session) const;
};

// What the proposal's handler works on.
struct ProposalPdfContext {
  Session& session;
  FileDialog& dialog;
  Desktop& desktop;
  std::string title;  // the message boxes' caption
  // Asks for the conditions (the window "Dados da Proposta"); false when the user gave up.
  std::function<bool(ProposalConditions&)> askConditions;
  std::vector<FileDigest> returnFiles;
};

// "Proposta em PDF": the conditions asked for, the document laid out from the tables, the save
// dialog preset with "Proposta_<number>_<company>.pdf" (named after the first row of IBpregao, as
// the return files are), and the PDF written. Giving up in the window or the dialog writes
// nothing. A closed table fails with its closed-table error; tables without a pregão that has
// items give the notice "Nenhum item na proposta.".
void MakeProposalPdf(ProposalPdfContext& ctx);

}  // namespace pregao
