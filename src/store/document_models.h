#pragma once

// The texts of the envelope's documents that the user edited, kept by the document's key; only an
// edited text is kept, and a document without one prints the program's own.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "store/database.h"

namespace pregao {

// Every text kept, by its document's key (Windows-1252 texts).
std::map<std::string, std::string> ReadDocumentModels(Database& db);
std::optional<std::string> ReadDocumentModel(Database& db, std::string_view key);
// Keeps the text in place of the one kept for the document, in one transaction.
void StoreDocumentModel(Database& db, std::string_view key, std::string_view text);
// Forgets the document's text: it prints the program's own again.
void DeleteDocumentModel(Database& db, std::string_view key);

}  // namespace pregao
