// The names a screen reader gives the controls: a box is called by the label that names it, a
// button by its caption, without access marks, a closing colon or the blanks around.
#include <gtest/gtest.h>

#include <string>

#include "support/scripted_desktop.h"
#include "toolkit/application.h"
#include "toolkit/form_model.h"

namespace pregao {
namespace {

TEST(AccessibleName, LabelsNameTheirBoxesAndCaptionsNameTheRest) {
  ScriptedDesktop desk;
  Application app(desk);
  Form form(app, "TTeste");
  auto& label = form.Add<Label>("label");
  auto& box = form.Add<EditBox>("box");
  auto& unlabelled = form.Add<EditBox>("unlabelled");
  auto& button = form.Add<Button>("button");
  auto& pages = form.Add<PageControl>("pages");
  auto& text = form.Add<Label>("text", nullptr, ControlKind::Label3D);
  auto& picture = form.Add<Picture>("picture");
  label.focusControl = &box;
  unlabelled.accessibleName = "CNPJ";
  pages.pageCaption = "Pr&incipal";
  picture.caption = "ignored";

  struct Case {
    Control* control;
    std::string caption;
    std::string name;
  };
  const Case cases[] = {
      {&label, "CPF:", "CPF"},  // the label itself reads its text
      {&box, "", "CPF"},        // the box reads its label's
      {&unlabelled, "", "CNPJ"},
      {&button, " &Buscar Preg\xE3o     ", "Buscar Preg\xE3o"},
      {&button, "&Sair                  ", "Sair"},
      {&button, "Salvar && &Sair", "Salvar & Sair"},
      {&pages, "", "Principal"},
      {&text, "  CPF: 1 & 2\r\n", "CPF: 1 & 2"},  // a raised text is drawn as it stands
      {&picture, "", ""},
  };
  for (const Case& c : cases) {
    if (c.control == &label) label.caption = c.caption;
    if (c.control == &button || c.control == &text) c.control->caption = c.caption;
    EXPECT_EQ(form.AccessibleNameOf(*c.control), c.name) << c.control->Name() << " " << c.caption;
  }
  label.caption = " &Nome do Representante : ";
  EXPECT_EQ(form.AccessibleNameOf(box), "Nome do Representante");
  EXPECT_EQ(form.LabelOf(box), &label);
  EXPECT_EQ(form.LabelOf(unlabelled), nullptr);
}

}  // namespace
}  // namespace pregao
