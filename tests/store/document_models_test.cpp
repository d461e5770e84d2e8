// The edited texts of the envelope's documents kept, replaced and forgotten, across runs.
#include "store/document_models.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace pregao {
namespace {

// Two openings of one store file stand for two runs: the first writes the texts, the second must
// find them on disk before it deletes one.
TEST(DocumentModels, KeptReplacedAndForgotten) {
  TempDir dir;
  // \xE3 is a lone byte above ASCII, so the later comparisons also need accents, line breaks and
  // braces back byte for byte.
  const std::string text = "**CARTA**\n\nA empresa {RAZAO_SOCIAL} credencia o Sr. Jo\xE3o.";
  {
    // Scoped to this block, so the first database is destroyed before the file is opened again.
    StoreOpening opening = Database::Open(dir.File("pregao"));
    ASSERT_NE(opening.database, nullptr);
    Database& db = *opening.database;
    EXPECT_TRUE(ReadDocumentModels(db).empty());
    EXPECT_EQ(ReadDocumentModel(db, "credenciamento"), std::nullopt);
    StoreDocumentModel(db, "credenciamento", "primeiro");
    StoreDocumentModel(db, "credenciamento", text);  // in place of the first
    StoreDocumentModel(db, "menor", "outro");
  }
  StoreOpening again = Database::Open(dir.File("pregao"));
  ASSERT_NE(again.database, nullptr);
  Database& db = *again.database;
  EXPECT_EQ(ReadDocumentModel(db, "credenciamento"), text);
  const std::map<std::string, std::string> all = ReadDocumentModels(db);
  EXPECT_EQ(all,
            (std::map<std::string, std::string>{{"credenciamento", text}, {"menor", "outro"}}));
  DeleteDocumentModel(db, "credenciamento");
  EXPECT_EQ(ReadDocumentModel(db, "credenciamento"), std::nullopt);
  EXPECT_EQ(ReadDocumentModel(db, "menor"), std::string("outro"));
  // An exception thrown here would fail the test.
  DeleteDocumentModel(db, "credenciamento");  // none kept: nothing to forget
}

}  // namespace
}  // namespace pregao
