#pragma once

// The company's data, typed once and kept for every pregão: who the company is, where it is, who
// answers for it and who represents it at the sessions.
#include <optional>
#include <string>
#include <vector>

#include "store/database.h"

namespace pregao {

// One person who represents the company at the sessions.
struct SessionRepresentative {
  std::string name;
  std::string cpf;  // "999.999.999-99"
  std::string rg;
  std::string rgIssuer;  // the body that issued the RG (órgão emissor)
  bool usual = false;    // the one who usually goes

  bool operator==(const SessionRepresentative&) const = default;
};

// Texts are Windows-1252, as the boxes hold them.
struct CompanyProfile {
  std::string razaoSocial;
  std::string nomeFantasia;
  char personType = 'J';  // 'F' (a person: CPF) or 'J' (a company: CNPJ)
  std::string document;   // the CPF "999.999.999-99" or the CNPJ "99.999.999/9999-99"
  std::string inscricaoEstadual;
  std::string inscricaoMunicipal;
  std::string logradouro;
  std::string numero;
  std::string complemento;
  std::string bairro;
  std::string cidade;
  std::string uf;   // one of the 27 units, "SP"
  std::string cep;  // "00000-000"
  std::string telefone;
  std::string email;
  bool microempresa = false;  // microempresa or empresa de pequeno porte
  // The legal representative (sócio or administrador).
  std::string legalName;
  std::string legalRole;  // cargo
  std::string legalCpf;
  std::string legalRg;
  std::string legalRgIssuer;
  // At least one, in order; one of them marked usual.
  std::vector<SessionRepresentative> representatives;

  bool operator==(const CompanyProfile&) const = default;
  // The usual representative; the first when none is marked; nullptr when there is none.
  const SessionRepresentative* Usual() const;
};

// The profile kept, when one was stored.
std::optional<CompanyProfile> ReadCompanyProfile(Database& db);
// Stores the profile in place of the one kept, with its representatives, in one transaction.
void StoreCompanyProfile(Database& db, const CompanyProfile& profile);

}  // namespace pregao
