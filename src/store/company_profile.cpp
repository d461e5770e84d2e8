// The company's data in the database: one row of the company and its representatives in order.
#include "store/company_profile.h"

namespace pregao {

// When several are marked, the first in order wins. The pointer leads into representatives, so it
// holds only until that vector changes or the profile goes away.
const SessionRepresentative* CompanyProfile::Usual() const {
  for (const SessionRepresentative& r : representatives) {
    if (r.usual) return &r;
  }
  return representatives.empty() ? nullptr : &representatives.front();
}

std::optional<CompanyProfile> ReadCompanyProfile(Database& db) {
  CompanyProfile p;
  Statement company(db,
                    "SELECT razao_social, nome_fantasia, person_type, document, inscricao_estadual,"
                    " inscricao_municipal, logradouro, numero, complemento, bairro, cidade, uf,"
                    " cep, telefone, email, microempresa, legal_name, legal_role, legal_cpf,"
                    " legal_rg, legal_rg_issuer FROM company WHERE id = 1");
  // No row means that no profile was stored; a failing query throws StoreError from Step instead,
  // so the two cases stay apart.
  if (!company.Step()) return std::nullopt;
  // Columns count from 0 in the order of the SELECT: person_type is 2, the loop from document to
  // email reads 3 to 14, microempresa is 15 and the legal representative 16 to 20. A column added
  // to the query needs its read at the same place here.
  int c = 0;
  for (std::string* text : {&p.razaoSocial, &p.nomeFantasia}) *text = company.Text(c++);
  p.personType = company.Text(c++) == "F" ? 'F' : 'J';
  for (std::string* text :
       {&p.document, &p.inscricaoEstadual, &p.inscricaoMunicipal, &p.logradouro, &p.numero,
        &p.complemento, &p.bairro, &p.cidade, &p.uf, &p.cep, &p.telefone, &p.email}) {
    *text = company.Text(c++);
  }
  p.microempresa = company.Text(c++) == "S";
  for (std::string* text :
       {&p.legalName, &p.legalRole, &p.legalCpf, &p.legalRg, &p.legalRgIssuer}) {
    *text = company.Text(c++);
  }
  // The position is not kept in the profile; the sort alone restores the order that Usual falls
  // back on.
  Statement people(db,
                   "SELECT name, cpf, rg, rg_issuer, usual FROM representative"
                   " WHERE company_id = 1 ORDER BY position");
  while (people.Step()) {
    p.representatives.push_back(SessionRepresentative{
        people.Text(0), people.Text(1), people.Text(2), people.Text(3), people.Integer(4) != 0});
  }
  return p;
}

void StoreCompanyProfile(Database& db, const CompanyProfile& p) {
  // An exception from any statement inside rolls everything back, the DELETE included, so the
  // former profile stays whole.
  db.InTransaction([&db, &p] {
    Statement(db, "DELETE FROM company WHERE id = 1").Run();  // its representatives go with it
    Statement company(db,
                      "INSERT INTO company (id, razao_social, nome_fantasia, person_type,"
                      " document, inscricao_estadual, inscricao_municipal, logradouro, numero,"
                      " complemento, bairro, cidade, uf, cep, telefone, email, microempresa,"
                      " legal_name, legal_role, legal_cpf, legal_rg, legal_rg_issuer)"
                      " VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Parameters count from 1, and the id is written in the SQL, so razao_social is 1,
    // microempresa 16 and legal_rg_issuer 21.
    int c = 1;
    for (const std::string_view text : {std::string_view(p.razaoSocial),
                                        std::string_view(p.nomeFantasia),
                                        std::string_view(p.personType == 'F' ? "F" : "J"),
                                        std::string_view(p.document),
                                        std::string_view(p.inscricaoEstadual),
                                        std::string_view(p.inscricaoMunicipal),
                                        std::string_view(p.logradouro),
                                        std::string_view(p.numero),
                                        std::string_view(p.complemento),
                                        std::string_view(p.bairro),
                                        std::string_view(p.cidade),
                                        std::string_view(p.uf),
                                        std::string_view(p.cep),
                                        std::string_view(p.telefone),
                                        std::string_view(p.email),
                                        std::string_view(p.microempresa ? "S" : "N"),
                                        std::string_view(p.legalName),
                                        std::string_view(p.legalRole),
                                        std::string_view(p.legalCpf),
                                        std::string_view(p.legalRg),
                                        std::string_view(p.legalRgIssuer)}) {
      company.Bind(c++, text);
    }
    // Must run before the representatives are inserted, as their company_id refers to this row.
    company.Run();
    Statement person(db,
                     "INSERT INTO representative (company_id, position, name, cpf, rg, rg_issuer,"
                     " usual) VALUES (1, ?, ?, ?, ?, ?, ?)");
    // Positions are numbered afresh from the vector: three representatives get 0, 1 and 2.
    std::int64_t position = 0;
    for (const SessionRepresentative& r : p.representatives) {
      person.Bind(1, position++).Bind(2, r.name).Bind(3, r.cpf).Bind(4, r.rg).Bind(5, r.rgIssuer);
      person.Bind(6, std::int64_t{r.usual ? 1 : 0});
      person.Run();
      // SQLite refuses new values on a statement that has run until it is reset.
      person.Reset();
    }
  });
}

}  // namespace pregao
