// The window "Dados da Proposta": its controls as declared, the checks of its two boxes that hold
// numbers, and the answers kept in the user's settings.
#include "app/proposal_data_window.h"

#include <cctype>

#include "app/program_dialog.h"
#include "common/trim.h"
#include "regional/regional.h"
#include "regional/run_time_errors.h"

namespace pregao {

namespace {

// The check box's key in the user's settings: "1" when ticked.
constexpr const char* kNaoCotadosKey = "proposta/naocotados";

std::string Trimmed(const std::string& text) {
  return std::string(BlankTrimmed(text));
}

// The date box's day; none when it is blank. Throws ConvertError "'%s' is not a valid date".
std::optional<Date> DateOf(const std::string& text) {
  const std::string t = Trimmed(text);
  if (t.empty()) return std::nullopt;
  return TextToDate(t);
}

// The validity in days, digits alone; blank when none. Throws ConvertError
// "'%s' is not a valid integer value".
std::string DaysOf(const std::string& text) {
  const std::string t = Trimmed(text);
  for (const char c : t) {
    if (!std::isdigit(static_cast<unsigned char>(c))) {
      throw ConvertError(QuotedMessage(t, "is not a valid integer value"));
    }
  }
  return t;
}

}  // namespace

TFormDadosProposta::TFormDadosProposta(Application& app)
    : Form(app, "TFormDadosProposta"),
      LabelLocal(Add<Label>("LabelLocal")),
      EdLocal(Add<EditBox>("EdLocal")),
      LabelData(Add<Label>("LabelData")),
      EdData(Add<EditBox>("EdData")),
      LabelValidade(Add<Label>("LabelValidade")),
      EdValidade(Add<EditBox>("EdValidade")),
      LabelEntrega(Add<Label>("LabelEntrega")),
      EdEntrega(Add<EditBox>("EdEntrega")),
      LabelPagamento(Add<Label>("LabelPagamento")),
      EdPagamento(Add<EditBox>("EdPagamento")),
      LabelBanco(Add<Label>("LabelBanco")),
      EdBanco(Add<EditBox>("EdBanco")),
      LabelAgencia(Add<Label>("LabelAgencia")),
      EdAgencia(Add<EditBox>("EdAgencia")),
      LabelConta(Add<Label>("LabelConta")),
      EdConta(Add<EditBox>("EdConta")),
      CkNaoCotados(Add<CheckBox>("CkNaoCotados")),
      OkBtn(Add<Button>("OkBtn")),
      CancelaBtn(Add<Button>("CancelaBtn")) {
  DeclareProgramDialog(*this, "Dados da Proposta", 460);
  clientHeight = 300;

  // One row for each box: its label at the left, the box after it, in tab order from the top.
  const struct {
    Label& label;
    EditBox& box;
    const char* caption;
    int width;
    int maxLength;
  } rows[] = {
      {LabelLocal, EdLocal, "Local (cidade/UF):", 280, 60},
      {LabelData, EdData, "Data:", 90, 10},
      {LabelValidade, EdValidade, "Validade (dias):", 50, 4},
      {LabelEntrega, EdEntrega, "Prazo de entrega:", 280, 80},
      {LabelPagamento, EdPagamento,
       "Condi\xE7\xF5"
       "es de pagamento:",
       280, 80},
      {LabelBanco, EdBanco, "Banco:", 280, 40},
      {LabelAgencia, EdAgencia, "Ag\xEAncia:", 120, 20},
      {LabelConta, EdConta, "Conta:", 120, 20},
  };
  int rowTop = 14;
  int tabOrder = 0;
  for (const auto& row : rows) {
    row.label.caption = row.caption;
    row.label.SetBounds(12, rowTop + 3, 0, 0);
    row.label.focusControl = &row.box;
    row.box.SetBounds(165, rowTop, row.width, 21);
    row.box.maxLength = row.maxLength;
    row.box.tabOrder = tabOrder++;
    rowTop += 30;
  }

  // In the free space at the right of the last box (the account's), after it in the tab order.
  CkNaoCotados.SetBounds(300, rowTop - 30 + 2, 152, 17);
  CkNaoCotados.caption = "&Incluir itens n\xE3o cotados";
  CkNaoCotados.hint = "Imprime tamb\xE9m os itens n\xE3o cotados, marcados como tais";
  CkNaoCotados.showHint = true;
  CkNaoCotados.tabOrder = tabOrder++;

  OkBtn.SetBounds(145, rowTop + 12, 80, 27);
  OkBtn.caption = "&OK";
  OkBtn.hint = "Gera a proposta em PDF";
  OkBtn.showHint = true;
  OkBtn.cursor = Cursor::Hand;
  OkBtn.tabOrder = tabOrder++;
  CancelaBtn.SetBounds(235, rowTop + 12, 80, 27);
  CancelaBtn.caption = "&Cancelar";
  CancelaBtn.hint = "Fecha a Janela";
  CancelaBtn.showHint = true;
  CancelaBtn.cursor = Cursor::Hand;
  CancelaBtn.isCancel = true;
  CancelaBtn.tabOrder = tabOrder++;
  clientHeight = rowTop + 52;

  // Each showing starts in the first box.
  OnShow = [this] { EdLocal.SetFocus(); };
  OnKeyPress = [this](char& key) { FormKeyPress(key); };
  OkBtn.OnClick = [this] { OkBtnClick(); };
  CancelaBtn.OnClick = [this] { CancelaBtnClick(); };
}

// The kept boxes' keys in the user's settings, in the order of KeptBoxes.
constexpr std::array<const char*, 7> kKeptKeys = {
    "proposta/local", "proposta/validade", "proposta/entrega", "proposta/pagamento",
    "proposta/banco", "proposta/agencia",  "proposta/conta"};

std::array<std::pair<EditBox*, const char*>, 7> TFormDadosProposta::KeptBoxes() {
  const std::array<EditBox*, 7> boxes = {&EdLocal, &EdValidade, &EdEntrega, &EdPagamento,
                                         &EdBanco, &EdAgencia,  &EdConta};
  std::array<std::pair<EditBox*, const char*>, 7> kept;
  for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = {boxes[i], kKeptKeys[i]};
  return kept;
}

std::array<std::string, 7> TFormDadosProposta::KeptTexts(Desktop& desktop) {
  std::array<std::string, 7> texts;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    texts[i] = desktop.ReadSetting(kKeptKeys[i]).value_or(std::string());
  }
  if (!desktop.ReadSetting(kKeptKeys[1])) texts[1] = "60";
  return texts;
}

ProposalConditions TFormDadosProposta::KeptConditions(Desktop& desktop) {
  const std::array<std::string, 7> t = KeptTexts(desktop);
  ProposalConditions c;
  c.place = Trimmed(t[0]);
  c.date = Today();
  // A validity kept by hand in the file that is not a number is left out, as an empty one is.
  try {
    c.validityDays = DaysOf(t[1]);
  } catch (const ConvertError&) {
  }
  c.deliveryTime = Trimmed(t[2]);
  c.paymentTerms = Trimmed(t[3]);
  c.bank = Trimmed(t[4]);
  c.branch = Trimmed(t[5]);
  c.account = Trimmed(t[6]);
  return c;
}

void TFormDadosProposta::FormKeyPress(char& key) {
  EscClosesEnterActsAsTab(key);
}

void TFormDadosProposta::OkBtnClick() {
  try {
    DateOf(EdData.Text());
  } catch (const ConvertError&) {
    EdData.SetFocus();
    throw;
  }
  try {
    DaysOf(EdValidade.Text());
  } catch (const ConvertError&) {
    EdValidade.SetFocus();
    throw;
  }
  confirmed_ = true;
  Close();
}

ProposalConditions TFormDadosProposta::Conditions() const {
  ProposalConditions c;
  c.place = Trimmed(EdLocal.Text());
  c.date = DateOf(EdData.Text());
  c.validityDays = DaysOf(EdValidade.Text());
  c.deliveryTime = Trimmed(EdEntrega.Text());
  c.paymentTerms = Trimmed(EdPagamento.Text());
  c.bank = Trimmed(EdBanco.Text());
  c.branch = Trimmed(EdAgencia.Text());
  c.account = Trimmed(EdConta.Text());
  c.includeNotQuoted = CkNaoCotados.checked;
  return c;
}

bool TFormDadosProposta::Ask(ProposalConditions& conditions) {
  Desktop& desktop = App().GetDesktop();
  const std::array<std::string, 7> kept = KeptTexts(desktop);
  const auto boxes = KeptBoxes();
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i].first->SetText(kept[i]);
  CkNaoCotados.checked = desktop.ReadSetting(kNaoCotadosKey) == std::optional<std::string>("1");
  EdData.SetText(DateToText(Today()));
  confirmed_ = false;
  ShowModal();
  if (!confirmed_) return false;
  conditions = Conditions();
  for (const auto& [box, key] : KeptBoxes()) desktop.WriteSetting(key, Trimmed(box->Text()));
  desktop.WriteSetting(kNaoCotadosKey, CkNaoCotados.checked ? "1" : "0");
  return true;
}

}  // namespace pregao
