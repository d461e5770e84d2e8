// The main window Tmenuprincipal: its controls as declared, the choice of a pregão, and the road
// through the supplier and proposal windows.
#include "app/main_window.h"

#include <algorithm>
#include <cmath>

#include "app/export_handler.h"
#include "app/import_handler.h"
#include "regional/regional.h"
#include "tables/definitions.h"
#include "toolkit/picture_ids.h"

namespace pregao {

namespace {

constexpr Color kGridTitleColor = Color::Rgb(194, 218, 201);
constexpr Color kStatusColor = Color::Rgb(255, 255, 242);

const Font kBigButtonFont{"MS Sans Serif", 11, true, colors::Navy};
const Font kNavigationFont{"Courier New", 11, false, colors::Blue};

void HintedButton(Button& b, const char* hint, int tabOrder) {
  b.hint = hint;
  b.showHint = true;
  b.tabOrder = tabOrder;
}

// Where a button stands: left, top, width, height.
struct Bounds {
  int left;
  int top;
  int width;
  int height;
};

// A button in the free space around the navigation buttons: the navigation font, no picture, its
// hint, out of the tab order; a click calls `open` once it is bound.
void SideButton(Button& b, Bounds at, const char* caption, const char* hint,
                const std::function<void()>& open) {
  b.Declare(at.left, at.top, at.width, at.height, caption, PictureId::None, kNavigationFont);
  b.hint = hint;
  b.showHint = true;
  b.tabStop = false;
  b.OnClick = [&open] {
    if (open) open();
  };
}

void NumberBox(EditBox& e, int left, int top, int width, int tabOrder) {
  e.SetBounds(left, top, width, 35);
  e.upperCase = true;
  e.tabOrder = tabOrder;
  e.parentFont = false;
  e.font = Font{"MS Sans Serif", 24, false, colors::Black};
  e.visible = false;
}

int Scale(int value, int num, int den) {
  return static_cast<int>(std::lround(static_cast<double>(value) * num / den));
}

}  // namespace

Tmenuprincipal::Tmenuprincipal(Application& app, Session& session)
    : Form(app, "Tmenuprincipal"),
      IBpregao(session.IBpregao),
      IBProposta(session.IBProposta),
      Datapregao(session.Datapregao),
      Dataproposta(session.Dataproposta),
      Image1(Add<Picture>("Image1")),
      Label10(Add<Label>("Label10")),
      ArquivoEdit(Add<EditBox>("arqvorda")),
      ImportarBtn(Add<Button>("Button1")),
      BuscarPregaoBtn(Add<Button>("dxButton2")),
      NumeroPregaoEdit(Add<EditBox>("numpreg")),
      PrimeiroBtn(Add<Button>("dxButton1")),
      AnteriorBtn(Add<Button>("dxButton9")),
      ProximoBtn(Add<Button>("dxButton10")),
      UltimoBtn(Add<Button>("dxButton11")),
      DBGrid1(Add<Grid>("DBGrid1")),
      edcnpj(Add<EditBox>("edcnpj")),
      CopiarArquivosBtn(Add<Button>("JvXPButton1")),
      SairBtn(Add<Button>("dxButton3")),
      StatusBar1(Add<StatusBar>("StatusBar1")),
      PropostaPdfBtn(Add<Button>("PropostaPdfBtn")),
      MinhaEmpresaBtn(Add<Button>("MinhaEmpresaBtn")),
      HistoricoBtn(Add<Button>("HistoricoBtn")),
      SessaoBtn(Add<Button>("SessaoBtn")),
      DocumentosBtn(Add<Button>("DocumentosBtn")),
      session_(session) {
  caption = app.title;
  border = BorderStyle::None;
  left = 205;
  top = 222;
  clientWidth = 784;
  clientHeight = 320;
  color = colors::Window;
  font = Font{"MS Sans Serif", 11, false, colors::Black};
  keyPreview = true;

  OpenDialog1.title = "Selecione o Arquivo INI";
  OpenDialog1.filterName = "Arquivos de Fornecedores";
  OpenDialog1.filterMask = "*.for";
  OpenDialog1.defaultExt = "*.for";
  SaveDialog1.filterName = "Arquivos de Fornecedores";
  SaveDialog1.filterMask = "*.for";
  SaveDialog1.defaultExt = "*.for";

  Image1.SetBounds(0, 0, 784, 65);
  Image1.picture = pictures::Banner;
  Image1.stretch = true;

  Label10.SetBounds(28, 75, 0, 0);
  Label10.caption = "Selecione o Arquivo a ser Importado:";
  Label10.focusControl = &ArquivoEdit;

  ArquivoEdit.SetBounds(252, 73, 409, 19);
  ArquivoEdit.upperCase = true;
  ArquivoEdit.tabOrder = 11;

  ImportarBtn.SetBounds(669, 70, 89, 25);
  ImportarBtn.caption = "Importar";
  ImportarBtn.hint = "Importar o Arquivo Selecionado";
  ImportarBtn.showHint = true;
  ImportarBtn.flat = true;
  ImportarBtn.picture = pictures::Import;
  ImportarBtn.tabOrder = 12;
  ImportarBtn.tabStop = false;

  BuscarPregaoBtn.Declare(4, 97, 132, 40, " &Buscar Preg\xE3o     ", pictures::Search,
                          kBigButtonFont);
  HintedButton(BuscarPregaoBtn, "Localiza o Preg\xE3o a ser Trabalhado", 0);
  NumberBox(NumeroPregaoEdit, 141, 101, 231, 2);
  NumeroPregaoEdit.accessibleName = "N\xFAmero do Preg\xE3o";
  PrimeiroBtn.Declare(282, 138, 110, 33, "&Primeiro", pictures::First, kNavigationFont);
  HintedButton(PrimeiroBtn, "Primeiro Registro", 4);
  AnteriorBtn.Declare(392, 138, 110, 33, "&Anterior", pictures::Prior, kNavigationFont);
  HintedButton(AnteriorBtn, "Registro Anterior", 5);
  ProximoBtn.Declare(502, 138, 110, 33, "P&r\xF3ximo", pictures::Next, kNavigationFont);
  HintedButton(ProximoBtn, "Pr\xF3ximo Registro", 6);
  UltimoBtn.Declare(612, 138, 110, 33, "\xDA&ltimo", pictures::Last, kNavigationFont);
  HintedButton(UltimoBtn, "\xDAltimo Registro", 7);

  DBGrid1.SetBounds(138, 176, 639, 121);
  DBGrid1.link = &Datapregao;
  DBGrid1.hint = "Duplo Clique Seleciona";
  DBGrid1.showHint = true;
  DBGrid1.tabOrder = 3;
  DBGrid1.parentFont = false;
  DBGrid1.font = Font{"MS Sans Serif", 11, false, colors::Navy};
  DBGrid1.titleFont = DBGrid1.font;
  DBGrid1.titleColor = kGridTitleColor;
  DBGrid1.accessibleName =
      "Preg\xF5"
      "es";

  NumberBox(edcnpj, -1, 176, 137, 9);
  edcnpj.accessibleName = "CNPJ";
  CopiarArquivosBtn.Declare(3, 186, 132, 71,
                            "&Copiar os Arquivos Com Preg\xE3o para Dispositivo.   ",
                            pictures::CopyToDevice, kBigButtonFont);
  HintedButton(CopiarArquivosBtn, "Efetua C\xF3pia dos dados", 10);
  CopiarArquivosBtn.visible = false;
  SairBtn.Declare(3, 260, 132, 40, "&Sair                  ", pictures::Exit, kBigButtonFont);
  HintedButton(SairBtn, "Sair do Sistema", 1);

  StatusBar1.SetBounds(0, 300, 784, 20);
  StatusBar1.parentFont = false;
  StatusBar1.font = Font{"MS Sans Serif", 11, true, colors::Black};
  StatusBar1.color = kStatusColor;
  StatusBar1.panels = {{560, false, ""}, {80, true, ""}, {80, true, ""}, {50, false, ""}};
  app.hintBar = &StatusBar1;

  // Between the search button and the export button: free whether or not edcnpj shows. Of the
  // same tab order as the export button and made after it, it comes right after it.
  PropostaPdfBtn.Declare(3, 139, 132, 36, "Proposta em P&DF", pictures::ProposalPdf,
                         kBigButtonFont);
  HintedButton(PropostaPdfBtn, "Gera a Proposta de Pre\xE7os em PDF", 10);
  PropostaPdfBtn.accessibleName = "Proposta em PDF";
  PropostaPdfBtn.visible = false;
  // Right of the number box, above the last navigation button: free space, whatever shows.
  SideButton(MinhaEmpresaBtn, {612, 100, 165, 33}, "Minha &Empresa",
             "Dados da empresa, guardados para todos os preg\xF5"
             "es",
             showCompanyWindow);
  SideButton(HistoricoBtn, {376, 100, 140, 33}, "&Hist\xF3rico de Pre\xE7os",
             "Pre\xE7os dos preg\xF5"
             "es anteriores, e c\xF3pias dos dados guardados",
             showHistoryWindow);
  // Left of the navigation buttons, under the number's row: free space, whatever shows.
  SideButton(SessaoBtn, {138, 138, 143, 33}, "Sess\xE3o do Pre&g\xE3o",
             "Lances da sess\xE3o item a item, e a proposta readequada", showSessionWindow);
  SideButton(DocumentosBtn, {520, 100, 88, 33}, "D&ocumentos",
             "Carta de credenciamento e declara\xE7\xF5"
             "es do preg\xE3o",
             showDocumentsWindow);
  SaveDialogPdf = PdfSaveDialog("Salvar a Proposta");

  OnShow = [this] { FormShow(); };
  OnClose = [this] { FormClose(); };
  OnKeyPress = [this](char& key) { FormKeyPress(key); };
  ImportarBtn.OnClick = [this] { ImportarBtnClick(); };
  CopiarArquivosBtn.OnClick = [this] { CopiarArquivosBtnClick(); };
  BuscarPregaoBtn.OnClick = [this] { BuscarPregaoBtnClick(); };
  NumeroPregaoEdit.OnChange = [this] { NumeroPregaoEditChange(); };
  NumeroPregaoEdit.OnExit = [this] { NumeroPregaoEditExit(); };
  NumeroPregaoEdit.OnKeyPress = [this](char& key) { NumeroPregaoEditKeyPress(key); };
  DBGrid1.OnDblClick = [this] { DBGrid1DblClick(); };
  PrimeiroBtn.OnClick = [this] { PrimeiroBtnClick(); };
  AnteriorBtn.OnClick = [this] { AnteriorBtnClick(); };
  ProximoBtn.OnClick = [this] { ProximoBtnClick(); };
  UltimoBtn.OnClick = [this] { UltimoBtnClick(); };
  SairBtn.OnClick = [this] { SairBtnClick(); };
  PropostaPdfBtn.OnClick = [this] { PropostaPdfBtnClick(); };
}

Tmenuprincipal::~Tmenuprincipal() {
  if (App().hintBar == &StatusBar1) App().hintBar = nullptr;
}

void Tmenuprincipal::FormCreate() {
  const ScreenSize screen = App().GetDesktop().Screen();
  // Resolution warning: only a screen below the design in both dimensions. Its words, "Resulução"
  // among them, are the old program's, kept on purpose.
  if (screen.width < DesignWidth && screen.height < DesignHeight) {
    App().MessageBox(
        "Este programa foi Para Uma Resulu\xE7\xE3o M\xEDnima de 800 X 600.\r"
        "Aconselhamos que altere a resolu\xE7\xE3o de v\xED"
        "deo agora!");
  }
  // Shrink on a narrower screen; a wider one keeps the design.
  if (screen.width < DesignWidth) {
    clientHeight = screen.height * clientHeight / DesignHeight;
    clientWidth = screen.width * clientWidth / DesignWidth;
    ScaleBy(screen.width, DesignWidth);
  }
  // Font adjustment: the factor is the whole-number quotient of the design width by the screen's.
  // On screens wider than the design it would be 0; the designed fonts are kept there.
  const int factor = DesignWidth / (screen.width > 0 ? screen.width : DesignWidth);
  if (factor >= 2) {
    std::vector<Control*> controls = TopLevelControls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
      Font f = (*it)->EffectiveFont();
      f.pixels *= factor;
      (*it)->font = f;
      (*it)->parentFont = false;
    }
  }
  ApplyRegionalSettings();
}

void Tmenuprincipal::ScaleBy(int num, int den) {
  for (const auto& c : Controls()) {
    const int right = Scale(c->left + c->width, num, den);
    const int bottom = Scale(c->top + c->height, num, den);
    c->left = Scale(c->left, num, den);
    c->top = Scale(c->top, num, den);
    c->width = right - c->left;
    c->height = bottom - c->top;
    if (!c->parentFont) c->font.pixels = Scale(c->font.pixels, num, den);
    if (c->Kind() == ControlKind::StatusBar) {
      for (StatusBar::PanelDef& p : static_cast<StatusBar&>(*c).panels) {
        p.width = Scale(p.width, num, den);
      }
    }
  }
  font.pixels = Scale(font.pixels, num, den);
  clientWidth = Scale(clientWidth, num, den);
  clientHeight = Scale(clientHeight, num, den);
  // Every control stays within reach: the client size shrunk before the scaling is smaller than
  // the scaled controls, so it grows to hold them, and a control scaled to a place left of or
  // above the client area moves onto it.
  for (Control* c : TopLevelControls()) {
    c->left = std::max(c->left, 0);
    c->top = std::max(c->top, 0);
    clientWidth = std::max(clientWidth, c->left + c->width);
    clientHeight = std::max(clientHeight, c->top + c->height);
  }
}

void Tmenuprincipal::FormShow() {
  ApplyRegionalSettings();
}

void Tmenuprincipal::FormKeyPress(char& key) {
  EnterActsAsTab(key);
}

void Tmenuprincipal::FormClose() {
  IBpregao.Close();
  session_.IBFornecedor.Close();
  IBProposta.Close();
  if (OnEnded) OnEnded();
}

void Tmenuprincipal::BuscarPregaoBtnClick() {
  NumeroPregaoEdit.visible = true;
  NumeroPregaoEdit.SetFocus();
}

void Tmenuprincipal::NumeroPregaoEditChange() {
  // The answer is not used: a match moves the grid, no match leaves it where it is.
  IBpregao.Locate(PregaoField::NUM_PREGAO, NumeroPregaoEdit.Text());
}

void Tmenuprincipal::NumeroPregaoEditExit() {
  if (showSupplierWindow) showSupplierWindow();
  if (showProposalWindow) showProposalWindow();
}

void Tmenuprincipal::NumeroPregaoEditKeyPress(char& key) {
  if (key == 27) Close();
}

void Tmenuprincipal::DBGrid1DblClick() {
  NumeroPregaoEdit.visible = true;
  NumeroPregaoEdit.SetText(IBpregao.AsText(IBpregao.FieldIndex(PregaoField::NUM_PREGAO)));
  edcnpj.SetText(IBpregao.AsText(IBpregao.FieldIndex(PregaoField::CNPJ_PREF)));
  NumeroPregaoEdit.SetFocus();
}

void Tmenuprincipal::ImportarBtnClick() {
  ImportContext ctx{session_,
                    OpenDialog1,
                    App().GetDesktop(),
                    App().title,
                    [this](const std::string& path) { ArquivoEdit.SetText(path); },
                    [this] { BuscarPregaoBtn.SetFocus(); },
                    [this] {
                      if (OnImported) OnImported();
                    }};
  ImportPublishedFiles(ctx);
}

void Tmenuprincipal::CopiarArquivosBtnClick() {
  std::vector<FileDigest> written;
  returnFiles_ = {};
  ExportContext ctx{session_,    SaveDialog1, App().GetDesktop(),
                    App().title, &written,    OnReturnFilesWritten};
  ExportReturnFiles(ctx);
  returnFiles_.Record(session_, written);
  if (OnExported) OnExported();
}

void Tmenuprincipal::PropostaPdfBtnClick() {
  ProposalPdfContext ctx{session_,
                         SaveDialogPdf,
                         App().GetDesktop(),
                         App().Printer(),
                         App().title,
                         askProposalData,
                         returnFiles_.Current(session_)};
  MakeProposalPdf(ctx);
}

void Tmenuprincipal::ShowExportButton() {
  CopiarArquivosBtn.visible = true;
  PropostaPdfBtn.visible = true;
  CopiarArquivosBtn.SetFocus();
}

}  // namespace pregao
