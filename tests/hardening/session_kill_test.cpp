// A session typed into the window "Sessão do Pregão", killed with SIGKILL between two lances:
// started again, the database holds every lance recorded before the kill, with its time, and the
// window opens on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "app/session_rules.h"
#include "app/session_window.h"
#include "killed_program.h"

namespace pregao {
namespace {

#if !defined(_WIN32)

// A price in centavos as typed: "18,05".
std::string Typed(int cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%d,%02d", cents / 100, cents % 100);
  return text;
}

// The session's lances as the database keeps them: item, code, price and moment of each.
std::string LancesImage(Database& db, Program& p) {
  SessionBook book(db, [] { return platform::LocalTime{}; });
  if (!book.Open(p.IBpregao(), p.IBProposta(), "012/2008")) return "no pregão\n";
  std::string image;
  for (const SessionItem& item : book.Items()) {
    image += item.key.item + " " + item.key.code + ":";
    for (const SessionLance& l : item.bids.lances) {
      image += " " + BrazilianNumber(l.price, 2) + "@" + std::to_string(l.at.minute) + ":" +
               std::to_string(l.at.second);
    }
    image += "\n";
  }
  return image;
}

// A session typed into the window "Sessão do Pregão", killed with SIGKILL after a seeded number of
// lances: started again, the database holds every lance recorded before the kill, with its time,
// and the window shows the last of each item.
TEST(SessionKill, KilledBetweenLancesKeepsEveryLance) {
  const char* const pregoes = "012/2008|01/03/2008|CIDADE|46.643.466/0001-06\r\n";
  const char* const propostas =
      "012/2008|1|000123|CANETA||10|CX\n"
      "012/2008|2|000124|PAPEL||3|PCT\n"
      "012/2008|3|000125|GRAMPEADOR||7|UN\n";
  const auto start = [&](Program& p, TempDir& dir) {
    p.windows.database = Database::Open(dir.File("dados")).database;
    EXPECT_TRUE(p.Import(dir.Write("pregao.for", pregoes), dir.Write("proposta.for", propostas)));
    Table& items = p.IBProposta();
    for (std::size_t r = 0; r < items.RowCount(); ++r) {
      items.MoveTo(r);
      items.Edit();
      items.SetNumber(items.FieldIndex("PR_UNITA"), 20);
      items.SetText(items.FieldIndex("STATUS"), "COTOU");
      items.Post();
    }
    p.Menu().NumeroPregaoEdit.SetText("012/2008");
  };
  for (unsigned seed = 0; seed < 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TempDir dir;
    const int killAfter = 1 + static_cast<int>(std::mt19937(seed)() % 12);
    Child child([&](const std::function<void()>& waitForTheKill) {
      Program p;
      start(p, dir);
      unsigned second = 0;
      TFormSessaoPregao& w = SessionWindow(p.app, p.windows);
      w.clock = [&second] { return platform::LocalTime{{2026, 12, 18}, 10, 0, ++second % 60}; };
      p.desk.modalScripts["TFormSessaoPregao"] = [&](Form&) {
        const auto type = [&](const std::string& keys) {
          for (const char c : keys) {
            p.app.Run([&] {
              if (c == '\r') {
                w.Planilha.UserKey(SheetKey::Enter);
              } else {
                w.Planilha.UserChar(c);
              }
            });
          }
        };
        // Round after round over the three items: the others' best offer, then a lance below it.
        for (int lance = 1;; ++lance) {
          const int cents = 1900 - 20 * lance;
          w.Planilha.SetCell(static_cast<std::size_t>(lance % 3), SessionSheet::kBest);
          type(Typed(cents) + "\r");
          type(Typed(cents - 5) + "\r");
          if (lance == killAfter) {
            dir.Write("kept", LancesImage(*p.windows.database, p));
            waitForTheKill();
          }
        }
      };
      p.app.Run([&] { p.Menu().SessaoBtn.Click(); });
    });
    ASSERT_TRUE(child.Ready());
    ASSERT_TRUE(child.Kill());

    Program p;
    start(p, dir);
    const std::string kept = ReadBytes(dir.File("kept"));
    EXPECT_EQ(std::count(kept.begin(), kept.end(), '@'), killAfter);
    EXPECT_EQ(LancesImage(*p.windows.database, p), kept);
    // The window opens on them.
    p.desk.modalScripts["TFormSessaoPregao"] = [&](Form& f) {
      auto& w = static_cast<TFormSessaoPregao&>(f);
      const std::size_t item = static_cast<std::size_t>(killAfter % 3);
      const int cents = 1900 - 20 * killAfter - 5;
      EXPECT_EQ(w.Itens.CellText(item, SessionSheet::kLance), Typed(cents) + " \xE0s 10:00");
      w.Close();
    };
    EXPECT_TRUE(p.app.Run([&] { p.Menu().SessaoBtn.Click(); }));
    EXPECT_EQ(p.desk.Count(ScriptedDesktop::Kind::Modal), 1);
  }
}

#else

TEST(SessionKill, KilledBetweenLancesKeepsEveryLance) {
  GTEST_SKIP() << "a child process is forked, which Windows does not do";
}

#endif

}  // namespace
}  // namespace pregao
