#pragma once

// The exchange files read and written by the handlers with the feedback of long work: the desktop
// hears that a file's work begins, how far it has come, and that it ends (see WorkFeedback).
#include <string>

#include "exchange/line_reader.h"
#include "exchange/return_files.h"
#include "tables/table.h"
#include "toolkit/desktop.h"
#include "toolkit/work_feedback.h"

namespace pregao {

// A published file being read, for as long as this lives (fileName as the dialog holds it).
class ReadingFeedback {
 public:
  ReadingFeedback(Desktop& desktop, const std::string& fileName);
  // The desktop hears of each chunk the reader reads: the bytes read of the file's size.
  void Follow(ExchangeReader& file) const;

 private:
  Desktop& desktop_;
  Working working_;
};

// WriteReturnFile, the file's work told to the desktop: the bytes written, and the share of the
// table's rows written. fileName is the path to create (UTF-8); checked hears the bytes read back.
void WriteReturnFile(Desktop& desktop, Table& table, const std::string& fileName,
                     ReturnFormat format, const CheckedBytes& checked = {});

}  // namespace pregao
