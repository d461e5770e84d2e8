#pragma once

// Writing the three return files from their tables.
#include <cstddef>
#include <functional>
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
// Hears the bytes of a return file as they come back from the device and are found to be the
// bytes meant, in order; called at least once (with no bytes for an empty file) when the file is
// read back, never for a device or a pipe. It may keep the string itself by swapping it for one of
// its own, which the read-back empties and fills with the next bytes.
using CheckedBytes = std::function<void(std::string& bytes)>;

// The same, progress hearing of each chunk written and checked of each chunk read back.
void WriteReturnFile(Table& table, const std::string& fileName, ReturnFormat format,
                     const FileProgress& progress, const CheckedBytes& checked = {});

}  // namespace pregao
