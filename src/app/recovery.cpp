// The recovery journal bound to the program: the tables it keeps, the import's end and the run's
// normal end that it hears of, and the start-up that offers what a run cut short left.
#include "app/recovery.h"

#include <optional>

#include "common/utf8.h"
#include "exchange/in_out_error.h"

namespace pregao {

std::string RecoveryOffText(const std::string& folder, int error) {
  std::string text = "N\xE3o foi poss\xEDvel gravar o arquivo de recupera\xE7\xE3o";
  if (!folder.empty()) text += " em " + Utf8ShownIn1252(folder);
  text += " (" + InOutError::MessageFor(error) + ").\r";
  text += "A recupera\xE7\xE3o dos dados est\xE1 desligada nesta sess\xE3o.";
  return text;
}

std::string JournalNotUsedText(JournalCondition condition, const std::string& setAsideAs) {
  std::string text = "O arquivo de recupera\xE7\xE3o da sess\xE3o anterior ";
  switch (condition) {
    case JournalCondition::OtherVersion:
      text += "\xE9 de outra vers\xE3o do programa";
      break;
    case JournalCondition::NotOurs:
      text += "n\xE3o \xE9 deste programa";
      break;
    default:
      text += "est\xE1 danificado";
      break;
  }
  text += " e n\xE3o foi usado.\rEle foi guardado como " + Utf8ShownIn1252(setAsideAs) + ".";
  return text;
}

std::vector<Table*> JournalTables(Windows& windows) {
  return windows.session.Tables();
}

void StartRecovery(Windows& windows, RecoveryJournal& journal) {
  Tmenuprincipal& menu = *windows.menuprincipal;
  Application& app = menu.App();
  journal.onTurnedOff = [&app, folder = journal.Folder()](int error) {
    app.MessageBox(RecoveryOffText(folder, error));
  };
  menu.OnImported = [&journal, &menu] { journal.ImportFinished(menu.ArquivoEdit.Text()); };
  menu.OnEnded = [&journal] { journal.End(); };

  const std::optional<JournalCondition> left = journal.FindLeft();
  if (!left) return;
  JournalCondition condition = *left;
  if (condition == JournalCondition::Kept) {
    TFormPergunta& question = *windows.FormPergunta;
    question.Frase.caption = kRecoveryQuestion;
    // Closed by its close box, the window leaves no answer: the journal stays for the next start.
    question.Resposta.caption.clear();
    question.ShowModal();
    const std::string answer = question.Resposta.caption;
    if (answer == "N") {
      journal.SetAsideLeft();
      return;
    }
    if (answer != "S") {
      journal.LeaveLeft();
      return;
    }
    if (const std::optional<std::string> path = journal.RecoverLeft()) {
      menu.ArquivoEdit.SetText(*path);
      return;
    }
    condition = JournalCondition::Damaged;
  }
  const std::string setAsideAs = journal.SetAsideLeft();
  app.MessageBox(JournalNotUsedText(condition, setAsideAs));
}

}  // namespace pregao
