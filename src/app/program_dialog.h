#pragma once

// How the program's own windows beside the road of a pregão are declared ("Dados da Proposta",
// "Minha Empresa", "Documentos do Pregão" and its editor): a dialog frame, centred on the screen,
// always on top, every key seen by the window first, the window's colour and the boxes' font.
#include <string>

#include "toolkit/form_model.h"

namespace pregao {

inline void DeclareProgramDialog(Form& form, std::string caption, int clientWidth) {
  form.caption = std::move(caption);
  form.border = BorderStyle::Dialog;
  form.position = FormPosition::ScreenCenter;
  form.alwaysOnTop = true;
  form.keyPreview = true;
  form.clientWidth = clientWidth;
  form.frameWidth = 6;
  form.frameHeight = 25;
  form.color = colors::Window;
  form.font = Font{"MS Sans Serif", 11, false, colors::Black};
}

}  // namespace pregao
