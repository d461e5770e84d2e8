// A random session on the windows, headless and seeded: clicks, keys, typed text, focus moves,
// windows shown and closed, imports of good and bad files, exports, and dialogs answered or
// cancelled, across the main, supplier and proposal windows. After every step:
// - every error that reached the error box is one of the program's own (a conversion, the table
//   facility, a file), never a stray exception;
// - the supplier and proposal windows' buttons follow their table's state;
// - no import leaves a table editing;
// - after every export the three files read back into exactly the rows the tables hold.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "exchange/in_out_error.h"
#include "exchange/line_format.h"
#include "exchange/line_reader.h"
#include "program.h"
#include "regional/regional.h"
#include "support/exchange_helpers.h"
#include "support/folders.h"
#include "support/typing.h"
#include "tables/definitions.h"
#include "toolkit/control_kinds.h"
#include "toolkit/edit_mask.h"

namespace pregao {

inline long EnvNumber(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : fallback;
}

inline bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The errors the program itself raises: conversions, the table facility, files.
inline bool IsProgramError(const std::string& shown) {
  const std::string text = shown.substr(0, shown.find('\n'));  // an import's error says where
  for (const char* tail : {"is not a valid date", "is not a valid floating point value",
                           "is not a valid integer value"}) {
    if (EndsWith(text, tail)) return true;
  }
  if (text.find("is not a valid floating point value for field '") != std::string::npos) {
    return true;
  }
  for (const char* table : {"IBpregao: ", "IBProposta: ", "IBFornecedor: "}) {
    if (text.rfind(table, 0) == 0) return true;
  }
  for (const int e : {ENOENT, EACCES, ENOSPC, ENOTDIR, EISDIR, EMFILE}) {
    if (text == InOutError::MessageFor(e)) return true;
  }
  // The toolkit's own: a rule sends the focus to a box another rule disabled (the supplier's OK
  // rule after a person type changed without leaving its box, as the platform also refuses it).
  if (text == "Cannot focus a disabled or invisible window") return true;
  return text.rfind("I/O error ", 0) == 0;
}

class RandomSession {
 public:
  RandomSession(unsigned seed, const TempDir& dir) : gen_(seed), dir_(dir) {
    MakeFiles();
    p_.desk.onBox = [this](const ScriptedDesktop::Event& e) {
      if (e.kind == ScriptedDesktop::Kind::Error && !IsProgramError(e.text))
        Fail("a stray error: " + e.text);
    };
    p_.desk.modalScripts["Tcadastro_fornecedor"] = [this](Form& f) { InModal(f); };
    p_.desk.modalScripts["TCadastro01"] = [this](Form& f) { InModal(f); };
  }

  int exportsChecked = 0;
  // How often (in percent) a step on the supplier or proposal window fills it in as a user who
  // means it does (a whole registration, an item priced) rather than at random; 0 keeps every
  // seed's session as it always was.
  int fillPercent = 0;
  // Runs after every step, wherever it was taken (inside a window shown modally too).
  std::function<void()> afterStep;
  Program& GetProgram() { return p_; }

  // Runs the steps; answers the first broken rule, empty when none was.
  std::string Run(int steps) {
    for (int i = 0; i < steps && failure_.empty(); ++i) {
      Tmenuprincipal& m = p_.Menu();
      if (!m.Visible()) m.Show();  // the program ended: start using it again
      Step(m);
    }
    return failure_;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen_); }
  bool Chance(int percent) { return Pick(100) < percent; }

  void Fail(const std::string& what) {
    if (!failure_.empty()) return;
    failure_ = what + " (after step " + std::to_string(step_) + "; the last steps:";
    for (const std::string& s : log_) failure_ += "\n  " + s;
    failure_ += "\n the last boxes:";
    const std::vector<std::string> boxes = p_.desk.Boxes();
    for (std::size_t i = boxes.size() > 3 ? boxes.size() - 3 : 0; i < boxes.size(); ++i) {
      failure_ += "\n  " + boxes[i];
    }
    failure_ += ")";
    if (std::getenv("PREGAO_SESSION_EVENTS") != nullptr) {
      for (const auto& e : p_.desk.events) {
        failure_ +=
            "\n event " + std::to_string(static_cast<int>(e.kind)) + " " + e.caption + " " + e.text;
      }
    }
  }
  void Log(const Form& f, const std::string& what) {
    if (log_.size() == 12) log_.erase(log_.begin());
    const Control* focus = f.ActiveControl();
    log_.push_back(std::to_string(step_) + " " + f.ClassName() + " [" +
                   (focus ? focus->Name() : "") + "] " + what);
  }

  // --- the files the dialogs offer ---------------------------------------------------------
  std::string Word(int length) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ \xC3\xC7\xC9\xD5";
    std::string w;
    for (int i = 0; i < length; ++i) w += letters[Pick(sizeof letters - 1)];
    return w;
  }
  void MakeFiles() {
    std::string pregoes, badPregoes, propostas, badPropostas;
    std::vector<std::string> numbers;
    const int nPregoes = 1 + Pick(4);
    for (int i = 0; i < nPregoes; ++i) {
      numbers.push_back(std::to_string(Pick(30)) + "/20" + std::to_string(10 + Pick(20)));
      const std::string line = numbers.back() + "|" + std::to_string(1 + Pick(28)) + "/" +
                               std::to_string(1 + Pick(12)) + "/20" +
                               std::to_string(10 + Pick(20)) + "|" + Word(Pick(60)) + "|" +
                               std::to_string(Pick(100000)) + "\r\n";
      pregoes += line;
      badPregoes += i == nPregoes - 1 ? "1|31/02/2008|X|Y\r\n" : line;
    }
    const int nPropostas = Pick(9);
    for (int i = 0; i < nPropostas; ++i) {
      const std::string line =
          numbers[static_cast<std::size_t>(Pick(nPregoes))] + "|" + std::to_string(i + 1) + "|" +
          std::to_string(Pick(999999)) + "|" + Word(Pick(30)) + "|" + Word(Pick(8)) + "|" +
          std::to_string(Pick(1000)) + "," + std::to_string(Pick(100)) + "|" + Word(Pick(4)) + "\n";
      propostas += line;
      badPropostas += line;
    }
    badPropostas += "1|2|3|4|5|1.000|U\n";
    if (propostas.empty()) propostas = "1|1|1|ITEM|MARCA|1|UN";
    openNames_ = {dir_.Write("pregao.for", pregoes),
                  dir_.Write("proposta.for", propostas),
                  dir_.Write("pregao_ruim.for", badPregoes),
                  dir_.Write("proposta_ruim.for", badPropostas),
                  dir_.Write("vazio.for", ""),
                  dir_.File("nao_existe.for"),
                  dir_.File("")};
  }
  std::optional<std::string> OpenAnswer(std::size_t usual) {
    if (Chance(70)) return openNames_[usual];
    if (Chance(20)) return std::nullopt;
    return openNames_[static_cast<std::size_t>(Pick(static_cast<int>(openNames_.size())))];
  }
  static std::string Answer(const std::optional<std::string>& a) {
    return a ? std::filesystem::path(*a).filename().string() : "(cancel)";
  }
  std::optional<std::string> SaveAnswer(int n) {
    if (Chance(30)) return std::nullopt;  // the proposed name, in the current folder
    return dir_.File("out" + std::to_string(n) + ".for");
  }

  // --- what the user does -----------------------------------------------------------------
  std::vector<Control*> Usable(Form& f, bool buttonsOnly) {
    std::vector<Control*> out;
    for (const auto& c : f.Controls()) {
      if (!c->Showing()) continue;
      if (buttonsOnly && c->Kind() != ControlKind::Button) continue;
      if (c->Name() == "dxButton3" && &f == &p_.Menu() && !Chance(5)) continue;  // "&Sair"
      out.push_back(c.get());
    }
    return out;
  }
  Control* AnyOf(const std::vector<Control*>& controls) {
    return controls.empty()
               ? nullptr
               : controls[static_cast<std::size_t>(Pick(static_cast<int>(controls.size())))];
  }
  std::string Keys() {
    static const char keys[] = "0123456789012345,,.-+E /FJfjSIMNAOCTU\xC3\x08\x08\r\r";
    std::string text;
    const int n = 1 + Pick(12);
    for (int i = 0; i < n; ++i) text += keys[Pick(sizeof keys - 1)];
    if (Chance(3)) text += '\x1B';  // Esc
    if (Chance(20)) text = Chance(50) ? "COTOU" : "N\xC3O COTOU";
    return text;
  }

  void User(const std::function<void()>& action) { p_.app.Run(action); }

  // One step on a window.
  void Act(Form& f) {
    ++step_;
    Tmenuprincipal& m = p_.Menu();
    const std::size_t before = p_.desk.events.size();
    if (!(fillPercent > 0 && Chance(fillPercent) && Fill(f))) {
      switch (Pick(11)) {
        case 0:
        case 1:
          if (Control* c = AnyOf(Usable(f, true))) {
            Log(f, "click " + c->Name());
            User([&] {
              f.UserMouseDown(*c);
              f.UserMouseUp(*c, !Chance(5));
            });
          }
          break;
        case 2:
          if (Control* c = AnyOf(Usable(f, false))) {
            Log(f, "press " + c->Name());
            User([&] { f.UserMouseDown(*c); });
          }
          break;
        case 3:
        case 4: {
          const std::string keys = Keys();
          Log(f, "type '" + keys + "'");
          // One key at a time, as long as the window shows: keys typed after it closed go to
          // the window beneath.
          for (const char key : keys) {
            if (f.Visible()) User([&] { Type(f, std::string(1, key)); });
          }
        } break;
        case 5: {
          const bool back = Chance(30);
          Log(f, back ? "shift+tab" : "tab");
          User([&] { f.UserTab(back); });
        } break;
        case 6:
          if (Control* c = AnyOf(Usable(f, true))) {
            const char letter = c->AccessKey();
            if (letter != 0) {
              Log(f, std::string("alt+") + letter);
              User([&] { f.UserAccessKey(letter); });
            }
          }
          break;
        case 7:
          if (auto* combo = dynamic_cast<ComboBox*>(AnyOf(Usable(f, false)))) {
            const auto entry = static_cast<std::size_t>(Pick(3));
            Log(f, "pick " + combo->Name() + " " + std::to_string(entry));
            User([&] {
              f.UserMouseDown(*combo);
              combo->UserPicked(entry);
            });
          }
          break;
        case 8:
          if (&f == &m) {
            const auto row = static_cast<std::size_t>(Pick(5));
            const bool twice = Chance(50);
            Log(f, "grid row " + std::to_string(row) + (twice ? " double click" : ""));
            User([&] {
              m.DBGrid1.UserSelectRow(row);
              if (twice) m.UserDoubleClick(m.DBGrid1);
            });
          }
          break;
        case 9:
          if (&f == &m) Import(m);
          break;
        case 10:
          if (&f == &m) Export(m);
          break;
      }
    }
    p_.desk.dialogAnswers.clear();  // answers a step left unused are not kept for another
    CheckExport(before);
    Check();
    if (afterStep) afterStep();
  }

  void Step(Tmenuprincipal& m) { Act(m); }

  // What a user who means it does on the supplier or proposal window: a registration with valid
  // numbers filled in from the keyboard and most often confirmed, or an item edited, given a
  // status and prices, and most often confirmed. Whether it acted.
  bool Fill(Form& f) {
    static const char* const cpfs[] = {"12345678909", "11144477735", "52998224725"};
    static const char* const cnpjs[] = {"11222333000181", "45997418000153", "33000167000101"};
    const auto type = [&](const std::string& keys) {
      if (f.Visible()) User([&] { Type(f, keys); });
    };
    const auto click = [&](Control& c) {
      if (f.Visible()) {
        User([&] {
          f.UserMouseDown(c);
          f.UserMouseUp(c, true);
        });
      }
    };
    if (auto* s = dynamic_cast<Tcadastro_fornecedor*>(&f)) {
      Log(f, "fill in a registration");
      const bool legal = Chance(50);
      click(s->RazaoEdit);
      type(Word(1 + Pick(20)) + "\r");
      type(legal ? "J\r" : "F\r");
      type(std::string(legal ? cnpjs[Pick(3)] : cpfs[Pick(3)]) + "\r");
      type(Word(1 + Pick(20)) + "\r\r");
      type(std::string(cpfs[Pick(3)]) + "\r");
      type(Word(Pick(10)) + "\r");
      if (f.Visible()) User([&] { s->EmpresaBox.UserPicked(static_cast<std::size_t>(Pick(2))); });
      if (f.Visible() && Chance(80)) User([&] { f.UserAccessKey('O'); });
      return true;
    }
    if (auto* w = dynamic_cast<TCadastro01*>(&f)) {
      Log(f, "price an item");
      click(w->AlteraBtn);
      click(w->StatusBox);
      type(std::string(Chance(70) ? "COTOU" : "N\xC3O COTOU") + "\r\r" +
           std::to_string(Pick(1000)) + "," + std::to_string(Pick(100)) + "\r" +
           std::to_string(Pick(100000)));
      if (f.Visible() && Chance(70)) User([&] { f.UserAccessKey('O'); });
      return true;
    }
    return false;
  }

  void Import(Tmenuprincipal& m) {
    p_.desk.dialogAnswers = {OpenAnswer(0), OpenAnswer(1)};
    Log(m, "import " + Answer(p_.desk.dialogAnswers[0].name) + " " +
               Answer(p_.desk.dialogAnswers[1].name));
    const int dialogs = p_.desk.Count(ScriptedDesktop::Kind::OpenDialog);
    const bool done = p_.app.Run([&] { m.UserClick(m.ImportarBtn); });
    // A press spent elsewhere runs no import; a successful one moves the focus, which may show
    // the supplier and proposal windows, where the user leaves rows as they please.
    if (done || p_.desk.Count(ScriptedDesktop::Kind::OpenDialog) == dialogs) return;
    for (Table* t : {&p_.IBpregao(), &p_.IBProposta(), &p_.IBFornecedor()}) {
      if (t->Editing()) Fail("an import left " + t->Name() + " editing");
    }
  }

  void Export(Tmenuprincipal& m) {
    if (!m.CopiarArquivosBtn.Showing() && !Chance(10)) return;
    p_.desk.dialogAnswers = {SaveAnswer(1), SaveAnswer(2), SaveAnswer(3)};
    Log(m, "export");
    User([&] { m.CopiarArquivosBtnClick(); });
  }

  // An export that ended with its notice, by whatever way the step reached it: its three files.
  void CheckExport(std::size_t from) {
    std::vector<std::string> names;
    for (std::size_t i = from; i < p_.desk.events.size(); ++i) {
      const ScriptedDesktop::Event& e = p_.desk.events[i];
      if (e.kind == ScriptedDesktop::Kind::SaveDialog) names.push_back(e.text);
      if (e.kind == ScriptedDesktop::Kind::Message && e.text == "Preg\xE3o Transferido.") {
        if (names.size() < 3) return Fail("an export without its three dialogs");
        const std::size_t n = names.size();
        ++exportsChecked;
        CheckReadBack(names[n - 3], p_.IBpregao(), PregaoFormat);
        CheckReadBack(names[n - 2], p_.IBProposta(), PropostaFormat);
        CheckReadBack(names[n - 1], p_.IBFornecedor(), FornecedorFormat);
        names.clear();
      }
    }
  }

  // While a window is shown modally: some steps on it, then it is left as a user leaves it.
  void InModal(Form& f) {
    const int steps = Pick(25);
    for (int i = 0; i < steps && failure_.empty() && f.Visible(); ++i) Act(f);
    if (!f.Visible()) return;
    if (auto* s = dynamic_cast<Tcadastro_fornecedor*>(&f)) {
      // Fechar is disabled while a registration is open: it is confirmed or cancelled first.
      // By the access keys, which move no focus, so that no leave rule gets in the way.
      Log(f, "leave the window");
      User([&] { s->UserAccessKey(Chance(50) ? 'O' : 'C'); });
      if (s->IBFornecedor.Editing()) User([&] { s->UserAccessKey('C'); });
      User([&] { s->UserAccessKey('F'); });
    } else if (Chance(50)) {
      Log(f, "esc");
      User([&] { Type(f, "\x1B"); });
    }
    Check();
  }

  // --- the rules checked after every step ----------------------------------------------------
  void CheckButtons(const char* window, bool editing, std::initializer_list<Button*> editButtons,
                    std::initializer_list<Button*> browseButtons) {
    for (Button* b : editButtons) {
      if (b->enabled != editing) Fail(std::string(window) + "." + b->Name() + " out of step");
    }
    for (Button* b : browseButtons) {
      if (b->enabled == editing) Fail(std::string(window) + "." + b->Name() + " out of step");
    }
  }
  void Check() {
    // Until its table first changes state, a window's buttons keep their design: all enabled.
    Tcadastro_fornecedor& s = *p_.windows.cadastro_fornecedor;
    TCadastro01& w = *p_.windows.Cadastro01;
    if (p_.IBFornecedor().Active()) supplierTouched_ = true;
    if (p_.IBProposta().Active()) proposalTouched_ = true;
    if (supplierTouched_) {
      CheckButtons("supplier", p_.IBFornecedor().Editing(), {&s.OkBtn, &s.CancelaBtn},
                   {&s.FechaBtn, &s.PrimeiroBtn, &s.AnteriorBtn, &s.ProximoBtn, &s.UltimoBtn});
      if (s.CodigoEdit.enabled) Fail("supplier code box enabled");
    }
    if (proposalTouched_) {
      CheckButtons(
          "proposal", p_.IBProposta().Editing(), {&w.OkBtn, &w.CancelaBtn},
          {&w.FechaBtn, &w.PrimeiroBtn, &w.AnteriorBtn, &w.ProximoBtn, &w.UltimoBtn, &w.AlteraBtn});
    }
    for (Form* f : {static_cast<Form*>(&s), static_cast<Form*>(&w)}) {
      for (const auto& c : f->Controls()) {
        const auto* box = dynamic_cast<const EditBox*>(c.get());
        if (box == nullptr || box->Link() == nullptr || box->Modified()) continue;
        if (!ShowsItsField(*box)) {
          Fail(f->ClassName() + "." + box->Name() + " shows \"" + box->Text() + "\" for \"" +
               box->FieldText() + "\"");
        }
      }
    }
  }

  // A box shows its field with the field's display text or its edit text: a window shown again
  // gives the focus back to its box as it stood, without the box taking the edit text anew. A
  // combo box may keep the whole text typed, of which its field stores the start.
  static bool ShowsItsField(const EditBox& box) {
    if (box.Text() == box.FieldText()) return true;
    if (dynamic_cast<const ComboBox*>(&box) != nullptr && box.Text().starts_with(box.FieldText())) {
      return true;
    }
    const Table& t = box.Link()->GetTable();
    const int field = box.FieldIndex();
    if (field < 0 || !t.Active()) return false;
    const EditMask mask = box.Mask();
    for (std::string text : {t.DisplayText(field), t.EditText(field)}) {
      if (!mask.Empty()) text = mask.ConformText(text);
      if (text == box.Text()) return true;
    }
    return false;
  }

  using Format = std::vector<std::string> (*)(const Table&, std::size_t);
  static std::vector<std::string> PregaoFormat(const Table& t, std::size_t r) {
    return {t.TextAt(r, 0), DateToText(t.DateAt(r, 1)), t.TextAt(r, 2), t.TextAt(r, 3)};
  }
  static std::vector<std::string> PropostaFormat(const Table& t, std::size_t r) {
    std::vector<std::string> out;
    using namespace PropostaField;
    for (const char* field :
         {NUM_PREGAO, Nitem, CODITEM, DESCRICAO, MARCA, QTD, UNIDADE, PR_UNITA, PR_TOTAL, STATUS}) {
      const int i = t.FieldIndex(field);
      out.push_back(t.Fields()[static_cast<std::size_t>(i)].kind == FieldKind::Float
                        ? FloatToText(t.NumberAt(r, i))
                        : t.TextAt(r, i));
    }
    return out;
  }
  static std::vector<std::string> FornecedorFormat(const Table& t, std::size_t r) {
    std::vector<std::string> out;
    using namespace FornecedorField;
    for (const char* field :
         {Num_pregao, Pessoa, CPF, CNPJ, RAZAO, REPRESENTANTE, CPF_RPR, RG, Empresa}) {
      out.push_back(t.TextAt(r, t.FieldIndex(field)));
    }
    return out;
  }
  // The file read back line by line and cut at its separators gives the table's rows, in order;
  // each number and date read back converts to the value the table holds.
  void CheckReadBack(const std::string& name, const Table& t, Format format) {
    std::vector<std::vector<std::string>> lines;
    {
      ExchangeReader file(Cp1252ToUtf8(name));
      while (!file.Eof()) {
        const std::string line = ReadExchangeLine(file);
        std::string_view rest = line;
        std::vector<std::string>& fields = lines.emplace_back();
        for (std::size_t i = 1; i < format(t, 0).size(); ++i) {
          fields.emplace_back(TakeField(rest));
        }
        fields.emplace_back(rest);
      }
    }
    if (lines.size() != t.RowCount()) {
      return Fail(name + ": " + std::to_string(lines.size()) + " lines for " +
                  std::to_string(t.RowCount()) + " rows");
    }
    for (std::size_t r = 0; r < lines.size(); ++r) {
      const std::vector<std::string> row = format(t, r);
      for (std::size_t i = 0; i < row.size(); ++i) {
        const std::string& read = lines[r][i];
        bool same = read == row[i];
        double number;
        const bool numberField = &t == &p_.IBProposta() && (i == 5 || i == 7 || i == 8);
        if (!same && numberField && TryTextToFloat(read, number)) {
          same = FloatToText(number) == row[i];
        }
        if (!same) {
          return Fail(name + " line " + std::to_string(r + 1) + " field " + std::to_string(i + 1) +
                      ": '" + read + "' for '" + row[i] + "'");
        }
      }
      if (&t == &p_.IBpregao() && TextToDate(lines[r][1]) != t.DateAt(r, 1)) {
        return Fail(name + " line " + std::to_string(r + 1) + ": another date");
      }
    }
  }

  std::mt19937 gen_;
  const TempDir& dir_;
  Program p_;
  std::vector<std::string> openNames_;
  std::string failure_;
  std::vector<std::string> log_;
  int step_ = 0;
  bool supplierTouched_ = false;
  bool proposalTouched_ = false;
};

}  // namespace pregao
