// The program's own texts of the envelope's documents, the fields they may use and the fixed parts
// every document prints around its text: the one place to correct a word of them. Texts are
// Windows-1252 (escaped bytes such as "\xE7"); "**" marks bold, an empty line ends a paragraph,
// "{NAME}" is a field.
#include "document/declaration_texts.h"

#include <array>

namespace pregao {

namespace {

// The documents in the order they are offered. Each entry holds the key that FindDeclarationModel
// compares exactly, the name shown when fields are missing, the flag OfferedTo tests (true for
// "me_epp" alone) and the text. The texts hold no addressee, company block, date or signature,
// because BuildDeclarationsDocument prints those around them. The first paragraph is wholly bold,
// which is what gets it centred as a heading; one plain word in it would set it at the left.
// Adjacent literals join without a break, so just "\n" starts a new line. Literals split after an
// escape keep a following a-f letter out of it.
constexpr std::array<DeclarationModel, 7> kModels = {{
    {"credenciamento", "Carta de credenciamento", false,
     "**CARTA DE CREDENCIAMENTO**\n"
     "\n"
     "A empresa **{RAZAO_SOCIAL}**, inscrita no {TIPO_DOCUMENTO} sob o n\xBA "
     "{CNPJ}, com sede em {ENDERECO}, por seu representante legal, {SOCIO}, "
     "{CARGO_SOCIO}, portador(a) do CPF n\xBA {CPF_SOCIO}, CREDENCIA o(a) "
     "Sr.(a) **{REPRESENTANTE}**, portador(a) da c\xE9"
     "dula de identidade RG n\xBA "
     "{RG_REPRESENTANTE}, expedida por {ORGAO_RG_REPRESENTANTE}, e do CPF n\xBA "
     "{CPF_REPRESENTANTE}, para represent\xE1-la no Preg\xE3o n\xBA {NUMERO_PREGAO}, "
     "do(a) {MUNICIPIO_PREGAO}, cuja sess\xE3o p\xFA"
     "blica se realiza em "
     "{DATA_PREGAO}.\n"
     "\n"
     "Ao credenciado s\xE3o conferidos poderes para apresentar os envelopes, "
     "formular ofertas e lances verbais de pre\xE7os, negociar pre\xE7os, "
     "manifestar a inten\xE7\xE3o de recorrer, interpor recursos ou deles "
     "desistir, renunciar a prazos, assinar a ata da sess\xE3o e praticar todos "
     "os demais atos necess\xE1rios ao certame em nome da empresa, na forma da "
     "Lei n\xBA 14.133/2021 e do edital."},
    {"habilitacao", "Declara\xE7\xE3o de pleno atendimento aos requisitos de habilita\xE7\xE3o",
     false,
     "**DECLARA\xC7\xC3O DE PLENO ATENDIMENTO AOS REQUISITOS DE HABILITA\xC7\xC3O**\n"
     "\n"
     "A empresa **{RAZAO_SOCIAL}**, inscrita no {TIPO_DOCUMENTO} sob o n\xBA "
     "{CNPJ}, com sede em {ENDERECO}, por seu representante legal, {SOCIO}, "
     "{CARGO_SOCIO}, portador(a) do CPF n\xBA {CPF_SOCIO}, DECLARA, sob as "
     "penas da lei, para participar do Preg\xE3o n\xBA {NUMERO_PREGAO}, do(a) "
     "{MUNICIPIO_PREGAO}, que cumpre plenamente os requisitos de habilita\xE7\xE3o "
     "exigidos no edital, conforme o art. 63, inciso I, da Lei n\xBA "
     "14.133/2021.\n"
     "\n"
     "DECLARA ainda que responde pela veracidade das informa\xE7\xF5"
     "es prestadas e "
     "que comunicar\xE1 qualquer fato posterior que altere esta situa\xE7\xE3o."},
    {"me_epp", "Declara\xE7\xE3o de enquadramento como ME/EPP", true,
     "**DECLARA\xC7\xC3O DE ENQUADRAMENTO COMO MICROEMPRESA OU EMPRESA DE PEQUENO "
     "PORTE**\n"
     "\n"
     "A empresa **{RAZAO_SOCIAL}**, inscrita no {TIPO_DOCUMENTO} sob o n\xBA "
     "{CNPJ}, com sede em {ENDERECO}, por seu representante legal, {SOCIO}, "
     "{CARGO_SOCIO}, portador(a) do CPF n\xBA {CPF_SOCIO}, DECLARA, sob as "
     "penas da lei, para participar do Preg\xE3o n\xBA {NUMERO_PREGAO}, do(a) "
     "{MUNICIPIO_PREGAO}, que se enquadra como microempresa ou empresa de "
     "pequeno porte nos termos do art. 3\xBA da Lei Complementar n\xBA 123/2006, "
     "que n\xE3o incorre em nenhuma das veda\xE7\xF5"
     "es do \xA7 4\xBA daquele artigo e que "
     "deseja usufruir do tratamento favorecido dos seus arts. 42 a 49.\n"
     "\n"
     "DECLARA tamb\xE9m, para os fins do art. 4\xBA, \xA7 2\xBA, da Lei n\xBA 14.133/2021, "
     "que no presente ano-calend\xE1rio n\xE3o celebrou contratos com a "
     "Administra\xE7\xE3o P\xFA"
     "blica cujos valores somados ultrapassem a receita "
     "bruta m\xE1xima admitida para a empresa de pequeno porte."},
    {"menor", "Declara\xE7\xE3o de que n\xE3o emprega menor", false,
     "**DECLARA\xC7\xC3O DE QUE N\xC3O EMPREGA MENOR**\n"
     "\n"
     "A empresa **{RAZAO_SOCIAL}**, inscrita no {TIPO_DOCUMENTO} sob o n\xBA "
     "{CNPJ}, com sede em {ENDERECO}, por seu representante legal, {SOCIO}, "
     "{CARGO_SOCIO}, portador(a) do CPF n\xBA {CPF_SOCIO}, DECLARA, para os "
     "fins do art. 7\xBA, inciso XXXIII, da Constitui\xE7\xE3o Federal e do art. 68, "
     "inciso VI, da Lei n\xBA 14.133/2021, que n\xE3o emprega menor de dezoito "
     "anos em trabalho noturno, perigoso ou insalubre, nem menor de "
     "dezesseis anos em trabalho algum, salvo na condi\xE7\xE3o de aprendiz, a "
     "partir dos quatorze anos."},
    {"fato_impeditivo", "Declara\xE7\xE3o de inexist\xEAncia de fato impeditivo", false,
     "**DECLARA\xC7\xC3O DE INEXIST\xCANCIA DE FATO IMPEDITIVO**\n"
     "\n"
     "A empresa **{RAZAO_SOCIAL}**, inscrita no {TIPO_DOCUMENTO} sob o n\xBA "
     "{CNPJ}, com sede em {ENDERECO}, por seu representante legal, {SOCIO}, "
     "{CARGO_SOCIO}, portador(a) do CPF n\xBA {CPF_SOCIO}, DECLARA, sob as "
     "penas da lei, para participar do Preg\xE3o n\xBA {NUMERO_PREGAO}, do(a) "
     "{MUNICIPIO_PREGAO}, que at\xE9 esta data n\xE3o h\xE1 fato que impe\xE7"
     "a a sua "
     "habilita\xE7\xE3o, que n\xE3o foi declarada inid\xF4nea nem est\xE1 impedida de "
     "licitar ou de contratar com a Administra\xE7\xE3o P\xFA"
     "blica (arts. 14 e 156 da "
     "Lei n\xBA 14.133/2021), e que comunicar\xE1 qualquer fato dessa natureza que "
     "venha a ocorrer."},
    {"reserva_cargos", "Declara\xE7\xE3o de cumprimento da reserva de cargos", false,
     "**DECLARA\xC7\xC3O DE CUMPRIMENTO DA RESERVA DE CARGOS**\n"
     "\n"
     "A empresa **{RAZAO_SOCIAL}**, inscrita no {TIPO_DOCUMENTO} sob o n\xBA "
     "{CNPJ}, com sede em {ENDERECO}, por seu representante legal, {SOCIO}, "
     "{CARGO_SOCIO}, portador(a) do CPF n\xBA {CPF_SOCIO}, DECLARA, sob as "
     "penas da lei, para os fins do art. 63, inciso IV, da Lei n\xBA "
     "14.133/2021, que cumpre a reserva de cargos prevista em lei para "
     "pessoa com defici\xEAncia e para reabilitado da Previd\xEAncia Social, em "
     "especial a do art. 93 da Lei n\xBA 8.213/1991, e as demais normas de "
     "acessibilidade que lhe cabem."},
    {"elaboracao_independente", "Declara\xE7\xE3o de elabora\xE7\xE3o independente de proposta",
     false,
     "**DECLARA\xC7\xC3O DE ELABORA\xC7\xC3O INDEPENDENTE DE PROPOSTA**\n"
     "\n"
     "A empresa **{RAZAO_SOCIAL}**, inscrita no {TIPO_DOCUMENTO} sob o n\xBA "
     "{CNPJ}, com sede em {ENDERECO}, por seu representante legal, {SOCIO}, "
     "{CARGO_SOCIO}, portador(a) do CPF n\xBA {CPF_SOCIO}, DECLARA, sob as "
     "penas da lei, para participar do Preg\xE3o n\xBA {NUMERO_PREGAO}, do(a) "
     "{MUNICIPIO_PREGAO}:\n"
     "\n"
     "a) que a sua proposta foi elaborada de forma independente, e que o seu "
     "conte\xFA"
     "do n\xE3o foi, no todo ou em parte, combinado, discutido ou trocado "
     "com qualquer outro participante, atual ou potencial, deste certame;\n"
     "\n"
     "b) que n\xE3o procurou, por meio algum, influir na decis\xE3o de outro "
     "participante de concorrer ou n\xE3o a este certame;\n"
     "\n"
     "c) que o conte\xFA"
     "do da proposta n\xE3o ser\xE1 levado, no todo ou em parte, ao "
     "conhecimento de qualquer integrante do \xF3rg\xE3o licitante antes da "
     "abertura oficial das propostas;\n"
     "\n"
     "d) que conhece o teor desta declara\xE7\xE3o e tem poderes para firm\xE1-la, "
     "ciente de que a fraude ao car\xE1ter competitivo do certame \xE9 crime (art. "
     "337-F do C\xF3"
     "digo Penal)."},
}};

// The names a text may use, each with the description that explains it to the user. This list
// decides what UnknownField accepts, while FieldValues supplies what FillModel prints, so both
// must hold the same names. A name listed here but absent there would pass the check and then be
// printed literally, braces included; a name present there but not here would be refused although
// it could be filled. Names are compared exactly, so "{cnpj}" and "{ CNPJ }" are both unknown. The
// array's size must follow the number of entries: too small does not compile, too large leaves an
// empty entry at the end.
constexpr std::array<ModelField, 27> kFields = {{
    {"RAZAO_SOCIAL", "raz\xE3o social da empresa"},
    {"NOME_FANTASIA", "nome fantasia"},
    {"TIPO_DOCUMENTO", "CNPJ (empresa) ou CPF (pessoa f\xEDsica)"},
    {"CNPJ", "n\xFAmero do CNPJ (ou do CPF, pessoa f\xEDsica)"},
    {"INSCRICAO_ESTADUAL", "inscri\xE7\xE3o estadual"},
    {"INSCRICAO_MUNICIPAL", "inscri\xE7\xE3o municipal"},
    {"ENDERECO",
     "endere\xE7o completo: logradouro, n\xFAmero, complemento, bairro, cidade/UF, CEP"},
    {"CIDADE", "cidade da empresa"},
    {"UF", "UF da empresa"},
    {"CEP", "CEP da empresa"},
    {"TELEFONE", "telefone"},
    {"EMAIL", "e-mail"},
    {"SOCIO",
     "nome do representante legal (s\xF3"
     "cio ou administrador)"},
    {"CARGO_SOCIO", "cargo do representante legal"},
    {"CPF_SOCIO", "CPF do representante legal"},
    {"RG_SOCIO", "RG do representante legal"},
    {"ORGAO_RG_SOCIO", "\xF3rg\xE3o emissor do RG do representante legal"},
    {"REPRESENTANTE", "nome do representante na sess\xE3o"},
    {"CPF_REPRESENTANTE", "CPF do representante na sess\xE3o"},
    {"RG_REPRESENTANTE", "RG do representante na sess\xE3o"},
    {"ORGAO_RG_REPRESENTANTE", "\xF3rg\xE3o emissor do RG do representante na sess\xE3o"},
    {"NUMERO_PREGAO", "n\xFAmero do preg\xE3o"},
    {"MUNICIPIO_PREGAO", "prefeitura (munic\xEDpio) do preg\xE3o"},
    {"CNPJ_MUNICIPIO", "CNPJ da prefeitura"},
    {"DATA_PREGAO", "data do preg\xE3o"},
    {"LOCAL", "local onde os documentos s\xE3o assinados"},
    {"DATA", "data dos documentos, por extenso"},
}};

}  // namespace

// To whom the papers go, at the top of every document.
const std::string_view kAddressee =
    "\xC0\n"
    "{MUNICIPIO_PREGAO}\n"
    "Preg\xE3o n\xBA {NUMERO_PREGAO} \x96 sess\xE3o em {DATA_PREGAO}";

// The company's data, under the addressee.
const std::string_view kCompanyBlock =
    "**{RAZAO_SOCIAL}**\n"
    "{TIPO_DOCUMENTO}: {CNPJ}\n"
    "Endere\xE7o: {ENDERECO}\n"
    "Telefone: {TELEFONE}    E-mail: {EMAIL}";

// Place and date, above the signature.
const std::string_view kPlaceAndDate = "{LOCAL}, {DATA}.";

// The legal representative under the signature's line.
const std::string_view kSignature =
    "**{SOCIO}**\n"
    "{CARGO_SOCIO}\n"
    "CPF: {CPF_SOCIO}";

// A view of the constant table, with nothing copied. The table lives as long as the program, so
// the pointers FindDeclarationModel takes from it stay valid and may be kept in a
// ChosenDeclaration. The order is that of the table, and adding an entry there is enough for a
// search by key to find it.
std::span<const DeclarationModel> DeclarationModels() {
  return kModels;
}

// A view of the constant table, cheap enough for KnownField to ask for it again at each field it
// checks. The names carry no braces: "{CNPJ}" in a text is looked up as "CNPJ".
std::span<const ModelField> ModelFields() {
  return kFields;
}

}  // namespace pregao
