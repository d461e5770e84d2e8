#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/recovery.h"
#include "app/window_set.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"
#include "tables/table.h"

namespace pregao {

// The boxes' texts without the second line an import error adds to say where in the file it
// failed (its own tests check that line): what is left is the error itself.
inline std::vector<std::string> FirstLines(std::vector<std::string> texts) {
  for (std::string& text : texts) text = text.substr(0, text.find('\n'));
  return texts;
}

// The program as the start-up leaves it, headless: the windows created, the main one shown.
struct Program {
  Program() : app(desk) {
    CreateWindows(app, windows);
    windows.menuprincipal->Show();
  }
  // The recovery journal in the folder, bound as the start-up binds it; a journal left there is
  // offered at once.
  RecoveryJournal& KeepJournal(const std::string& folder) {
    journal.emplace(folder, JournalTables(windows));
    app.Run([&] { StartRecovery(windows, *journal); });
    return *journal;
  }
  Tmenuprincipal& Menu() { return *windows.menuprincipal; }
  Table& IBpregao() { return windows.session.IBpregao; }
  Table& IBProposta() { return windows.session.IBProposta; }
  Table& IBFornecedor() { return windows.session.IBFornecedor; }

  // "Importar" with the two open dialogs answered by these names; whether it ended normally.
  bool Import(const std::string& pregaoFile, const std::string& propostaFile) {
    desk.dialogAnswers = {pregaoFile, propostaFile};
    return app.Run([&] { Menu().ImportarBtnClick(); });
  }
  // The export with the three save dialogs answered by these names.
  bool Export(const std::string& one, const std::string& two, const std::string& three) {
    desk.dialogAnswers = {one, two, three};
    return app.Run([&] { Menu().CopiarArquivosBtnClick(); });
  }

  ScriptedDesktop desk;
  Application app;
  Windows windows;
  std::optional<RecoveryJournal> journal;  // gone before the windows
};

// Every row's text of every field, in table order.
inline std::vector<std::vector<std::string>> RowsOf(const Table& t) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t r = 0; r < t.RowCount(); ++r) {
    std::vector<std::string>& row = rows.emplace_back();
    for (std::size_t f = 0; f < t.Fields().size(); ++f) {
      row.push_back(t.TextAt(r, static_cast<int>(f)));
    }
  }
  return rows;
}

}  // namespace pregao
