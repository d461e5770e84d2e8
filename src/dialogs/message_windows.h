#pragma once

// The message window TFormMensagem with ShowMessageWindow, and the question window TFormPergunta.
#include <string>

#include "toolkit/application.h"
#include "toolkit/form_model.h"

namespace pregao {

// The message window: an information icon, the text drawn raised, one OK button. Its frame adds
// this much to the client width.
class TFormMensagem : public Form {
 public:
  static constexpr int kFrameWidth = 6;
  static constexpr int kFrameHeight = 25;
  explicit TFormMensagem(Application& app);

  Picture& Image1;  // the background, beneath everything else
  Picture& Imagem;
  Label& Frase;
  Button& BtnOk;

  void BtnOkClick() { Close(); }
};

// Puts the text into the message window, sizes the window to it, beeps and shows it modally.
void ShowMessageWindow(TFormMensagem& window, const std::string& text);

// The question window: a question mark, the text drawn raised, "&Sim" and "&Não". The answer is
// left in the hidden label Resposta as "S" or "N" (kept from the old program); who asks clears it.
class TFormPergunta : public Form {
 public:
  explicit TFormPergunta(Application& app);

  Picture& Image1;
  Picture& Imagem;
  Label& Frase;
  Button& BtnSim;
  Button& BtnNao;
  Label& Resposta;

  void FormShow() { BtnSim.SetFocus(); }
  void BtnSimClick();
  void BtnNaoClick();
};

}  // namespace pregao
