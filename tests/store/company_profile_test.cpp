// The company's data stored and read back whole, its texts kept as UTF-8.
#include "store/company_profile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/temp_dir.h"

namespace pregao {
namespace {

// Stores a filled-in profile in a database of its own and compares what is read back, first
// through the same connection and then after the file is closed and reopened. The comparison is of
// whole profiles, so a field lost on either way shows. A last test goes round the program's own
// reading and asks SQLite for the bytes on disk.
CompanyProfile Sample() {
  CompanyProfile p;
  p.razaoSocial = "CONSTRU\xC7\xC3O S\xC3O JO\xC3O LTDA";
  p.nomeFantasia = "S\xE3o Jo\xE3o";
  p.personType = 'J';
  p.document = "11.222.333/0001-81";
  p.inscricaoEstadual = "110.042.490.114";
  p.inscricaoMunicipal = "1234567";
  // The c is written \x63 because a hex escape takes in every hex digit after it: \xE1c would be
  // one number, too large for a char.
  p.logradouro = "Rua das Ac\xE1\x63ias";
  p.numero = "1200";
  p.complemento = "Sala 3";
  p.bairro = "Centro";
  p.cidade = "S\xE3o Paulo";
  p.uf = "SP";
  p.cep = "01001-000";
  p.telefone = "(11) 3333-4444";
  p.email = "contato@exemplo.com.br";
  p.microempresa = true;
  p.legalName = "JOS\xC9 DA SILVA";
  p.legalRole = "S\xF3\x63io-administrador";
  p.legalCpf = "111.444.777-35";
  p.legalRg = "12.345.678-9";
  p.legalRgIssuer = "SSP/SP";
  p.representatives = {{"MARIA SOUZA", "529.982.247-25", "98.765.432-1", "SSP/SP", false},
                       {"JO\xC3O PEREIRA", "111.444.777-35", "11.111.111-1", "DETRAN", true}};
  return p;
}

TEST(CompanyProfile, StoredAndReadBackWhole) {
  TempDir dir;
  StoreOpening opening = Database::Open(dir.File("pregao"));
  ASSERT_NE(opening.database, nullptr);
  Database& db = *opening.database;
  EXPECT_FALSE(ReadCompanyProfile(db).has_value());

  const CompanyProfile first = Sample();
  StoreCompanyProfile(db, first);
  // An empty optional never equals a profile, so this also checks that one was found.
  EXPECT_EQ(ReadCompanyProfile(db), first);
  EXPECT_EQ(ReadCompanyProfile(db)->Usual()->name, "JO\xC3O PEREIRA");

  // Stored again, it takes the place of the one kept, representatives and all.
  CompanyProfile second = first;
  second.personType = 'F';
  second.document = "529.982.247-25";
  second.microempresa = false;
  // Drops the representative marked usual and leaves MARIA, who is not marked.
  second.representatives.resize(1);
  StoreCompanyProfile(db, second);
  // Closed first, so that what is read next comes from the file.
  opening.database.reset();
  StoreOpening again = Database::Open(dir.File("pregao"));
  ASSERT_NE(again.database, nullptr);
  EXPECT_EQ(ReadCompanyProfile(*again.database), second);
  // None marked usual: the first is.
  EXPECT_EQ(ReadCompanyProfile(*again.database)->Usual()->name, "MARIA SOUZA");
}

TEST(CompanyProfile, TextsAreKeptAsUtf8) {
  TempDir dir;
  {
    StoreOpening opening = Database::Open(dir.File("pregao"));
    ASSERT_NE(opening.database, nullptr);
    StoreCompanyProfile(*opening.database, Sample());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("pregao/pregao.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT cidade FROM company", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // In the program ã is the single byte E3; in the file it must be the pair C3 A3.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
            "S\xC3\xA3o Paulo");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

}  // namespace
}  // namespace pregao
