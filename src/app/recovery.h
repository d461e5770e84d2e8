#pragma once

// The recovery journal at work in the program: the one place that binds it to the tables, the
// import, the end of the run and the start-up.
#include <string>
#include <vector>

#include "app/window_set.h"
#include "journal/journal.h"

namespace pregao {

// The tables a journal of this program keeps, in the journal's order.
std::vector<Table*> JournalTables(Windows& windows);

// Binds the journal to the program: it hears of the end of each import and of the normal end of
// the run, and recovery turned off is told in a message box. Then, with the main window shown and
// before it takes input, a journal left by a run that did not end normally is offered in the
// question window; one that cannot be trusted is told of and set aside.
void StartRecovery(Windows& windows, RecoveryJournal& journal);

// The texts of the recovery, in the program's code page.
inline constexpr const char* kRecoveryQuestion =
    "O programa n\xE3o foi encerrado normalmente.\r"
    "Recuperar os dados da sess\xE3o anterior?";
std::string RecoveryOffText(const std::string& folder, int error);
std::string JournalNotUsedText(JournalCondition condition, const std::string& setAsideAs);

}  // namespace pregao
