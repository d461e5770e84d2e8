#pragma once

// Writing the three return files from their tables.
#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/file_progress.h"
#include "exchange/line_writer.h"

namespace pregao {

class Table;

// The line formats of the three return files.
enum class ReturnFormat { Pregao, Proposta, Fornecedor };

// Writes a whole table as a return file. The cursor goes to the first row (which settles a
// pending row; a closed table fails here, before any file is made), the file is created (one of
// that name is emptied first), then each row's line and CR LF are written, moving to the next row
// until the end test, and the file is flushed to the device and closed; a plain file is then read
// back from the device and compared with the rows' lines: the cursor ends on the last row. A
// failure closes the file with the lines written before it and goes on to the caller (InOutError
// for the file; a read-back that differs is the device's input/output error).
// What shows the table follows the walk once, at its end, however it ends.
void WriteReturnFile(Table& table, const std::string& fileName, ReturnFormat format,
                     std::size_t chunkSize = ExchangeWriter::kDefaultChunkSize);
// The same, progress hearing of each chunk written.
void WriteReturnFile(Table& table, const std::string& fileName, ReturnFormat format,
                     const FileProgress& progress);

}  // namespace pregao
