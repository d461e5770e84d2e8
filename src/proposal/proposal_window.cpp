// The proposal window TCadastro01: its controls as declared, and the checks and storing of an
// item's proposal.
#include "proposal/proposal_window.h"

#include "common/trim.h"
#include "tables/definitions.h"
#include "toolkit/picture_ids.h"

namespace pregao {

namespace {

// Labels and boxes on the page: Courier New 12 px, about 7 pixels a character.
constexpr int kCharWidth = 7;
// Height of a label's single line in kTextFont; LabelNumPregao alone passes 16 instead, for its
// larger font.
constexpr int kLineHeight = 15;
constexpr int kBoxHeight = 21;

const Font kTextFont{"Courier New", 12, false, colors::Black};
const Font kButtonFont{"Courier New", 11, false, colors::Blue};
const Color kBarColor = Color::Rgb(230, 226, 223);

// A label on the page, naming its box.
void PageLabel(Label& label, Control& box, const char* text, int left, int top,
               Color color = colors::Black) {
  label.caption = text;
  label.focusControl = &box;
  label.parentFont = false;
  label.font = kTextFont;
  // The colour goes on after the whole font has been copied, because the copy brings the black of
  // kTextFont with it. In the other order the red labels would turn black.
  label.font.color = color;
  label.AutoSizeFixedPitch(kCharWidth, kLineHeight);
  label.left = left;
  label.top = top;
}

// Sets the defaults shared by the boxes of the page, upper case among them. A box that differs
// changes its members after this call, since a value set earlier would be overwritten here.
// StatusBox passes through as well, because a ComboBox is an EditBox.
void PageBox(EditBox& box, DataLink& link, const char* field, int left, int top, int width,
             const char* hint) {
  box.SetBounds(left, top, width, kBoxHeight);
  box.flat = true;
  box.parentFont = false;
  box.font = kTextFont;
  box.Bind(link, field);
  box.hint = hint;
  box.upperCase = true;
}

// Declares place, caption, glyph and font only. Tab order, hints and handlers are left to the
// constructor, which sets them bar by bar.
void BarButton(Button& button, int left, int top, int width, int height, const char* caption,
               PictureId glyph) {
  button.Declare(left, top, width, height, caption, glyph, kButtonFont);
  button.cursor = Cursor::Hand;
}

}  // namespace

// The control members are references, so each must be bound here to what Add returns. Members are
// initialised in the order the class declares them, whatever the order of this list. A panel or
// the notebook must therefore be declared ahead of the controls that name it as parent, or they
// would take the address through a reference not yet bound.
TCadastro01::TCadastro01(Application& app, Session& session)
    : Form(app, "TCadastro01"),
      Dataproposta(session.Dataproposta),
      IBProposta(session.IBProposta),
      Banner(Add<Picture>("Banner")),
      Titulo(Add<Label>("Titulo")),
      BarraNavegacao(Add<Panel>("BarraNavegacao")),
      PrimeiroBtn(Add<Button>("dxButton1", &BarraNavegacao)),
      AnteriorBtn(Add<Button>("dxButton2", &BarraNavegacao)),
      ProximoBtn(Add<Button>("dxButton3", &BarraNavegacao)),
      UltimoBtn(Add<Button>("dxButton4", &BarraNavegacao)),
      AlteraBtn(Add<Button>("dxButton6", &BarraNavegacao)),
      PlanilhaBtn(Add<Button>("PlanilhaBtn", &BarraNavegacao)),
      Paginas(Add<PageControl>("Paginas")),
      LabelNumPregao(Add<Label>("LabelNumPregao", &Paginas)),
      NumPregaoEdit(Add<EditBox>("DBEdit2", &Paginas)),
      LabelItem(Add<Label>("LabelItem", &Paginas)),
      ItemEdit(Add<EditBox>("EDCADCLICODIGO", &Paginas)),
      LabelDescricao(Add<Label>("LabelDescricao", &Paginas)),
      DescricaoEdit(Add<EditBox>("EDCADCLIFANTASIA", &Paginas)),
      LabelMarca(Add<Label>("LabelMarca", &Paginas)),
      MarcaEdit(Add<EditBox>("DBEdit3", &Paginas)),
      LabelUnidade(Add<Label>("LabelUnidade", &Paginas)),
      UnidadeEdit(Add<EditBox>("EDCADCLIENDE", &Paginas)),
      LabelStatus(Add<Label>("LabelStatus", &Paginas)),
      StatusBox(Add<ComboBox>("DBComboBox1", &Paginas)),
      LabelQuantidade(Add<Label>("LabelQuantidade", &Paginas)),
      QuantidadeEdit(Add<EditBox>("DBEdit5", &Paginas)),
      LabelPrecoUnitario(Add<Label>("LabelPrecoUnitario", &Paginas)),
      PrecoUnitarioEdit(Add<EditBox>("EDCADCLICIDADE", &Paginas)),
      LabelPrecoTotal(Add<Label>("LabelPrecoTotal", &Paginas)),
      PrecoTotalEdit(Add<EditBox>("DBEdit6", &Paginas)),
      BarraBotoes(Add<Panel>("BarraBotoes")),
      OkBtn(Add<Button>("OkBtn", &BarraBotoes)),
      CancelaBtn(Add<Button>("CancelaBtn", &BarraBotoes)),
      FechaBtn(Add<Button>("FechaBtn", &BarraBotoes)),
      BarraMensagem(Add<Panel>("BarraMensagem")) {
  caption = "Propostas";
  left = 263;
  top = 183;
  clientWidth = 700;
  // The height is the sum of the stacked strips: banner 65, top bar 41, notebook 222, bottom bar
  // 41 and message bar 19 give 388. The tops used below (65, 106, 328, 369) are the running sums,
  // so changing one strip's height means moving every strip under it.
  clientHeight = 388;
  border = BorderStyle::None;
  alwaysOnTop = true;
  keyPreview = true;
  color = colors::Window;
  font = Font{"System", 13, false, colors::Black};

  // The banner with its title.
  Banner.SetBounds(0, 0, clientWidth, 65);
  Banner.picture = pictures::Banner;
  Banner.stretch = true;
  // Accented letters are written as one byte each, as in Latin-1. A hex escape swallows every hex
  // digit that follows it, so a letter from a to f right after one would need the literal to be
  // split; here the next letter is an o.
  Titulo.caption = "Compor a(s) Proposta(s) do Preg\xE3o";
  Titulo.SetBounds(493, 50, 200, 13);
  Titulo.transparent = true;
  Titulo.parentFont = false;
  Titulo.font = Font{"MS Sans Serif", 11, false, colors::White};

  // The tab order: the notebook's tab and its boxes, the bottom buttons, then the top bar.
  Paginas.tabOrder = 0;
  BarraBotoes.tabOrder = 1;
  BarraNavegacao.tabOrder = 2;

  // The top bar: navigation and Alterar.
  BarraNavegacao.SetBounds(0, 65, clientWidth, 41);
  BarraNavegacao.color = colors::White;
  // The four navigation buttons are 88 wide and one pixel apart, hence the lefts 2, 91, 180 and
  // 269. Alterar begins at 369, which leaves a gap of 12 after the last of them.
  BarButton(PrimeiroBtn, 2, 3, 88, 35, "&Primeiro", pictures::First);
  BarButton(AnteriorBtn, 91, 3, 88, 35, "&Anterior", pictures::Prior);
  BarButton(ProximoBtn, 180, 3, 88, 35, "P&r\xF3ximo", pictures::Next);
  BarButton(UltimoBtn, 269, 3, 88, 35, "\xDA&ltimo", pictures::Last);
  BarButton(AlteraBtn, 369, 3, 88, 35, "&Alterar", pictures::Edit);
  // This counter is used again for each group of controls. It runs on past the loop to number
  // PlanilhaBtn and is set back to 0 for the page and for the bottom bar.
  int order = 0;
  for (Button* b : {&PrimeiroBtn, &AnteriorBtn, &ProximoBtn, &UltimoBtn, &AlteraBtn}) {
    b->tabOrder = order++;
  }
  // Beside them, in the bar's free space, the price sheet. Its access letter is one that no other
  // control of the window uses; it is no tab stop, so Tab and Enter walk the window as before.
  BarButton(PlanilhaBtn, 466, 3, 88, 35, "Pla&nilha", pictures::Sheet);
  PlanilhaBtn.tabStop = false;
  PlanilhaBtn.hint = "Planilha de Pre\xE7os: todos os \xEDtens, colar e importar pre\xE7os";
  PlanilhaBtn.showHint = true;
  // The loop above gave out 0 to 4, so order is 5 here.
  PlanilhaBtn.tabOrder = order;

  // The notebook with its one page.
  Paginas.SetBounds(0, 106, clientWidth, 222);
  Paginas.pageCaption = "Pr&incipal";
  Paginas.tabFont = Font{"Arial Black", 11, false, colors::Navy};
  Paginas.cursor = Cursor::Hand;
  Paginas.tabStop = true;

  PageLabel(LabelNumPregao, NumPregaoEdit, "N\xFAmero do Preg\xE3o:", 12, 5);
  LabelNumPregao.font = Font{"MS Sans Serif", 13, false, colors::Black};
  // PageLabel has already sized the label for kTextFont. With the font replaced, the size is set
  // again, now with a line height of 16.
  LabelNumPregao.AutoSizeFixedPitch(kCharWidth, 16);
  PageBox(NumPregaoEdit, Dataproposta, PropostaField::NUM_PREGAO, 133, 2, 121, "");
  // These settings undo some of PageBox's defaults for this one box (height 21, its own font), so
  // they must stay after that call.
  NumPregaoEdit.height = 22;
  NumPregaoEdit.parentFont = true;
  NumPregaoEdit.enabled = false;
  NumPregaoEdit.readOnly = true;

  PageLabel(LabelItem, ItemEdit, "N\xBA Sequencial do Lote/\xCDtem:", 288, 4);
  PageBox(ItemEdit, Dataproposta, PropostaField::Nitem, 479, 2, 85,
          "N\xFAmero sequencial de \xEDtens");
  ItemEdit.readOnly = true;
  // Turns off the upper case that PageBox has just switched on.
  ItemEdit.upperCase = false;

  PageLabel(LabelDescricao, DescricaoEdit, "Nome B\xE1sico:", 17, 32);
  PageBox(DescricaoEdit, Dataproposta, PropostaField::DESCRICAO, 101, 29, 564,
          "Nome b\xE1sico (simplificado) do \xEDtem");
  DescricaoEdit.readOnly = true;

  PageLabel(LabelMarca, MarcaEdit, "Marca:", 57, 58, colors::Red);
  PageBox(MarcaEdit, Dataproposta, PropostaField::MARCA, 100, 55, 564, "Marca");

  PageLabel(LabelUnidade, UnidadeEdit, "Unid. Medida:", 10, 82);
  PageBox(UnidadeEdit, Dataproposta, PropostaField::UNIDADE, 100, 80, 498, "Unidade de Medida");
  UnidadeEdit.readOnly = true;

  PageLabel(LabelStatus, StatusBox, "Status:", 50, 108, colors::Red);
  PageBox(StatusBox, Dataproposta, PropostaField::STATUS, 100, 104, 145, "Status");
  StatusBox.height = 23;
  StatusBox.itemHeight = 15;
  // The entries are the same constants that OkBtnClick compares the text with, so a status picked
  // from the list passes the check. A new status has to be added in both places.
  StatusBox.items = {kCotou, kNaoCotou};

  PageLabel(LabelQuantidade, QuantidadeEdit, "Quantidade:", 23, 132);
  PageBox(QuantidadeEdit, Dataproposta, PropostaField::QTD, 99, 130, 100, "Quantidade de \xEDtens");
  QuantidadeEdit.readOnly = true;

  PageLabel(LabelPrecoUnitario, PrecoUnitarioEdit, "Pre\xE7o Unit\xE1rio:", 202, 133, colors::Red);
  PageBox(PrecoUnitarioEdit, Dataproposta, PropostaField::PR_UNITA, 312, 131, 204,
          "Pre\xE7o Unit\xE1rio");

  PageLabel(LabelPrecoTotal, PrecoTotalEdit, "Pre\xE7o Total:", 7, 158, colors::Red);
  PageBox(PrecoTotalEdit, Dataproposta, PropostaField::PR_TOTAL, 99, 156, 196, "Pre\xE7o Total");

  // Numbering starts again at 0 because these boxes have the notebook as parent, not the top bar.
  order = 0;
  // The list needs a single element type for the loop to deduce, hence the cast of the one
  // ComboBox to its base. The order written here is the order of tabbing, read-only boxes
  // included.
  for (EditBox* b :
       {&NumPregaoEdit, &ItemEdit, &DescricaoEdit, &MarcaEdit, &UnidadeEdit,
        static_cast<EditBox*>(&StatusBox), &QuantidadeEdit, &PrecoUnitarioEdit, &PrecoTotalEdit}) {
    b->tabOrder = order++;
  }

  // The bottom bar with OK, Cancelar and Fechar, their hints shown as tooltips.
  BarraBotoes.SetBounds(0, 328, clientWidth, 41);
  BarraBotoes.color = kBarColor;
  BarraBotoes.bevel = Bevel::None;
  BarButton(OkBtn, 242, 11, 97, 27, "&OK", pictures::Ok);
  BarButton(CancelaBtn, 342, 11, 100, 27, "&Cancelar", pictures::Cancel);
  BarButton(FechaBtn, 450, 11, 97, 27, "&Fechar", pictures::Close);
  OkBtn.hint = "Confirma o Ajuste";
  CancelaBtn.hint = "Cancela o Ajuste";
  FechaBtn.hint = "Fecha a Janela";
  order = 0;
  for (Button* b : {&OkBtn, &CancelaBtn, &FechaBtn}) {
    b->showHint = true;
    b->tabOrder = order++;
  }

  // The message bar along the bottom edge.
  BarraMensagem.SetBounds(0, 369, clientWidth, 19);
  BarraMensagem.color = kBarColor;
  BarraMensagem.bevel = Bevel::Lowered;
  BarraMensagem.alignment = TextAlign::Left;
  BarraMensagem.parentFont = false;
  BarraMensagem.font = Font{"MS Sans Serif", 11, false, colors::Black};
  // Shown only until FormCreate replaces it with a blank.
  BarraMensagem.caption = " Mensagem";

  // Handlers. The buttons follow the table's state (DatapropostaStateChange).
  PrimeiroBtn.OnClick = [this] { PrimeiroBtnClick(); };
  AnteriorBtn.OnClick = [this] { AnteriorBtnClick(); };
  ProximoBtn.OnClick = [this] { ProximoBtnClick(); };
  UltimoBtn.OnClick = [this] { UltimoBtnClick(); };
  AlteraBtn.OnClick = [this] { AlteraBtnClick(); };
  PlanilhaBtn.OnClick = [this] { PlanilhaBtnClick(); };
  OkBtn.OnClick = [this] { OkBtnClick(); };
  CancelaBtn.OnClick = [this] { CancelaBtnClick(); };
  FechaBtn.OnClick = [this] { FechaBtnClick(); };
  // The key arrives by reference and is handed on the same way, so the handler's change to it
  // reaches the caller.
  OnKeyPress = [this](char& key) { FormKeyPress(key); };
  OnClose = [this] { FormClose(); };
  // The data link belongs to the session, not to the window, so this handler would outlast the
  // window if the destructor did not take it off again.
  Dataproposta.OnStateChange = [this] { DatapropostaStateChange(); };
}

// Shared ending of every failed check in OkBtnClick. It touches neither the table nor the box's
// text, so the user goes on from what was typed.
void TCadastro01::Refuse(const char* message, EditBox& box) {
  App().MessageBox(message);
  box.SetFocus();
}

void TCadastro01::OkBtnClick() {
  // The trim serves the comparison only: the field receives the box's own text. The events it
  // lets run are the old program's, kept on purpose.
  const std::string status =
      TrimSpaces(StatusBox.Text(), [this] { App().GetDesktop().ProcessEvents(); });
  // Both sides are compared as text, exactly and with regard to case. An empty box or a partly
  // typed status matches neither constant and is refused.
  if (status != kCotou && status != kNaoCotou) {
    Refuse("Informe o Campo Status!", StatusBox);
    return;
  }
  // This check and the two after it ask only whether there is any text at all. A price of 0
  // passes, and the total is not compared here with quantity times unit price.
  if (QuantidadeEdit.Text().empty()) {
    Refuse("Informe o Campo Quantidade!", QuantidadeEdit);
    return;
  }
  if (PrecoUnitarioEdit.Text().empty()) {
    Refuse("Informe o Pre\xE7o Unit\xE1rio!", PrecoUnitarioEdit);
    return;
  }
  if (PrecoTotalEdit.Text().empty()) {
    Refuse("Informe o Pre\xE7o Total!", PrecoTotalEdit);
    return;
  }
  // Reached only when no check has returned early, so a refused row never gets as far as Post.
  IBProposta.Post();
}

void TCadastro01::FormKeyPress(char& key) {
  EscClosesEnterActsAsTab(key);
}

TCadastro01::~TCadastro01() {
  // The handler holds this window's address. Left in place, the next state change of the table
  // would call into a window that no longer exists.
  Dataproposta.OnStateChange = nullptr;  // the session outlives the window
}

void TCadastro01::FormClose() {
  // The test is needed because calling an empty std::function throws.
  if (whenClosed) whenClosed();
}

void TCadastro01::DatapropostaStateChange() {
  // The state is read once and every button is set from that one answer, so the two groups cannot
  // disagree. After Alterar, for example, editing is true: OK and Cancelar are enabled, while
  // Fechar, the four navigation buttons, Alterar and Planilha are disabled. Post or Cancel brings
  // the reverse once editing has ended.
  const bool editing = IBProposta.Editing();
  OkBtn.enabled = editing;
  CancelaBtn.enabled = editing;
  FechaBtn.enabled = !OkBtn.enabled;
  for (Button* b : {&PrimeiroBtn, &AnteriorBtn, &ProximoBtn, &UltimoBtn, &AlteraBtn}) {
    b->enabled = !editing;
  }
  // The sheet stores rows itself: it opens only while no row is being edited here.
  PlanilhaBtn.enabled = !editing;
}

void TCadastro01::PlanilhaBtnClick() {
  // The move goes to the row that is already current, so it serves only as a test of the table. It
  // has to come before the sheet is shown.
  IBProposta.MoveTo(IBProposta.RecNo());  // a closed table fails here
  if (showPriceSheet) showPriceSheet();
}

}  // namespace pregao
