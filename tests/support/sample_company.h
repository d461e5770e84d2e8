// A company with every value of Minha Empresa kept, for the tests of what is filled from it.
#pragma once

#include "store/company_profile.h"

namespace pregao {

// PAPELARIA CENTRAL LTDA of Curitiba, a microempresa; its legal representative MARIA SOUZA, its
// representative at the sessions JOSE DA SILVA.
inline CompanyProfile SampleCompany() {
  CompanyProfile c;
  c.razaoSocial = "PAPELARIA CENTRAL LTDA";
  c.nomeFantasia = "PAPELARIA CENTRAL";
  c.personType = 'J';
  c.document = "11.222.333/0001-81";
  c.inscricaoEstadual = "123.456.789";
  c.inscricaoMunicipal = "98765";
  c.logradouro = "Rua das Flores";
  c.numero = "100";
  c.complemento = "Sala 2";
  c.bairro = "Centro";
  c.cidade = "Curitiba";
  c.uf = "PR";
  c.cep = "80000-000";
  c.telefone = "(41) 3333-4444";
  c.email = "contato@papelaria.com.br";
  c.microempresa = true;
  c.legalName = "MARIA SOUZA";
  c.legalRole = "S\xF3\x63ia-administradora";
  c.legalCpf = "529.982.247-25";
  c.legalRg = "1234567";
  c.legalRgIssuer = "SSP/PR";
  c.representatives = {{"JOSE DA SILVA", "111.444.777-35", "12345678", "SSP/PR", true}};
  return c;
}

}  // namespace pregao
