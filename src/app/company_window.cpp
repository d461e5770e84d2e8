// The window "Minha Empresa": its controls as declared, the checks of its numbers, and the data
// kept in the database.
#include "app/company_window.h"

#include <algorithm>
#include <cctype>

#include "app/program_dialog.h"
#include "common/document_number.h"
#include "common/trim.h"

namespace pregao {

namespace {

const Font kHeadingFont{"MS Sans Serif", 11, true, colors::Navy};

constexpr int kRowTop = 12;
constexpr int kRowStep = 27;
constexpr int kBoxHeight = 21;
// Rows count from 1: Row(1) is 12, Row(2) is 39, Row(19) is 498.
constexpr int Row(int n) {
  return kRowTop + (n - 1) * kRowStep;
}

std::string Trimmed(const std::string& text) {
  return std::string(BlankTrimmed(text));
}

// The digits of a number as typed with its punctuation ("." "-" "/" and blanks); nullopt when
// anything else is in it.
std::optional<std::string> Digits(const std::string& text) {
  // Text without a digit, such as "" or " . - ", gives an empty string and not nullopt; callers
  // use the difference to tell a blank number from a wrong one.
  std::string digits;
  for (const char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
    } else if (c != '.' && c != '-' && c != '/' && c != ' ') {
      return std::nullopt;
    }
  }
  return digits;
}

// Digits laid into a mask whose "9"s stand for them ("999.999.999-99").
std::string Masked(const std::string& digits, std::string_view mask) {
  // The mask must not have more "9"s than there are digits, as next is not checked against the
  // size. "12345678" in kCepMask gives "12345-678".
  std::string text;
  std::size_t next = 0;
  for (const char m : mask) text += m == '9' ? digits[next++] : m;
  return text;
}

constexpr std::string_view kCpfMask = "999.999.999-99";
constexpr std::string_view kCnpjMask = "99.999.999/9999-99";
constexpr std::string_view kCepMask = "99999-999";

// A CPF or CNPJ as the program writes it, masked; nullopt when it is not a valid one.
std::optional<std::string> CheckedNumber(const std::string& text, bool cnpj) {
  const std::optional<std::string> digits = Digits(text);
  // The count is checked before Masked runs, which would otherwise read past the digits. The
  // validity check gets the masked form, whatever punctuation was typed.
  const std::size_t size = cnpj ? 14 : 11;
  if (!digits || digits->size() != size) return std::nullopt;
  const std::string masked = Masked(*digits, cnpj ? kCnpjMask : kCpfMask);
  if (!(cnpj ? IsValidCnpj(masked) : IsValidCpf(masked))) return std::nullopt;
  return masked;
}

// A CPF or CNPJ as a registration box holds it: blank when no digit was typed.
std::string NumberOf(const std::string& text) {
  const std::optional<std::string> digits = Digits(text);
  // Punctuation alone, as an unfilled mask leaves it, counts as blank. Text with a letter, such as
  // "12a", has no digits result and is given back trimmed, so that the later check refuses it
  // instead of taking it as blank.
  if (digits && digits->empty()) return {};
  return Trimmed(text);
}

constexpr const char* kCpfRefused = "Este N\xFAmero de CPF n\xE3o \xE9 V\xE1lido.";
constexpr const char* kCnpjRefused = "Este N\xFAmero de CNPJ n\xE3o \xE9 V\xE1lido.";

}  // namespace

// The one list behind both the items of CbUf and the check in OkBtnClick, so that what the box
// offers and what is accepted cannot differ.
const std::array<const char*, 27>& FederationUnits() {
  static const std::array<const char*, 27> units = {
      "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
      "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
  return units;
}

TFormMinhaEmpresa::TFormMinhaEmpresa(Application& app)
    : Form(app, "TFormMinhaEmpresa"),
      LabelRazao(Add<Label>("LabelRazao")),
      EdRazao(Add<EditBox>("EdRazao")),
      LabelFantasia(Add<Label>("LabelFantasia")),
      EdFantasia(Add<EditBox>("EdFantasia")),
      LabelPessoa(Add<Label>("LabelPessoa")),
      CbPessoa(Add<ComboBox>("CbPessoa")),
      LabelDocumento(Add<Label>("LabelDocumento")),
      EdDocumento(Add<EditBox>("EdDocumento")),
      LabelInscEstadual(Add<Label>("LabelInscEstadual")),
      EdInscEstadual(Add<EditBox>("EdInscEstadual")),
      LabelInscMunicipal(Add<Label>("LabelInscMunicipal")),
      EdInscMunicipal(Add<EditBox>("EdInscMunicipal")),
      LabelLogradouro(Add<Label>("LabelLogradouro")),
      EdLogradouro(Add<EditBox>("EdLogradouro")),
      LabelNumero(Add<Label>("LabelNumero")),
      EdNumero(Add<EditBox>("EdNumero")),
      LabelComplemento(Add<Label>("LabelComplemento")),
      EdComplemento(Add<EditBox>("EdComplemento")),
      LabelBairro(Add<Label>("LabelBairro")),
      EdBairro(Add<EditBox>("EdBairro")),
      LabelCidade(Add<Label>("LabelCidade")),
      EdCidade(Add<EditBox>("EdCidade")),
      LabelUf(Add<Label>("LabelUf")),
      CbUf(Add<ComboBox>("CbUf")),
      LabelCep(Add<Label>("LabelCep")),
      EdCep(Add<EditBox>("EdCep")),
      LabelTelefone(Add<Label>("LabelTelefone")),
      EdTelefone(Add<EditBox>("EdTelefone")),
      LabelEmail(Add<Label>("LabelEmail")),
      EdEmail(Add<EditBox>("EdEmail")),
      LabelMicro(Add<Label>("LabelMicro")),
      CbMicro(Add<ComboBox>("CbMicro")),
      LabelLegal(Add<Label>("LabelLegal")),
      LabelSocio(Add<Label>("LabelSocio")),
      EdSocio(Add<EditBox>("EdSocio")),
      LabelCargo(Add<Label>("LabelCargo")),
      EdCargo(Add<EditBox>("EdCargo")),
      LabelSocioCpf(Add<Label>("LabelSocioCpf")),
      EdSocioCpf(Add<EditBox>("EdSocioCpf")),
      LabelSocioRg(Add<Label>("LabelSocioRg")),
      EdSocioRg(Add<EditBox>("EdSocioRg")),
      LabelSocioOrgao(Add<Label>("LabelSocioOrgao")),
      EdSocioOrgao(Add<EditBox>("EdSocioOrgao")),
      LabelSessoes(Add<Label>("LabelSessoes")),
      LabelRepNome(Add<Label>("LabelRepNome")),
      LabelRepCpf(Add<Label>("LabelRepCpf")),
      LabelRepRg(Add<Label>("LabelRepRg")),
      LabelRepOrgao(Add<Label>("LabelRepOrgao")),
      Representantes{},
      LabelHabitual(Add<Label>("LabelHabitual")),
      CbHabitual(Add<ComboBox>("CbHabitual")),
      OkBtn(Add<Button>("OkBtn")),
      FechaBtn(Add<Button>("FechaBtn")),
      FornecedorBtn(Add<Button>("FornecedorBtn")) {
  DeclareProgramDialog(*this, "Minha Empresa", 652);

  // Shared by place, the representatives' loop and the buttons' loop: the order in which these run
  // is the tab order, so a box placed elsewhere in the constructor also moves in the tab order.
  int order = 0;
  // A label naming its box, and the box in tab order.
  const auto place = [&order](Label& label, const char* text, int labelLeft, EditBox& box,
                              int boxLeft, int row, int width, int maxLength) {
    label.caption = text;
    label.focusControl = &box;
    label.SetBounds(labelLeft, Row(row) + 4, 0, 0);
    box.SetBounds(boxLeft, Row(row), width, kBoxHeight);
    box.maxLength = maxLength;
    box.tabOrder = order++;
  };
  // Two columns of labels and boxes, and the right edge they share. Boxes that reach the edge take
  // their width from it: kRight - kBox1 is 510.
  constexpr int kLabel1 = 10, kBox1 = 132, kLabel2 = 336, kBox2 = 446, kRight = 642;
  place(LabelRazao, "Raz\xE3o Social:", kLabel1, EdRazao, kBox1, 1, kRight - kBox1, 100);
  EdRazao.upperCase = true;
  place(LabelFantasia, "Nome Fantasia:", kLabel1, EdFantasia, kBox1, 2, kRight - kBox1, 100);
  place(LabelPessoa, "Tipo de Pessoa:", kLabel1, CbPessoa, kBox1, 3, 45, 1);
  CbPessoa.items = {"F", "J"};
  CbPessoa.upperCase = true;
  // 18 characters hold a masked CNPJ, the longer of the two numbers. In the same way the CPF boxes
  // take 14 and the CEP box 9, so the masked text that OkBtnClick writes back fits them.
  place(LabelDocumento, "CPF / CNPJ:", kLabel2, EdDocumento, kBox2, 3, 150, 18);
  place(LabelInscEstadual, "Inscri\xE7\xE3o Estadual:", kLabel1, EdInscEstadual, kBox1, 4, 180, 20);
  place(LabelInscMunicipal, "Inscri\xE7\xE3o Municipal:", kLabel2, EdInscMunicipal, kBox2, 4, 150,
        20);
  place(LabelLogradouro, "Logradouro:", kLabel1, EdLogradouro, kBox1, 5, 300, 100);
  place(LabelNumero, "N\xFAmero:", 446, EdNumero, 502, 5, kRight - 502, 10);
  place(LabelComplemento, "Complemento:", kLabel1, EdComplemento, kBox1, 6, 180, 40);
  place(LabelBairro, "Bairro:", kLabel2, EdBairro, kBox2, 6, kRight - kBox2, 50);
  place(LabelCidade, "Cidade:", kLabel1, EdCidade, kBox1, 7, 180, 50);
  place(LabelUf, "UF:", kLabel2, CbUf, kBox2, 7, 50, 2);
  CbUf.items.assign(FederationUnits().begin(), FederationUnits().end());
  CbUf.upperCase = true;
  place(LabelCep, "CEP:", 512, EdCep, 547, 7, kRight - 547, 9);
  place(LabelTelefone, "Telefone:", kLabel1, EdTelefone, kBox1, 8, 180, 30);
  place(LabelEmail, "E-mail:", kLabel2, EdEmail, kBox2, 8, kRight - kBox2, 80);
  place(LabelMicro, "Microempresa/EPP:", kLabel1, CbMicro, kBox1, 9, 45, 1);
  CbMicro.items = {"S", "N"};
  CbMicro.upperCase = true;

  // The "c" after \xF3 is written as \x63 because a hexadecimal escape takes in every hexadecimal
  // digit that follows it; a plain "c" would become part of the same escape.
  LabelLegal.caption = "Representante legal (s\xF3\x63io ou administrador)";
  LabelLegal.parentFont = false;
  LabelLegal.font = kHeadingFont;
  LabelLegal.SetBounds(kLabel1, Row(10) + 6, 0, 0);
  place(LabelSocio, "Nome:", kLabel1, EdSocio, kBox1, 11, 300, 60);
  EdSocio.upperCase = true;
  place(LabelCargo, "Cargo:", 446, EdCargo, 492, 11, kRight - 492, 30);
  place(LabelSocioCpf, "CPF:", kLabel1, EdSocioCpf, kBox1, 12, 110, 14);
  place(LabelSocioRg, "RG:", 256, EdSocioRg, 282, 12, 110, 20);
  place(LabelSocioOrgao, "\xD3rg\xE3o Emissor:", 404, EdSocioOrgao, 492, 12, kRight - 492, 20);
  EdSocioRg.upperCase = true;
  EdSocioOrgao.upperCase = true;

  // \x65 is the "e", escaped for the same reason as the "c" in the heading above.
  LabelSessoes.caption = "Representantes nas sess\xF5\x65s";
  LabelSessoes.parentFont = false;
  LabelSessoes.font = kHeadingFont;
  LabelSessoes.SetBounds(kLabel1, Row(13) + 6, 0, 0);
  // Left edges of the four columns, used by the headings and by the boxes below them, so that both
  // stay aligned.
  constexpr int kName = 132, kCpf = 384, kRg = 486, kIssuer = 576;
  const struct {
    Label& label;
    const char* caption;
    int left;
  } columns[] = {{LabelRepNome, "Nome", kName},
                 {LabelRepCpf, "CPF", kCpf},
                 {LabelRepRg, "RG", kRg},
                 {LabelRepOrgao, "\xD3rg\xE3o Emissor", kIssuer}};
  for (const auto& c : columns) {
    c.label.caption = c.caption;
    c.label.SetBounds(c.left, Row(14) + 6, 0, 0);
  }
  // These boxes are not in the initializer list: they are added here, with the row's number in
  // their names, and the row keeps pointers to them. Code that reads Representantes must run after
  // this loop.
  for (int i = 0; i < kRepresentatives; ++i) {
    const std::string n = std::to_string(i + 1);
    RepresentativeRow& r = Representantes[static_cast<std::size_t>(i)];
    r.name = &Add<EditBox>("EdRepNome" + n);
    r.cpf = &Add<EditBox>("EdRepCpf" + n);
    r.rg = &Add<EditBox>("EdRepRg" + n);
    r.issuer = &Add<EditBox>("EdRepOrgao" + n);
    // Raised by 4 to sit closer to the headings: the first row is at Row(15) - 4 = 386, and the
    // headings start at Row(14) + 6 = 369.
    const int rowTop = Row(15 + i) - 4;
    const struct {
      EditBox* box;
      int left;
      int width;
      int maxLength;
      // The column's name, spoken for the box through accessibleName below.
      const char* what;
    } boxes[] = {{r.name, kName, kCpf - kName - 6, 60, "Nome"},
                 {r.cpf, kCpf, kRg - kCpf - 6, 14, "CPF"},
                 {r.rg, kRg, kIssuer - kRg - 6, 20, "RG"},
                 {r.issuer, kIssuer, kRight - kIssuer, 20, "\xD3rg\xE3o Emissor"}};
    for (const auto& b : boxes) {
      b.box->SetBounds(b.left, rowTop, b.width, kBoxHeight);
      b.box->maxLength = b.maxLength;
      b.box->tabOrder = order++;
      // A column heading is not tied to a box through focusControl as the other labels are, so
      // each box carries a name of its own, such as "CPF do representante 2".
      b.box->accessibleName = std::string(b.what) + " do representante " + n;
    }
    r.name->upperCase = true;
    r.rg->upperCase = true;
    r.issuer->upperCase = true;
  }
  // Row 18, the caption and the items are written for three representatives in rows 15 to 17. A
  // change of kRepresentatives has to be followed here and in the rows below.
  place(LabelHabitual, "Habitual (1 a 3):", kLabel1, CbHabitual, kBox1, 18, 45, 1);
  CbHabitual.items = {"1", "2", "3"};

  const int buttons = Row(19) + 6;
  OkBtn.SetBounds(kBox1, buttons, 90, 27);
  OkBtn.caption = "&OK";
  OkBtn.hint = "Guarda os dados da empresa";
  FechaBtn.SetBounds(kBox1 + 98, buttons, 90, 27);
  FechaBtn.caption = "&Fechar";
  FechaBtn.hint = "Fecha a janela sem guardar";
  FornecedorBtn.SetBounds(kBox1 + 196, buttons, 180, 27);
  FornecedorBtn.caption = "&Preencher do Fornecedor";
  FornecedorBtn.hint = "Preenche com o fornecedor cadastrado para o preg\xE3o";
  for (Button* b : {&OkBtn, &FechaBtn, &FornecedorBtn}) {
    b->showHint = true;
    b->cursor = Cursor::Hand;
    b->tabOrder = order++;
  }
  // The buttons' top, their height of 27 and a margin of 12, the same as above the first row: 504
  // + 27 + 12 = 543.
  clientHeight = buttons + 27 + 12;

  OnShow = [this] { EdRazao.SetFocus(); };
  OnKeyPress = [this](char& key) { FormKeyPress(key); };
  OkBtn.OnClick = [this] { OkBtnClick(); };
  FechaBtn.OnClick = [this] { FechaBtnClick(); };
  FornecedorBtn.OnClick = [this] { FornecedorBtnClick(); };
}

void TFormMinhaEmpresa::FormKeyPress(char& key) {
  // 27 is Escape. The key is set to 0 before closing, so the caller gets back no character to
  // handle.
  if (key == 27) {
    key = 0;
    Close();
    return;
  }
  EnterActsAsTab(key);
}

// Takes the boxes as they stand and checks nothing. OkBtnClick calls it only after its checks,
// when the numbers have been rewritten in their masked form.
CompanyProfile TFormMinhaEmpresa::Profile() const {
  CompanyProfile p;
  p.razaoSocial = Trimmed(EdRazao.Text());
  p.nomeFantasia = Trimmed(EdFantasia.Text());
  // Anything but "F" reads as 'J', a blank box included; OkBtnClick refuses such a box before it
  // asks for the profile.
  p.personType = Trimmed(CbPessoa.Text()) == "F" ? 'F' : 'J';
  p.document = Trimmed(EdDocumento.Text());
  p.inscricaoEstadual = Trimmed(EdInscEstadual.Text());
  p.inscricaoMunicipal = Trimmed(EdInscMunicipal.Text());
  p.logradouro = Trimmed(EdLogradouro.Text());
  p.numero = Trimmed(EdNumero.Text());
  p.complemento = Trimmed(EdComplemento.Text());
  p.bairro = Trimmed(EdBairro.Text());
  p.cidade = Trimmed(EdCidade.Text());
  p.uf = Trimmed(CbUf.Text());
  p.cep = Trimmed(EdCep.Text());
  p.telefone = Trimmed(EdTelefone.Text());
  p.email = Trimmed(EdEmail.Text());
  p.microempresa = Trimmed(CbMicro.Text()) == "S";
  p.legalName = Trimmed(EdSocio.Text());
  p.legalRole = Trimmed(EdCargo.Text());
  p.legalCpf = Trimmed(EdSocioCpf.Text());
  p.legalRg = Trimmed(EdSocioRg.Text());
  p.legalRgIssuer = Trimmed(EdSocioOrgao.Text());
  // The usual representative is chosen by row number, and the number becomes a flag on that
  // person. Blank rows are dropped, so the number itself can change: with rows 1 and 3 filled and
  // "3" typed, the profile holds two people, the second one usual, and Fill shows that person in
  // row 2 with "2".
  const std::string usual = Trimmed(CbHabitual.Text());
  for (int i = 0; i < kRepresentatives; ++i) {
    const RepresentativeRow& r = Representantes[static_cast<std::size_t>(i)];
    SessionRepresentative s{Trimmed(r.name->Text()), Trimmed(r.cpf->Text()), Trimmed(r.rg->Text()),
                            Trimmed(r.issuer->Text()), usual == std::to_string(i + 1)};
    // The usual flag does not count here: a row with four blank boxes is dropped even when its
    // number was typed.
    if (s.name.empty() && s.cpf.empty() && s.rg.empty() && s.rgIssuer.empty()) continue;
    p.representatives.push_back(std::move(s));
  }
  return p;
}

// The reverse of Profile. It sets every box, blank values included, so nothing of an earlier
// showing of the window stays behind.
void TFormMinhaEmpresa::Fill(const CompanyProfile& p) {
  EdRazao.SetText(p.razaoSocial);
  EdFantasia.SetText(p.nomeFantasia);
  CbPessoa.SetText(std::string(1, p.personType));
  EdDocumento.SetText(p.document);
  EdInscEstadual.SetText(p.inscricaoEstadual);
  EdInscMunicipal.SetText(p.inscricaoMunicipal);
  EdLogradouro.SetText(p.logradouro);
  EdNumero.SetText(p.numero);
  EdComplemento.SetText(p.complemento);
  EdBairro.SetText(p.bairro);
  EdCidade.SetText(p.cidade);
  CbUf.SetText(p.uf);
  EdCep.SetText(p.cep);
  EdTelefone.SetText(p.telefone);
  EdEmail.SetText(p.email);
  CbMicro.SetText(p.microempresa ? "S" : "N");
  EdSocio.SetText(p.legalName);
  EdCargo.SetText(p.legalRole);
  EdSocioCpf.SetText(p.legalCpf);
  EdSocioRg.SetText(p.legalRg);
  EdSocioOrgao.SetText(p.legalRgIssuer);
  std::string usual;
  for (int i = 0; i < kRepresentatives; ++i) {
    const auto index = static_cast<std::size_t>(i);
    const RepresentativeRow& r = Representantes[index];
    // Rows beyond the people in the profile get an empty one, which clears their boxes.
    const SessionRepresentative s =
        index < p.representatives.size() ? p.representatives[index] : SessionRepresentative{};
    r.name->SetText(s.name);
    r.cpf->SetText(s.cpf);
    r.rg->SetText(s.rg);
    r.issuer->SetText(s.rgIssuer);
    // Turns the flag back into a row number; with no usual person the box is left blank.
    if (s.usual) usual = std::to_string(i + 1);
  }
  CbHabitual.SetText(usual);
}

void TFormMinhaEmpresa::Open() {
  // Cleared at each opening, so that closing without OK does not keep the answer of an earlier
  // time.
  stored_ = false;
  std::optional<CompanyProfile> kept;
  // Both the database function and the database it gives may be absent. The window then opens as
  // if nothing had been kept, and OkBtnClick tells the user that the data cannot be stored.
  if (Database* db = database ? database() : nullptr) kept = ReadCompanyProfile(*db);
  CompanyProfile blank;
  blank.personType = ' ';
  Fill(kept ? *kept : blank);
  // Fill has put a blank character in CbPessoa and an "S" or "N" in CbMicro. Without a stored
  // profile both are emptied, so that OkBtnClick makes the user choose instead of taking a
  // default.
  if (!kept) {
    CbPessoa.SetText("");
    CbMicro.SetText("");
  }
  ShowModal();
}

// The checks run from the top of the window down and stop at the first refusal, with the focus on
// the box to correct. Numbers that passed are written back masked at once, and stay so if a later
// check refuses. Nothing is stored before the last check has passed.
void TFormMinhaEmpresa::OkBtnClick() {
  const auto refuse = [this](const char* message, EditBox& box) {
    App().MessageBox(message);
    box.SetFocus();
  };
  const std::string person = Trimmed(CbPessoa.Text());
  if (Trimmed(EdRazao.Text()).empty()) return refuse("Informe o Campo Raz\xE3o!", EdRazao);
  if (person != "F" && person != "J") return refuse("Informe o Campo Tipo de Pessoa!", CbPessoa);
  const bool cnpj = person == "J";
  // A blank number gets a message asking for it and a wrong one the message that it is not valid.
  // "12a" is not blank for NumberOf, so it goes on to the second check.
  if (NumberOf(EdDocumento.Text()).empty()) {
    return refuse(cnpj ? "Informe o seu CNPJ!" : "Informe o seu CPF!", EdDocumento);
  }
  const std::optional<std::string> document = CheckedNumber(EdDocumento.Text(), cnpj);
  if (!document) return refuse(cnpj ? kCnpjRefused : kCpfRefused, EdDocumento);
  EdDocumento.SetText(*document);
  const std::string uf = Trimmed(CbUf.Text());
  const auto& units = FederationUnits();
  // The UF may be blank. Otherwise it must match an entry exactly, capitals included; the
  // comparison is of text, as uf is a std::string.
  if (!uf.empty() && std::find_if(units.begin(), units.end(),
                                  [&uf](const char* u) { return uf == u; }) == units.end()) {
    return refuse("Informe uma das 27 UF (SP, RJ, MG, ...).", CbUf);
  }
  const std::optional<std::string> cep = Digits(EdCep.Text());
  // The CEP may be blank too. No result means that something other than digits and punctuation was
  // typed; "12345678" and "12345-678" both pass and are written as "12345-678".
  if (!cep || (!cep->empty() && cep->size() != 8)) {
    return refuse("Informe o CEP no formato 00000-000.", EdCep);
  }
  EdCep.SetText(cep->empty() ? std::string() : Masked(*cep, kCepMask));
  const std::string micro = Trimmed(CbMicro.Text());
  if (micro != "S" && micro != "N") {
    return refuse("Informe S ou N em Microempresa/EPP.", CbMicro);
  }
  // Each CPF typed must be a valid one.
  std::vector<EditBox*> cpfs = {&EdSocioCpf};
  for (const RepresentativeRow& r : Representantes) cpfs.push_back(r.cpf);
  for (EditBox* box : cpfs) {
    // These CPFs are optional: a blank one is passed over, both for the legal representative and
    // for those of the sessions.
    if (NumberOf(box->Text()).empty()) continue;
    const std::optional<std::string> cpf = CheckedNumber(box->Text(), false);
    if (!cpf) return refuse(kCpfRefused, *box);
    box->SetText(*cpf);
  }
  const std::string usual = Trimmed(CbHabitual.Text());
  if (!usual.empty()) {
    // The first character can be read because usual is not empty. The order of the tests below
    // matters: "0" gives 0 and "12" gives 1 with a size of 2, and both are refused before n - 1 is
    // used as an index. "2" goes on to look at the name in Representantes[1].
    const int n = usual[0] - '0';
    if (usual.size() != 1 || n < 1 || n > kRepresentatives ||
        Trimmed(Representantes[static_cast<std::size_t>(n - 1)].name->Text()).empty()) {
      return refuse("O representante habitual deve ser uma das linhas preenchidas (1 a 3).",
                    CbHabitual);
    }
  }
  // Asked for only now, so mistakes in the boxes are reported first. Without a database the window
  // stays open with what was typed.
  Database* db = database ? database() : nullptr;
  if (db == nullptr) {
    App().MessageBox(
        "Os dados da empresa n\xE3o podem ser guardados: o banco de dados n\xE3o est\xE1 "
        "dispon\xEDvel nesta sess\xE3o.");
    return;
  }
  // Profile reads the boxes again and so picks up the masked numbers. stored_ is set only once the
  // store has returned: if it throws, the window is neither marked as stored nor closed here.
  StoreCompanyProfile(*db, Profile());
  stored_ = true;
  Close();
}

// Changes only the boxes; the data is stored when the user presses OK, after the same checks as
// typed data. The address, the registrations and the legal representative are left as they are.
void TFormMinhaEmpresa::FornecedorBtnClick() {
  // No function set and a function that finds no supplier end in the same message.
  const std::optional<CompanyProfile> supplier =
      registeredSupplier ? registeredSupplier() : std::nullopt;
  if (!supplier) {
    App().MessageBox("Nenhum fornecedor cadastrado para o preg\xE3o atual.");
    return;
  }
  EdRazao.SetText(supplier->razaoSocial);
  CbPessoa.SetText(std::string(1, supplier->personType));
  // A registration that holds only the punctuation of a mask shows as a blank box.
  EdDocumento.SetText(NumberOf(supplier->document));
  CbMicro.SetText(supplier->microempresa ? "S" : "N");
  // Without a usual representative, the session rows and CbHabitual are left untouched.
  if (const SessionRepresentative* s = supplier->Usual()) {
    // Into the row of the same person, else the first free row, else the first.
    std::size_t row = 0;
    // Ends both loops: the first match wins, and the search for a free row runs only when no row
    // holds the person. With rows 1 and 2 taken by others, row becomes 2 and CbHabitual gets "3";
    // with all rows taken, row stays 0 and the first one is overwritten.
    bool found = false;
    for (std::size_t i = 0; i < Representantes.size() && !found; ++i) {
      const RepresentativeRow& r = Representantes[i];
      if (Trimmed(r.name->Text()) == s->name ||
          (!s->cpf.empty() && NumberOf(r.cpf->Text()) == NumberOf(s->cpf))) {
        row = i;
        found = true;
      }
    }
    for (std::size_t i = 0; i < Representantes.size() && !found; ++i) {
      // A row is free when its name is blank, whatever its other boxes hold; the name, CPF and RG
      // are then replaced, while the issuer's box keeps its text.
      if (Trimmed(Representantes[i].name->Text()).empty()) {
        row = i;
        found = true;
      }
    }
    const RepresentativeRow& r = Representantes[row];
    r.name->SetText(s->name);
    r.cpf->SetText(NumberOf(s->cpf));
    r.rg->SetText(s->rg);
    CbHabitual.SetText(std::to_string(row + 1));
  }
  EdRazao.SetFocus();
}

}  // namespace pregao
