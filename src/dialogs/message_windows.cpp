// The message window and the question window: their controls as declared, and showing a message.
#include "dialogs/message_windows.h"

#include "toolkit/picture_ids.h"

namespace pregao {

namespace {

// Builds the message and question dialogs and shows the first of them. Both constructors lay out
// their controls through the same small helpers, starting with this one. ShowMessageWindow fits an
// existing message window to each new text before showing it, so one window serves many messages.
// The question window leaves its answer, "S" or "N", in the caption of a hidden label.
void DialogFrame(Form& form, const char* caption, int width, int height) {
  form.caption = caption;
  form.border = BorderStyle::Dialog;
  form.position = FormPosition::ScreenCenter;
  form.alwaysOnTop = true;
  form.color = colors::White;
  form.clientWidth = width;
  form.clientHeight = height;
  form.frameWidth = TFormMensagem::kFrameWidth;
  form.frameHeight = TFormMensagem::kFrameHeight;
}

// Takes its size from the form's client area, so DialogFrame has to run before it.
void Background(Form& form, Picture& image) {
  image.SetBounds(0, 0, form.clientWidth, form.clientHeight);
  image.picture = pictures::Background;
  image.stretch = true;
  image.transparent = true;
}

void RaisedText(Label& label, int left, int top, const char* font, int pixels, bool bold,
                const char* text) {
  label.left = left;
  label.top = top;
  label.parentFont = false;
  label.font = Font{font, pixels, bold, colors::Blue};
  label.transparent = true;
  label.caption = text;
}

void DialogButton(Button& b, ButtonKind kind, int left, int top, const char* caption,
                  const char* hint) {
  b.buttonKind = kind;
  b.SetBounds(left, top, 75, 25);
  b.caption = caption;
  b.hint = hint;
  b.showHint = true;
  b.cursor = Cursor::Hand;
}

// The character cell for the message window's Courier New text. The width matches the 7 by which
// ShowMessageWindow multiplies the text's length, so the two should change together.
constexpr int kCharWidth = 7;
constexpr int kLineHeight = 15;

}  // namespace

TFormMensagem::TFormMensagem(Application& app)
    : Form(app, "TFormMensagem"),
      Image1(Add<Picture>("Image1")),
      Imagem(Add<Picture>("Imagem")),
      Frase(Add<Label>("Frase", nullptr, ControlKind::Label3D)),
      BtnOk(Add<Button>("BtnOk")) {
  DialogFrame(*this, "Mensagem", 380, 144);
  Background(*this, Image1);
  Imagem.SetBounds(3, 15, 32, 32);
  Imagem.picture = pictures::Information;
  Imagem.transparent = true;
  // The text is a placeholder that ShowMessageWindow replaces.
  RaisedText(Frase, 41, 21, "Courier New", 12, true, "texto da mensagem");
  Frase.AutoSizeFixedPitch(kCharWidth, kLineHeight);
  DialogButton(BtnOk, ButtonKind::Ok, 160, 108, "&OK", "Confirma");
  BtnOk.isDefault = true;
  // The handler captures this, so the window must stay at its address for as long as the button
  // can be clicked.
  BtnOk.OnClick = [this] { BtnOkClick(); };
}

void ShowMessageWindow(TFormMensagem& window, const std::string& text) {
  // Seven pixels for each byte plus 70 for what surrounds the text: 40 characters give 350. Up to
  // 25 characters come to 245 at most, so the minimum of 250 applies.
  int width = 7 * static_cast<int>(text.size()) + 70;
  if (width < 250) width = 250;
  window.SetOuterWidth(width);
  // The background was sized once in the constructor and must be set to the new client width, read
  // after SetOuterWidth.
  window.Image1.width = window.clientWidth;
  // Centres the button using 80 for its width, slightly more than its 75; an outer width of 250
  // puts it at 85.
  window.BtnOk.left = (window.OuterWidth() - 80) / 2;
  window.Frase.caption = text;
  window.Frase.AutoSizeFixedPitch(kCharWidth, kLineHeight);
  window.App().GetDesktop().Beep();
  // Comes last, so that the size, the text and the button's place are settled before the window
  // appears.
  window.ShowModal();
}

TFormPergunta::TFormPergunta(Application& app)
    : Form(app, "TFormPergunta"),
      Image1(Add<Picture>("Image1")),
      Imagem(Add<Picture>("Imagem")),
      Frase(Add<Label>("Frase", nullptr, ControlKind::Label3D)),
      BtnSim(Add<Button>("BtnSim")),
      BtnNao(Add<Button>("BtnNao")),
      Resposta(Add<Label>("Resposta")) {
  DialogFrame(*this, "Pergunta", 446, 176);
  Background(*this, Image1);
  Imagem.SetBounds(3, 26, 32, 32);
  Imagem.picture = pictures::Question;
  Imagem.transparent = true;
  RaisedText(Frase, 47, 35, "Arial", 12, false, "Texto da pergunta");
  DialogButton(BtnSim, ButtonKind::Yes, 64, 141, "&Sim", "Confirma");
  BtnSim.isDefault = true;
  BtnSim.tabOrder = 0;
  DialogButton(BtnNao, ButtonKind::No, 248, 141, "&N\xE3o", "Cancela");
  BtnNao.isCancel = true;
  BtnNao.tabOrder = 1;
  Resposta.SetBounds(384, 26, 60, 16);
  Resposta.parentFont = false;
  Resposta.font = Font{"System", 13, true, colors::Maroon};
  Resposta.caption = "Resposta";
  // The label is never meant for the eye here: it carries the answer, and its first caption is
  // neither "S" nor "N".
  Resposta.visible = false;
  OnShow = [this] { FormShow(); };
  BtnSim.OnClick = [this] { BtnSimClick(); };
  BtnNao.OnClick = [this] { BtnNaoClick(); };
}

void TFormPergunta::BtnSimClick() {
  // The answer is written before Close, so it is already in place for whatever runs when the
  // window closes; BtnNaoClick keeps the same order.
  Resposta.caption = "S";
  Close();
}

void TFormPergunta::BtnNaoClick() {
  Resposta.caption = "N";
  Close();
}

}  // namespace pregao
