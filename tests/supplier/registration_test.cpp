// The supplier's registration replayed headless: every trace of the table, with the messages in
// order and where each appeared, the beeps, the focus, the table's state, the buttons and the
// records as the export writes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/message_windows.h"
#include "exchange/line_format.h"
#include "regional/regional.h"
#include "supplier/supplier_traces.h"
#include "supplier/supplier_window.h"
#include "support/exchange_helpers.h"
#include "support/find_control.h"
#include "support/scripted_desktop.h"
#include "support/typing.h"

namespace pregao {
namespace {

using supplier_traces::Trace;

using ListeningDesktop = supplier_traces::ListeningDesktop<ScriptedDesktop>;

// Drives the window as the renderer would: each user action goes through the application's one
// error handler.
class HeadlessDriver {
 public:
  HeadlessDriver() : app(desk), w(app, session), message(app) {
    w.numpregText = [this] { return numberBoxText; };
    w.showMessageWindow = [this](const std::string& text) { ShowMessageWindow(message, text); };
  }
  void Show() {
    app.Run([&] { w.Show(); });
  }
  void Numpreg(const std::string& text) { numberBoxText = text; }
  void Click(const std::string& name) {
    Control* c = FindControl(w, name);
    ASSERT_NE(c, nullptr) << name;
    app.Run([&] { w.UserClick(*c); });
  }
  void Type(const std::string& keys) {
    for (char key : keys) {
      if (key == '\t') {
        app.Run([&] { w.UserTab(false); });
      } else {
        app.Run([&] { pregao::Type(w, std::string(1, key)); });
      }
    }
  }
  void Alt(char letter) {
    app.Run([&] { w.UserAccessKey(letter); });
  }

  ListeningDesktop desk;
  Application app;
  Session session;
  Tcadastro_fornecedor w;
  TFormMensagem message;
  std::string numberBoxText = "012/2008";
};

class Registration : public ::testing::TestWithParam<Trace> {
 protected:
  void SetUp() override { ApplyRegionalSettings(); }
};

TEST_P(Registration, Trace) {
  const Trace& trace = GetParam();
  HeadlessDriver d;
  if (trace.imported) d.w.IBFornecedor.CreateEmpty();
  supplier_traces::Replay(d, trace.steps);

  EXPECT_EQ(d.desk.said, trace.said);
  const Control* focus = d.w.ActiveControl();
  EXPECT_EQ(focus != nullptr ? focus->Name() : "", trace.focus);
  EXPECT_EQ(d.w.IBFornecedor.State(), trace.state);
  EXPECT_EQ(supplier_traces::EnabledButtons(d.w), trace.buttons);
  EXPECT_FALSE(d.w.CodigoEdit.enabled && trace.imported);
  EXPECT_EQ(supplier_traces::Records(d.w.IBFornecedor,
                                     [](const Table& t) { return FormatFornecedorLine(t); }),
            trace.records);
}

INSTANTIATE_TEST_SUITE_P(Supplier, Registration, ::testing::ValuesIn(supplier_traces::Traces()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace pregao
