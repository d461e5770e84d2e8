// The supplier registration window Tcadastro_fornecedor: its controls as declared, and the rules of
// its boxes and buttons.
#include "supplier/supplier_window.h"

#include <initializer_list>

#include "common/document_number.h"
#include "tables/definitions.h"
#include "toolkit/picture_ids.h"

namespace pregao {

namespace {

// The page's client area (the page control less its tab strip and border).
constexpr int kPageWidth = 711;
constexpr int kPageHeight = 231;

// Labels and boxes: Courier New 9 pt, about 7 pixels a character.
constexpr int kCharWidth = 7;
constexpr int kLineHeight = 15;
constexpr int kBoxHeight = 21;
constexpr int kLabelGap = 5;  // between a label's right edge and its box

// Three columns of labels, each right-aligned against its box; four rows spaced evenly between
// the navigation bar and the bottom bar.
constexpr int kColumn1 = 118;
constexpr int kColumn2 = 262;
constexpr int kColumn3 = 487;
constexpr int kRow1 = 60;
constexpr int kRowStep = 30;
constexpr int Row(int n) {
  return kRow1 + (n - 1) * kRowStep;
}

const Font kTextFont{"Courier New", Pt(9), false, colors::Black};
const Font kButtonFont{"Courier New", Pt(8), false, colors::Blue};

// A label right-aligned against its box, naming it.
void BoxLabel(Label& label, Control& box, const char* text, int boxLeft, int row) {
  label.caption = text;
  label.focusControl = &box;
  label.parentFont = false;
  label.font = kTextFont;
  label.AutoSizeFixedPitch(kCharWidth, kLineHeight);
  label.left = boxLeft - kLabelGap - label.width;
  label.top = row + (kBoxHeight - kLineHeight) / 2;
}

void Box(EditBox& box, DataLink& link, const char* field, int left, int row, int width,
         const char* hint) {
  box.SetBounds(left, row, width, kBoxHeight);
  box.Bind(link, field);
  box.hint = hint;
}

void TextBox(EditBox& box, DataLink& link, const char* field, int left, int row, int width,
             const char* hint) {
  Box(box, link, field, left, row, width, hint);
  box.parentFont = false;
  box.font = kTextFont;
}

void BarButton(Button& button, int left, int top, int width, int height, const char* caption,
               const char* hint, PictureId glyph) {
  button.Declare(left, top, width, height, caption, glyph, kButtonFont);
  button.hint = hint;
  button.showHint = true;
}

}  // namespace

Tcadastro_fornecedor::Tcadastro_fornecedor(Application& app, Session& session)
    : Form(app, "Tcadastro_fornecedor"),
      IBFornecedor(session.IBFornecedor),
      DataIBFornecedor(session.DataIBFornecedor),
      Banner(Add<Picture>("Banner")),
      Titulo(Add<Label>("Titulo")),
      Paginas(Add<PageControl>("Paginas")),
      BarraNavegacao(Add<Panel>("BarraNavegacao", &Paginas)),
      PrimeiroBtn(Add<Button>("dxButton2", &BarraNavegacao)),
      AnteriorBtn(Add<Button>("dxButton3", &BarraNavegacao)),
      ProximoBtn(Add<Button>("dxButton4", &BarraNavegacao)),
      UltimoBtn(Add<Button>("dxButton5", &BarraNavegacao)),
      InsereBtn(Add<Button>("dxButton6", &BarraNavegacao)),
      AlteraBtn(Add<Button>("dxButton7", &BarraNavegacao)),
      ExcluiBtn(Add<Button>("dxButton8", &BarraNavegacao)),
      LabelCodigo(Add<Label>("LabelCodigo", &Paginas)),
      CodigoEdit(Add<EditBox>("EDCADFORCODIGO", &Paginas)),
      LabelRazao(Add<Label>("LabelRazao", &Paginas)),
      RazaoEdit(Add<EditBox>("EDCADFORRAZAO", &Paginas)),
      LabelPessoa(Add<Label>("LabelPessoa", &Paginas)),
      PessoaBox(Add<ComboBox>("DBComboBox1", &Paginas)),
      LabelCpf(Add<Label>("LabelCpf", &Paginas)),
      CpfEdit(Add<EditBox>("EDCADFORCPF", &Paginas)),
      LabelCnpj(Add<Label>("LabelCnpj", &Paginas)),
      CnpjEdit(Add<EditBox>("EDCADFORCGC", &Paginas)),
      LabelRepresentante(Add<Label>("LabelRepresentante", &Paginas)),
      RepresentanteEdit(Add<EditBox>("EDCADFORENDE", &Paginas)),
      LabelNumPregao(Add<Label>("LabelNumPregao", &Paginas)),
      NumPregaoEdit(Add<EditBox>("DBEdit3", &Paginas)),
      LabelCpfRepresentante(Add<Label>("LabelCpfRepresentante", &Paginas)),
      CpfRepresentanteEdit(Add<EditBox>("DBEdit1", &Paginas)),
      LabelRg(Add<Label>("LabelRg", &Paginas)),
      RgEdit(Add<EditBox>("DBEdit2", &Paginas)),
      LabelEmpresa(Add<Label>("LabelEmpresa", &Paginas)),
      EmpresaBox(Add<ComboBox>("DBComboBox2", &Paginas)),
      BarraBotoes(Add<Panel>("BarraBotoes", &Paginas)),
      OkBtn(Add<Button>("OkBtn", &BarraBotoes)),
      CancelaBtn(Add<Button>("CancelaBtn", &BarraBotoes)),
      FechaBtn(Add<Button>("FechaBtn", &BarraBotoes)),
      MeusDadosBtn(Add<Button>("MeusDadosBtn", &BarraBotoes)) {
  caption = "Cadastro de Fornecedores";
  left = 236;
  top = 165;
  clientWidth = 719;
  clientHeight = 324;
  border = BorderStyle::None;
  alwaysOnTop = true;
  keyPreview = true;
  color = colors::InfoBk;
  font = Font{"MS Sans Serif", Pt(8), false, colors::Black};

  // The banner with its title at the lower right.
  Banner.SetBounds(0, 0, clientWidth, 65);
  Banner.picture = pictures::Banner;
  Banner.stretch = true;
  Titulo.caption = "Cadastro de Fornecedores";
  Titulo.SetBounds(565, 50, 145, 13);
  Titulo.transparent = true;
  Titulo.parentFont = false;
  Titulo.font = Font{font.name, font.pixels, false, colors::White};

  // The page frame fills the rest of the window; its tab is the first stop of the tab order.
  Paginas.SetBounds(0, 65, clientWidth, clientHeight - 65);
  Paginas.pageCaption = "&Principal";
  Paginas.tabFont = font;
  Paginas.tabStop = true;
  Paginas.tabOrder = 0;

  // The navigation bar across the top of the page; the hidden buttons follow the four shown.
  BarraNavegacao.SetBounds(0, 0, kPageWidth, 41);
  BarraNavegacao.color = colors::White;
  BarraNavegacao.tabOrder = 0;
  struct NavButton {
    Button* button;
    const char* caption;
    const char* hint;
    PictureId glyph;
    bool visible;
  };
  const NavButton nav[] = {
      {&PrimeiroBtn, "&Primeiro", "Primeiro Registro", pictures::First, true},
      {&AnteriorBtn, "&Anterior", "REgistro Anterior", pictures::Prior, true},
      {&ProximoBtn, "P&r\xF3ximo", "Pr\xF3ximo Registro", pictures::Next, true},
      {&UltimoBtn, "\xDA&ltimo", "\xDAltimo Registro", pictures::Last, true},
      {&InsereBtn, "&Novo", "Novo Registro", PictureId::None, false},
      {&AlteraBtn, "&Alterar", "Alterar Registro Selecionado", pictures::Edit, false},
      {&ExcluiBtn, "E&xcluir", "", PictureId::None, false},
  };
  int order = 0;
  for (const NavButton& b : nav) {
    BarButton(*b.button, 2 + order * 89, 3, 88, 35, b.caption, b.hint, b.glyph);
    b.button->visible = b.visible;
    b.button->tabOrder = order++;
  }

  // Row 1: code and company name.
  BoxLabel(LabelCodigo, CodigoEdit, "C\xF3\x64igo:", kColumn1, Row(1));
  TextBox(CodigoEdit, DataIBFornecedor, FornecedorField::codigo, kColumn1, Row(1), 60,
          "C\xF3\x64igo do Fornecedor");
  CodigoEdit.readOnly = true;
  CodigoEdit.upperCase = true;
  BoxLabel(LabelRazao, RazaoEdit, "Raz\xE3o:", kColumn2, Row(1));
  TextBox(RazaoEdit, DataIBFornecedor, FornecedorField::RAZAO, kColumn2, Row(1),
          kPageWidth - 8 - kColumn2, "Raz\xE3o Social");
  RazaoEdit.upperCase = true;

  // Row 2: person type, CPF, CNPJ.
  BoxLabel(LabelPessoa, PessoaBox, "Tipo de Pessoa:", kColumn1, Row(2));
  Box(PessoaBox, DataIBFornecedor, FornecedorField::Pessoa, kColumn1, Row(2), 40, "Tipo de Pessoa");
  PessoaBox.items = {"F", "J"};
  BoxLabel(LabelCpf, CpfEdit, "CPF:", kColumn2, Row(2));
  TextBox(CpfEdit, DataIBFornecedor, FornecedorField::CPF, kColumn2, Row(2), 108, "CPF");
  CpfEdit.readOnly = true;
  BoxLabel(LabelCnpj, CnpjEdit, "CNPJ:", kColumn3, Row(2));
  TextBox(CnpjEdit, DataIBFornecedor, FornecedorField::CNPJ, kColumn3, Row(2), 136, "CNPJ");
  CnpjEdit.readOnly = true;
  CnpjEdit.showHint = true;

  // Row 3: representative and pregão number.
  BoxLabel(LabelRepresentante, RepresentanteEdit, "Representante:", kColumn1, Row(3));
  TextBox(RepresentanteEdit, DataIBFornecedor, FornecedorField::REPRESENTANTE, kColumn1, Row(3),
          kColumn2 + 108 - kColumn1, "REPRESENTANTE");
  RepresentanteEdit.upperCase = true;
  BoxLabel(LabelNumPregao, NumPregaoEdit, "N\xBA Preg\xE3o:", kColumn3, Row(3));
  TextBox(NumPregaoEdit, DataIBFornecedor, FornecedorField::Num_pregao, kColumn3, Row(3), 115,
          "N\xBA do Preg\xE3o a qual ir\xE1 participar");
  NumPregaoEdit.readOnly = true;
  NumPregaoEdit.upperCase = true;

  // Row 4: the representative's CPF, RG, micro enterprise.
  BoxLabel(LabelCpfRepresentante, CpfRepresentanteEdit, "CPF:", kColumn1, Row(4));
  TextBox(CpfRepresentanteEdit, DataIBFornecedor, FornecedorField::CPF_RPR, kColumn1, Row(4), 108,
          "CPF");
  CpfRepresentanteEdit.upperCase = true;
  BoxLabel(LabelRg, RgEdit, "RG:", kColumn2, Row(4));
  TextBox(RgEdit, DataIBFornecedor, FornecedorField::RG, kColumn2, Row(4), 108, "RG");
  RgEdit.upperCase = true;
  BoxLabel(LabelEmpresa, EmpresaBox, "Micro Empresa?", kColumn3, Row(4));
  Box(EmpresaBox, DataIBFornecedor, FornecedorField::Empresa, kColumn3, Row(4), 60,
      "Micro Empresa");
  EmpresaBox.items = {"SIM", "N\xC3O"};

  // Tab order within the page: the navigation bar, then the boxes row by row.
  order = 1;
  for (Control* c : std::initializer_list<Control*>{&CodigoEdit, &RazaoEdit, &PessoaBox, &CpfEdit,
                                                    &CnpjEdit, &RepresentanteEdit, &NumPregaoEdit,
                                                    &CpfRepresentanteEdit, &RgEdit, &EmpresaBox}) {
    c->tabOrder = order++;
  }

  // The bottom bar with OK, Cancelar and Fechar, centred.
  BarraBotoes.SetBounds(0, kPageHeight - 41, kPageWidth, 41);
  BarraBotoes.color = Color::Rgb(230, 226, 223);
  BarraBotoes.tabOrder = order;
  const int first = (kPageWidth - 3 * 97 - 2 * 4) / 2;
  BarButton(OkBtn, first, 7, 97, 27, "&OK", "Confirma o Ajuste", pictures::Ok);
  BarButton(CancelaBtn, first + 101, 7, 97, 27, "&Cancelar", "Cancela o Ajuste", pictures::Cancel);
  BarButton(FechaBtn, first + 202, 7, 97, 27, "&Fechar", "Fecha a Janela", pictures::Close);
  OkBtn.tabOrder = 0;
  CancelaBtn.tabOrder = 1;
  FechaBtn.tabOrder = 2;
  // In the free space at the right of the bar, reached by Alt+D or the mouse only.
  BarButton(MeusDadosBtn, kPageWidth - 8 - 110, 7, 110, 27, "Meus &Dados",
            "Preenche com os dados de Minha Empresa", PictureId::None);
  MeusDadosBtn.tabStop = false;
  MeusDadosBtn.tabOrder = 3;

  // Handlers. OK's rule belongs to the registration rules and is attached with them.
  FechaBtn.OnClick = [this] { FechaBtnClick(); };
  CancelaBtn.OnClick = [this] { CancelaBtnClick(); };
  PrimeiroBtn.OnClick = [this] { PrimeiroBtnClick(); };
  AnteriorBtn.OnClick = [this] { AnteriorBtnClick(); };
  ProximoBtn.OnClick = [this] { ProximoBtnClick(); };
  UltimoBtn.OnClick = [this] { UltimoBtnClick(); };
  InsereBtn.OnClick = [this] { InsereBtnClick(); };
  AlteraBtn.OnClick = [this] { AlteraBtnClick(); };
  ExcluiBtn.OnClick = [this] { ExcluiBtnClick(); };
  OnKeyPress = [this](char& key) { FormKeyPress(key); };
  OnShow = [this] { FormShow(); };
  DataIBFornecedor.OnStateChange = [this] { DataIBFornecedorStateChange(); };
  PessoaBox.OnExit = [this] { PessoaBoxExit(); };
  CpfEdit.OnEnter = [this] { CpfEditEnter(); };
  CpfEdit.OnExit = [this] { CpfEditExit(); };
  CnpjEdit.OnEnter = [this] { CnpjEditEnter(); };
  CnpjEdit.OnExit = [this] { CnpjEditExit(); };
  CpfRepresentanteEdit.OnExit = [this] { CpfRepresentanteEditExit(); };
  OkBtn.OnClick = [this] { OkBtnClick(); };
  MeusDadosBtn.OnClick = [this] { MeusDadosBtnClick(); };
}

namespace {

// A masked number box counts as blank when every digit position is untyped.
const char kBlankCpf[] = "   .   .   -  ";
const char kBlankCnpj[] = "  .   .   /    -  ";

}  // namespace

void Tcadastro_fornecedor::FormShow() {
  if (!IBFornecedor.Active()) return;
  IBFornecedor.Insert();
  IBFornecedor.SetText(IBFornecedor.FieldIndex(FornecedorField::Num_pregao),
                       numpregText ? numpregText() : "");
  RazaoEdit.SetFocus();
}

Tcadastro_fornecedor::~Tcadastro_fornecedor() {
  DataIBFornecedor.OnStateChange = nullptr;  // the session outlives the window
}

void Tcadastro_fornecedor::DataIBFornecedorStateChange() {
  const bool editing = IBFornecedor.Editing();
  OkBtn.enabled = editing;
  CancelaBtn.enabled = editing;
  FechaBtn.enabled = !OkBtn.enabled;
  MeusDadosBtn.enabled = editing;
  for (Button* b : {&PrimeiroBtn, &AnteriorBtn, &ProximoBtn, &UltimoBtn}) b->enabled = !editing;
  CodigoEdit.enabled = false;
}

void Tcadastro_fornecedor::PessoaBoxExit() {
  const bool natural = IBFornecedor.AsText(IBFornecedor.FieldIndex(FornecedorField::Pessoa)) == "F";
  CpfEdit.enabled = natural;
  CnpjEdit.enabled = !natural;
  (natural ? CpfEdit : CnpjEdit).SetFocus();
}

namespace {

// A number box is editable only for its person type; otherwise it says so and sends the focus
// back to the person type.
void PersonTypeGate(Tcadastro_fornecedor& w, EditBox& box, const char* person,
                    const char* refusal) {
  if (w.IBFornecedor.AsText(w.IBFornecedor.FieldIndex(FornecedorField::Pessoa)) == person) {
    box.readOnly = false;
    return;
  }
  box.readOnly = true;
  w.App().MessageBox(refusal);
  w.PessoaBox.SetFocus();
}

// Leaving a number box: blank is reported and the focus goes on; a number that fails its check
// digits brings the focus back with a beep. A partly typed number makes the test throw, which
// ends the rule.
void NumberLeaveRule(Tcadastro_fornecedor& w, EditBox& box, const char* blank,
                     const std::function<void()>& reportBlank, bool (*test)(std::string),
                     const char* refusal, EditBox& next) {
  if (box.Text() == blank) {
    reportBlank();
    next.SetFocus();
  } else if (test(box.Text())) {
    next.SetFocus();
  } else {
    w.App().GetDesktop().Beep();
    w.App().MessageBox(refusal);
    box.SetFocus();
  }
}

}  // namespace

void Tcadastro_fornecedor::CpfEditEnter() {
  PersonTypeGate(*this, CpfEdit, "F", "Ativo Somente para Pessoa F\xEDsica");
}

void Tcadastro_fornecedor::CnpjEditEnter() {
  PersonTypeGate(*this, CnpjEdit, "J", "Ativo Somente para Pessoa Jur\xED\x64ica");
}

void Tcadastro_fornecedor::CpfEditExit() {
  NumberLeaveRule(
      *this, CpfEdit, kBlankCpf,
      [this] {
        const std::string text = "Campo CPF est\xE1 em branco.";
        if (showMessageWindow) {
          showMessageWindow(text);
        } else {
          App().GetDesktop().Beep();
          App().MessageBox(text);
        }
      },
      IsValidCpf, "Este N\xFAmero de CPF n\xE3o \xE9 V\xE1lido.", RepresentanteEdit);
}

void Tcadastro_fornecedor::CnpjEditExit() {
  NumberLeaveRule(
      *this, CnpjEdit, kBlankCnpj, [this] { App().MessageBox("Campo CNPJ est\xE1 em branco."); },
      IsValidCnpj, "Este N\xFAmero de CNPJ n\xE3o \xE9 V\xE1lido.", RepresentanteEdit);
}

void Tcadastro_fornecedor::CpfRepresentanteEditExit() {
  NumberLeaveRule(
      *this, CpfRepresentanteEdit, kBlankCpf,
      [this] { App().MessageBox("Campo CPF est\xE1 em branco."); }, IsValidCpf,
      "Este N\xFAmero de CPF n\xE3o \xE9 V\xE1lido.", RgEdit);
}

void Tcadastro_fornecedor::OkBtnClick() {
  struct Check {
    bool fails;
    const char* message;
    EditBox* box;
  };
  const std::string& person = PessoaBox.Text();
  const Check checks[] = {
      {RazaoEdit.Text().empty(), "Informe o Campo Raz\xE3o!", &RazaoEdit},
      {person.empty(), "Informe o Campo Tipo de Pessoa!", &PessoaBox},
      {person == "F" && CpfEdit.Text() == kBlankCpf, "Informe o seu CPF!", &CpfEdit},
      {person == "J" && CnpjEdit.Text() == kBlankCnpj, "Informe o seu CNPJ!", &CnpjEdit},
      {RepresentanteEdit.Text().empty(), "Informe o Representante de sua Empresa!",
       &RepresentanteEdit},
      {CpfRepresentanteEdit.Text() == kBlankCpf, "Informe o CPF do Representante !",
       &CpfRepresentanteEdit},
  };
  for (const Check& c : checks) {
    if (!c.fails) continue;
    App().MessageBox(c.message);
    c.box->SetFocus();
    return;
  }
  IBFornecedor.Post();
}

void Tcadastro_fornecedor::MeusDadosBtnClick() {
  // Only a registration being typed takes them.
  if (!IBFornecedor.Editing()) {
    App().GetDesktop().Beep();
    return;
  }
  std::string why = "Os dados da empresa n\xE3o est\xE3o dispon\xEDveis nesta sess\xE3o.";
  const std::optional<CompanyProfile> profile = companyProfile ? companyProfile(why) : std::nullopt;
  if (!profile) {
    App().MessageBox(why);
    return;
  }
  // Each box takes the focus as the user's Enter would give it (the leave rule of the one before
  // runs), then the text as typed. A rule that keeps the focus elsewhere ends the typing there.
  const auto type = [](EditBox& box, const std::string& text) {
    box.SetFocus();
    if (!box.Focused()) return false;
    box.UserEdited(text);
    return true;
  };
  const bool natural = profile->personType == 'F';
  EditBox& number = natural ? CpfEdit : CnpjEdit;
  const SessionRepresentative* person = profile->Usual();
  if (!type(RazaoEdit, profile->razaoSocial)) return;
  if (!type(PessoaBox, natural ? "F" : "J")) return;
  if (!type(number, profile->document)) return;
  if (person != nullptr) {
    if (!type(RepresentanteEdit, person->name)) return;
    if (!type(CpfRepresentanteEdit, person->cpf)) return;
    if (!type(RgEdit, person->rg)) return;
  }
  if (!type(EmpresaBox, profile->microempresa ? "SIM" : "N\xC3O")) return;
  OkBtn.SetFocus();
}

}  // namespace pregao
