#pragma once

// The priced proposal the supplier signs, laid out on A4 pages from the session's tables.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/page_model.h"
#include "document/paper_texts.h"
#include "regional/regional.h"
#include "tables/table.h"

namespace pregao {

// What a proposal needs that the tables do not hold, as the user typed it (Windows-1252); each
// may be empty.
struct ProposalConditions {
  std::string place;         // "Curitiba/PR"
  std::optional<Date> date;  // none: left to be dated by hand
  std::string validityDays;  // "60"
  std::string deliveryTime;  // "10 dias"
  std::string paymentTerms;  // "30 dias"
  std::string bank, branch, account;
  // "Incluir itens não cotados": the items not quoted go on the paper too; else only those
  // quoted (COTOU).
  bool includeNotQuoted = false;
};

// A return file that goes with the paper: its own name and its SHA-256 digest in hexadecimal.
struct FileDigest {
  std::string name;
  std::string sha256;
};

// The return files as the paper speaks of them.
struct ReturnFilesOnPaper {
  // The three files with their digests, given only when they hold exactly what the paper prints.
  std::vector<FileDigest> digests;
  // This run's export wrote return files that no longer hold what the paper prints (a row changed
  // or still being edited since): the paper says so in one line instead of naming them.
  bool outOfDate = false;
};

// One proposal for each pregão of IBpregao (in the order of the pregão file, each number once)
// that has items to print in IBProposta (those quoted, or all with includeNotQuoted), each
// starting on a page of its own: the pregão, the supplier registered for it, its items in the
// order of the proposal file, the sum of the items quoted rounded to the centavo in figures and in
// words, the conditions, the points to check, place, date and signature, and the return files.
// Every page names its pregão and "Página N de M" of its proposal; the table's heading is repeated
// on each page it runs over, and no row is split. No pages when no pregão has items to print. A
// value that cannot be printed as money or as a number is printed as stored and listed among the
// points to check: the layout fails on no value the tables hold. The tables are read by position:
// their cursors and states stay as they are.
Document BuildProposalDocument(const Table& IBpregao, const Table& IBProposta,
                               const Table& IBFornecedor, const ProposalConditions& conditions,
                               const ReturnFilesOnPaper& returnFiles, const TextMeasure& measure);

// The numbers of the pregões the proposal holds, in its order (see BuildProposalDocument).
std::vector<std::string> ProposalPregoes(const Table& IBpregao, const Table& IBProposta,
                                         bool includeNotQuoted);

}  // namespace pregao
