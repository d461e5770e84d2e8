// Traces of a supplier registering itself: what the user does, and what the window says, where
// the focus ends, the table's state, the buttons and the stored records. The same table is
// replayed headless and on the real widgets.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/exchange_helpers.h"
#include "support/find_control.h"
#include "tables/table.h"
#include "toolkit/form_model.h"

namespace pregao::supplier_traces {

// Steps, one string each:
//   "show"            the window is shown (with the number box's current text)
//   "numpreg:TEXT"    the main window's number box now holds TEXT
//   "click:NAME"      a mouse click on the named control
//   "type:TEXT"       keys typed into the focused control ("\r" Enter, "\t" Tab, "\b" Backspace,
//                     "\x1b" Esc)
//   "alt:L"           Alt and the letter L
// What is said, in order: "box: TEXT" (the plain message box), "window: TEXT" (the message
// window), "error: TEXT" (the error box), "beep".
struct Trace {
  const char* name;
  bool imported;  // the supplier table is open
  std::vector<std::string> steps;
  std::vector<std::string> said;
  const char* focus;
  TableState state;
  const char* buttons;               // the enabled ones among "OK Cancelar Fechar nav"
  std::vector<std::string> records;  // every record in table order, as the export writes it
};

inline void PrintTo(const Trace& trace, std::ostream* os) {
  *os << trace.name;
}

inline const std::string kOnlyF = "box: Ativo Somente para Pessoa F\xEDsica";
inline const std::string kOnlyJ = "box: Ativo Somente para Pessoa Jur\xED\x64ica";
inline const std::string kBlankCpfWindow = "window: Campo CPF est\xE1 em branco.";
inline const std::string kBlankCpfBox = "box: Campo CPF est\xE1 em branco.";
inline const std::string kBlankCnpj = "box: Campo CNPJ est\xE1 em branco.";
inline const std::string kBadCpf = "box: Este N\xFAmero de CPF n\xE3o \xE9 V\xE1lido.";
inline const std::string kBadCnpj = "box: Este N\xFAmero de CNPJ n\xE3o \xE9 V\xE1lido.";
inline const std::string kPartial = "error: ' ' is not a valid integer value";
inline const std::string kClosed =
    "error: IBFornecedor: Cannot perform this operation on a closed dataset";

// Steps that register "ACME" as a legal entity and post it; the focus ends on the RG box.
inline std::vector<std::string> RegisterAcme() {
  return {"show",        "type:ACME\r",   "type:J\r",           "type:11222333000181\r",
          "type:FULANO", "click:DBEdit1", "type:12345678909\r", "alt:O"};
}
inline const char* const kAcme = "012/2008|J||11.222.333/0001-81|ACME|FULANO|123.456.789-09||";

inline std::vector<std::string> Join(std::vector<std::string> a, std::vector<std::string> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline std::vector<Trace> Traces() {
  const TableState kInsert = TableState::Insert;
  const TableState kBrowse = TableState::Browse;
  return {
      {"EmptyPersonTypeEndsOnTheRepresentative",
       true,
       {"show", "type:ACME\r", "type:\r"},
       {kOnlyJ, kBlankCnpj},
       "EDCADFORENDE",
       kInsert,
       "OK Cancelar",
       {"012/2008||||ACME||||"}},
      {"CpfClickedBeforeAnyPersonType",
       true,
       {"show", "click:EDCADFORCPF"},
       {kOnlyF, "beep", kBlankCpfWindow},
       "EDCADFORENDE",
       kInsert,
       "OK Cancelar",
       {"012/2008||||||||"}},
      {"LowerCaseFIsNeitherFNorJ",
       true,
       {"show", "type:ACME\r", "type:f\r", "type:FULANO", "alt:O", "type:12345678909", "alt:O"},
       {kOnlyJ, kBlankCnpj, "box: Informe o CPF do Representante !"},
       "DBEdit1",
       kBrowse,
       "Fechar nav",
       {"012/2008|f|||ACME|FULANO|123.456.789-09||"}},
      {"WrongCheckDigitsComeBackUntilCleared",
       true,
       {"show", "click:DBComboBox1", "type:F\r", "type:12345678918\r", "type:\t",
        "type:\b\b\b\b\b\b\b\b\b\b\b\r"},
       {"beep", kBadCpf, "beep", kBadCpf, "beep", kBlankCpfWindow},
       "EDCADFORENDE",
       kInsert,
       "OK Cancelar",
       {"012/2008|F|   .   .   -  ||||||"}},
      {"PartlyTypedCpfIsKeptAndAcceptedByOk",
       true,
       {"show", "type:ACME\r", "type:F\r", "type:123\r", "type:FULANO\r", "click:DBEdit1",
        "type:12345678909", "alt:O"},
       {kPartial},
       "DBEdit1",
       kBrowse,
       "Fechar nav",
       {"012/2008|F|123.   .   -  ||ACME|FULANO|123.456.789-09||"}},
      {"CompanyNameOfBlanksPasses",
       true,
       {"show", "type:   ", "alt:O"},
       {"box: Informe o Campo Tipo de Pessoa!"},
       "DBComboBox1",
       kInsert,
       "OK Cancelar",
       {"012/2008||||   ||||"}},
      {"LegalEntityWithoutCpf",
       true,
       Join(RegisterAcme(), {"type:1234567\r", "type:SIM", "alt:O"}),
       {},
       "DBComboBox2",
       kBrowse,
       "Fechar nav",
       {"012/2008|J||11.222.333/0001-81|ACME|FULANO|123.456.789-09|1234567|SIM"}},
      {"CpfTypedBeforeJStaysInTheRecord",
       true,
       {"show", "type:ACME\r", "type:F\r", "type:12345678909\r", "click:DBComboBox1", "type:\bJ\r",
        "type:11222333000181\r", "type:FULANO", "click:DBEdit1", "type:12345678909", "alt:O"},
       {},
       "DBEdit1",
       kBrowse,
       "Fechar nav",
       {"012/2008|J|123.456.789-09|11.222.333/0001-81|ACME|FULANO|123.456.789-09||"}},
      {"WrongDigitsThenAltOPostsWithoutTheLeaveRule",
       true,
       {"show", "type:ACME\r", "type:F\r", "type:\r", "type:FULANO", "click:DBEdit1",
        "type:12345678909\r", "click:EDCADFORCPF", "type:12345678918", "alt:O"},
       {"beep", kBlankCpfWindow},
       "EDCADFORCPF",
       kBrowse,
       "Fechar nav",
       {"012/2008|F|123.456.789-18||ACME|FULANO|123.456.789-09||"}},
      {"WrongDigitsThenAMousePressOnOkIsSpent",
       true,
       {"show", "type:ACME\r", "type:F\r", "type:\r", "type:FULANO", "click:DBEdit1",
        "type:12345678909\r", "click:EDCADFORCPF", "type:12345678918", "click:OkBtn"},
       {"beep", kBlankCpfWindow, "beep", kBadCpf},
       "EDCADFORCPF",
       kInsert,
       "OK Cancelar",
       {"012/2008|F|123.456.789-18||ACME|FULANO|123.456.789-09||"}},
      {"EachShowingStartsARecordAndCancelarDiscardsOnlyIt",
       true,
       Join(RegisterAcme(), {"alt:F", "numpreg:013/2008", "show", "type:BETA\r", "type:F\r",
                             "type:98765432100\r", "type:CICLANO", "click:DBEdit1",
                             "type:98765432100", "alt:O", "alt:F", "show", "alt:C"}),
       {},
       "EDCADFORRAZAO",
       kBrowse,
       "Fechar nav",
       {"013/2008|F|987.654.321-00||BETA|CICLANO|987.654.321-00||", kAcme}},
      {"ShownBeforeAnyImport",
       false,
       {"show", "alt:O", "click:dxButton2"},
       {"box: Informe o Campo Raz\xE3o!", kClosed},
       "dxButton2",
       TableState::Closed,
       "OK Cancelar Fechar nav",
       {}},
      {"TypingIntoAPostedRecordStartsEditingIt",
       true,
       Join(RegisterAcme(), {"click:EDCADFORRAZAO", "type:X"}),
       {},
       "EDCADFORRAZAO",
       TableState::Edit,
       "OK Cancelar",
       {kAcme}},
      {"EscOnlyPutsBackTheStoredText",
       true,
       Join(RegisterAcme(), {"click:EDCADFORRAZAO", "type:X\x1b", "alt:O"}),
       {},
       "EDCADFORRAZAO",
       kBrowse,
       "Fechar nav",
       {kAcme}},
      // The OK rule's steps 3 to 5, each before the next, each sending the focus to its box.
      {"OkAsksANaturalPersonForTheCpfBeforeTheRepresentative",
       true,
       {"show", "type:ACME\r", "type:F\r", "type:\r", "alt:O"},
       {"beep", kBlankCpfWindow, "box: Informe o seu CPF!"},
       "EDCADFORCPF",
       kInsert,
       "OK Cancelar",
       {"012/2008|F|||ACME||||"}},
      {"OkAsksALegalEntityForTheCnpjBeforeTheRepresentative",
       true,
       {"show", "type:ACME\r", "type:J\r", "type:\r", "alt:O"},
       {kBlankCnpj, "box: Informe o seu CNPJ!"},
       "EDCADFORCGC",
       kInsert,
       "OK Cancelar",
       {"012/2008|J|||ACME||||"}},
      {"OkAsksForTheRepresentativeBeforeHisCpf",
       true,
       {"show", "type:ACME\r", "type:J\r", "type:11222333000181\r", "click:DBEdit2", "alt:O"},
       {"box: Informe o Representante de sua Empresa!"},
       "EDCADFORENDE",
       kInsert,
       "OK Cancelar",
       {"012/2008|J||11.222.333/0001-81|ACME||||"}},
      {"WrongCnpjComesBack",
       true,
       {"show", "type:ACME\r", "type:J\r", "type:11222333000182\r"},
       {"beep", kBadCnpj},
       "EDCADFORCGC",
       kInsert,
       "OK Cancelar",
       {"012/2008|J||11.222.333/0001-82|ACME||||"}},
      // The OK rule reads the boxes' own texts: the "F" typed and not yet stored counts.
      {"FTypedAndAltOWithoutLeavingTheBox",
       true,
       {"show", "type:ACME\r", "type:F", "alt:O"},
       {"box: Informe o seu CPF!"},
       "EDCADFORCPF",
       kInsert,
       "OK Cancelar",
       {"012/2008|F|||ACME||||"}},
      // The person-type box keeps "FJ" as typed; its field holds "F", which the leave rule reads.
      // The OK rule reads "FJ", which is neither "F" nor "J".
      {"PersonTypeBoxKeepsMoreThanItsFieldHolds",
       true,
       {"show", "type:ACME\r", "type:FJ\r", "click:EDCADFORENDE", "type:FULANO", "click:DBEdit1",
        "type:12345678909", "alt:O"},
       {"beep", kBlankCpfWindow},
       "DBEdit1",
       kBrowse,
       "Fechar nav",
       {"012/2008|F|||ACME|FULANO|123.456.789-09||"}},
      {"RepresentativesBlankCpfIsReportedInTheMessageBox",
       true,
       {"show", "click:DBEdit1", "type:\r"},
       {kBlankCpfBox},
       "DBEdit2",
       kInsert,
       "OK Cancelar",
       {"012/2008||||||||"}},
  };
}

// The enabled ones among OK, Cancelar, Fechar and the navigation buttons, as a trace names them.
template <class Window>
std::string EnabledButtons(const Window& w) {
  std::string out;
  auto add = [&](bool on, const char* name) {
    if (!on) return;
    if (!out.empty()) out += ' ';
    out += name;
  };
  add(w.OkBtn.enabled, "OK");
  add(w.CancelaBtn.enabled, "Cancelar");
  add(w.FechaBtn.enabled, "Fechar");
  add(w.PrimeiroBtn.enabled && w.AnteriorBtn.enabled && w.ProximoBtn.enabled && w.UltimoBtn.enabled,
      "nav");
  return out;
}

// Every record in table order, by the given line format; the cursor is put back. A pending
// record is given alone, as it stands.
template <class Format>
std::vector<std::string> Records(Table& t, Format format) {
  std::vector<std::string> out;
  if (!t.Active()) return out;
  if (t.Editing()) return {format(t)};
  const std::size_t current = t.RecNo();
  for (t.First(); !t.Eof(); t.Next()) out.push_back(format(t));
  if (t.RowCount() > 0) t.MoveTo(current);
  return out;
}

// A desktop that says aloud what the window shows, in the trace's words, and does what Base does.
template <class Base>
class ListeningDesktop : public Base {
 public:
  std::vector<std::string> said;
  void ShowMessage(const std::string& caption, const std::string& text) override {
    said.push_back("box: " + text);
    Base::ShowMessage(caption, text);
  }
  void ShowError(const std::string& caption, const std::string& text) override {
    said.push_back("error: " + text);
    Base::ShowError(caption, text);
  }
  void Beep() override {
    said.push_back("beep");
    Base::Beep();
  }
  void RunModal(Form& form) override {
    if (form.ClassName() == "TFormMensagem") {
      said.push_back("window: " + FindControl(form, "Frase")->caption);
    }
    Base::RunModal(form);
  }
};

// Runs the steps through a driver with Show, Numpreg, Click, Type and Alt.
template <class Driver>
void Replay(Driver& d, const std::vector<std::string>& steps) {
  for (const std::string& step : steps) {
    const std::string_view s = step;
    const std::size_t colon = s.find(':');
    const std::string_view verb = s.substr(0, colon);
    const std::string arg(colon == std::string_view::npos ? "" : s.substr(colon + 1));
    if (verb == "show") {
      d.Show();
    } else if (verb == "numpreg") {
      d.Numpreg(arg);
    } else if (verb == "click") {
      d.Click(arg);
    } else if (verb == "type") {
      d.Type(arg);
    } else if (verb == "alt") {
      d.Alt(arg.at(0));
    }
  }
}

}  // namespace pregao::supplier_traces
