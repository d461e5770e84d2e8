/*
 * The fallback for PDF output: PdfOf ignores its document and always throws.
 */
#include "toolkit/desktop.h"

#include "regional/run_time_errors.h"

namespace pregao {

std::string Desktop::PdfOf(const Document& document) {
  (void)document;
  throw Error("PDF documents are not available");
}

}  // namespace pregao
