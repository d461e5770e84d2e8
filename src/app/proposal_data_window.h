#pragma once

// The window "Dados da Proposta": what a proposal needs that the tables do not hold.
#include <array>
#include <string>

#include "document/proposal_document.h"
#include "toolkit/application.h"
#include "toolkit/form_model.h"

namespace pregao {

// Place, date, validity, delivery, payment and bank of the proposal; each may stay empty; and
// whether the items not quoted go on the paper too ("Incluir itens não cotados", off unless
// ticked). Enter moves from box to box as in the other windows; "&OK" checks the date and the
// validity and closes the window, "&Cancelar" or Esc closes it without a proposal. The answers
// are kept in the user's settings for the next run.
class TFormDadosProposta : public Form {
 public:
  explicit TFormDadosProposta(Application& app);

  Label& LabelLocal;
  EditBox& EdLocal;
  Label& LabelData;
  EditBox& EdData;
  Label& LabelValidade;
  EditBox& EdValidade;
  Label& LabelEntrega;
  EditBox& EdEntrega;
  Label& LabelPagamento;
  EditBox& EdPagamento;
  Label& LabelBanco;
  EditBox& EdBanco;
  Label& LabelAgencia;
  EditBox& EdAgencia;
  Label& LabelConta;
  EditBox& EdConta;
  CheckBox& CkNaoCotados;
  Button& OkBtn;
  Button& CancelaBtn;

  // Shows the window modally, the boxes filled from the user's settings and the date with today;
  // answers whether the user confirmed, and then fills conditions and keeps the answers.
  bool Ask(ProposalConditions& conditions);

  void FormKeyPress(char& key);
  // Checks the date and the validity (a failure throws its conversion error and the window stays
  // open with the focus on the box), then closes the window as confirmed.
  void OkBtnClick();
  void CancelaBtnClick() { Close(); }

  // The conditions the boxes hold (the date and the validity as OkBtnClick checks them).
  ProposalConditions Conditions() const;
  // The conditions kept in the user's settings by the last confirmed showing, dated today; the
  // validity 60 days when none was kept.
  static ProposalConditions KeptConditions(Desktop& desktop);

 private:
  // Each kept box with its key in the user's settings.
  std::array<std::pair<EditBox*, const char*>, 7> KeptBoxes();
  // The keys' texts kept, as the boxes hold them.
  static std::array<std::string, 7> KeptTexts(Desktop& desktop);
  bool confirmed_ = false;
};

}  // namespace pregao
