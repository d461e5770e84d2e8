// The edited texts of the envelope's documents: one row a document.
#include "store/document_models.h"

namespace pregao {

// Reads, replaces and deletes the rows of document_model, found by document_key, with each write
// run inside InTransaction.
std::map<std::string, std::string> ReadDocumentModels(Database& db) {
  std::map<std::string, std::string> models;
  Statement select(db, "SELECT document_key, text FROM document_model");
  while (select.Step()) models.emplace(select.Text(0), select.Text(1));
  return models;
}

std::optional<std::string> ReadDocumentModel(Database& db, std::string_view key) {
  Statement select(db, "SELECT text FROM document_model WHERE document_key = ?");
  select.Bind(1, key);
  // No row gives nullopt, so a text kept empty stays distinct from no text kept.
  if (!select.Step()) return std::nullopt;
  return select.Text(0);
}

void StoreDocumentModel(Database& db, std::string_view key, std::string_view text) {
  db.InTransaction([&db, key, text] {
    // OR REPLACE acts on a uniqueness conflict, so the replacement rests on document_key being
    // unique in the table.
    Statement(db, "INSERT OR REPLACE INTO document_model (document_key, text) VALUES (?, ?)")
        .Bind(1, key)
        .Bind(2, text)
        .Run();
  });
}

void DeleteDocumentModel(Database& db, std::string_view key) {
  db.InTransaction([&db, key] {
    Statement(db, "DELETE FROM document_model WHERE document_key = ?").Bind(1, key).Run();
  });
}

}  // namespace pregao
