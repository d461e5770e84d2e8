#pragma once

// Writing the three return files from their tables, and the check that a return file's name stays
// in its folder.
#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/line_writer.h"

namespace pregao {

class Table;

// The line formats of the three return files.
enum class ReturnFormat { Pregao, Proposta, Fornecedor };

// Writes a whole table as a return file. The cursor goes to the first row (which settles a
// pending row; a closed table fails here, before any file is made), the file is created (one of
// that name is emptied first), then each row's line and CR LF are written, moving to the next row
// until the end test, and the file is closed: the cursor ends on the last row. A failure closes
// the file with the lines written before it and goes on to the caller (InOutError for the file).
void WriteReturnFile(Table& table, const std::string& fileName, ReturnFormat format,
                     std::size_t chunkSize = ExchangeWriter::kDefaultChunkSize);

// Whether a name, written as it stands, names a file in the folder it is written to: it holds no
// "/", no "\" and no control byte (byte 0 included).
bool IsPlainFileName(std::string_view name);

}  // namespace pregao
