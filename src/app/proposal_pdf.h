#pragma once

// The proposal in PDF: the main window's handler and what it works on.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/printer.h"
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
  // The files when all three were written and the paper prints exactly what they hold: no stored
  // row changed since, and no table has a row being edited or inserted (the paper would print
  // the row as it is being edited, the files hold it as it was stored). Else no digests, and out
  // of date when this run's export wrote files.
  ReturnFilesOnPaper Current(const Session& session) const;
};

// What the proposal's handler works on.
struct ProposalPdfContext {
  Session& session;
  FileDialog& dialog;
  Desktop& desktop;
  DocumentPrinter& printer;
  std::string title;  // the message boxes' caption
  // Asks for the conditions (the window "Dados da Proposta"); false when the user gave up.
  std::function<bool(ProposalConditions&)> askConditions;
  ReturnFilesOnPaper returnFiles;
};

// "Proposta em PDF": the conditions asked for, the document laid out from the tables, the save
// dialog preset with "Proposta_<number>_<company>.pdf" (named after the pregão the document
// holds; with several, after the current row of IBpregao when it is one of them, as the return
// files are named after it, else after the first), and the PDF written. Giving up in the window
// or the dialog writes nothing. A closed table fails with its closed-table error; tables without
// a pregão that has items give the notice "Nenhum item na proposta."; items of which none is
// quoted, the option to include them off, give kNoQuotedItem and no file.
void MakeProposalPdf(ProposalPdfContext& ctx);

// The save dialog of a paper in PDF, titled title: "Documentos PDF", *.pdf.
FileDialog PdfSaveDialog(std::string title);
// The save dialog preset with the name proposed, then the document written as a PDF where the
// user chose; false when the user gave up in the dialog. A name that would leave the folder, or one
// the dialog could not spell, fails with InOutError EINVAL.
bool SaveDocumentPdf(Desktop& desktop, FileDialog& dialog, DocumentPrinter& printer,
                     const Document& document, const std::string& proposed);

inline constexpr const char* kNoQuotedItem =
    "Nenhum item cotado: marque \"Incluir itens n\xE3o cotados\" para imprimir os itens.";

}  // namespace pregao
