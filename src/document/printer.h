#pragma once

// DocumentPrinter: what prints a document, the seam between the pages laid out here and the
// drawing of them (QtDesktop's, in the typefaces compiled into the program).
#include <string>

#include "document/page_model.h"

namespace pregao {

class DocumentPrinter {
 public:
  virtual ~DocumentPrinter() = default;
  // The typeface a document is drawn with, measured; by default a plain measure.
  virtual const TextMeasure& DocumentMeasure() { return plainMeasure_; }
  // The document as the bytes of a PDF file, A4, its fonts embedded and its text selectable. By
  // default none can be made: throws Error.
  virtual std::string PdfOf(const Document& document);

 private:
  PlainMeasure plainMeasure_;
};

}  // namespace pregao
