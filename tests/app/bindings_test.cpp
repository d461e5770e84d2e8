// The data-aware boxes of the five windows against the fields of their tables: a box bound to a
// field that is not there shows nothing and stores nothing, and a field shorter than what its box
// writes cuts the text without a word.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/window_set.h"
#include "support/scripted_desktop.h"
#include "toolkit/edit_mask.h"

namespace pregao {
namespace {

TEST(WindowBindings, EveryBoxNamesAFieldLongEnoughForWhatItWrites) {
  ScriptedDesktop desk;
  Application app(desk);
  Windows windows;
  CreateWindows(app, windows);
  int bound = 0;
  for (Form* form : app.Forms()) {
    for (const auto& control : form->Controls()) {
      const auto* box = dynamic_cast<const EditBox*>(control.get());
      if (box == nullptr || box->Link() == nullptr) continue;
      ++bound;
      SCOPED_TRACE(form->ClassName() + "." + box->Name() + " bound to " + box->FieldName());
      const int field = box->FieldIndex();
      ASSERT_GE(field, 0) << "no such field in " << box->Link()->GetTable().Name();
      const FieldDef& def = box->Link()->GetTable().Fields()[static_cast<std::size_t>(field)];
      const EditMask mask = box->Mask();
      if (def.kind == FieldKind::String && !mask.Empty() && mask.SaveLiterals()) {
        EXPECT_GE(static_cast<std::size_t>(def.size), mask.Length()) << "the masked text is cut";
      }
    }
  }
  EXPECT_GE(bound, 10);

  // The proposal window writes either status whole.
  const Table& proposta = windows.menuprincipal->IBProposta;
  const auto statusSize = static_cast<std::size_t>(
      proposta.Fields()[static_cast<std::size_t>(proposta.FieldIndex("STATUS"))].size);
  EXPECT_GE(statusSize, std::strlen(TCadastro01::kCotou));
  EXPECT_GE(statusSize, std::strlen(TCadastro01::kNaoCotou));
}

// Each window is made over the session alone, in any order: they all reach the session's tables,
// and the proposal window's buttons follow its table before any main window exists.
TEST(WindowBindings, WindowsAreMadeInAnyOrderOverOneSession) {
  ScriptedDesktop desk;
  Application app(desk);
  Session session;
  TFormMensagem message(app);
  TCadastro01 proposal(app, session);
  Tcadastro_fornecedor supplier(app, session);
  session.IBProposta.CreateEmpty();
  session.IBProposta.Insert();
  EXPECT_TRUE(proposal.OkBtn.enabled);
  EXPECT_FALSE(proposal.FechaBtn.enabled);
  session.IBProposta.Cancel();
  EXPECT_FALSE(proposal.OkBtn.enabled);
  EXPECT_TRUE(proposal.ProximoBtn.enabled);

  Tmenuprincipal menu(app, session);
  EXPECT_EQ(&menu.IBProposta, &proposal.IBProposta);
  EXPECT_EQ(&menu.Datapregao.GetTable(), &session.IBpregao);
  EXPECT_EQ(&supplier.IBFornecedor, &session.IBFornecedor);
  // The main window's end closes the session's three tables.
  session.IBFornecedor.CreateEmpty();
  menu.FormClose();
  for (Table* t : session.Tables()) EXPECT_FALSE(t->Active()) << t->Name();
}

}  // namespace
}  // namespace pregao
