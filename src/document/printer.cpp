/*
 * Supplies the default PDF output, which fails with Error unless overridden.
 */
#include "document/printer.h"

#include "regional/run_time_errors.h"

namespace pregao {

std::string DocumentPrinter::PdfOf(const Document& document) {
  (void)document;
  throw Error("PDF documents are not available");
}

}  // namespace pregao
