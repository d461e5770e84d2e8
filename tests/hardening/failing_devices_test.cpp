// Failing devices under the import and the export, through the real program path: a write that
// fails at a chosen byte, a full device, a close or a flush that fails, a read error midway, a
// file read back from the device that differs from what was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "failing_device.h"
#include "platform/system.h"
#include "program.h"

namespace pregao {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedDesktop::Kind;
using Texts = std::vector<std::string>;
using Faults = FailingDevice::Faults;

const char* const kPregoes =
    "012/2008|01/03/2008|CIDADE|46.643.466/0001-06\r\n"
    "013/2008|01/04/2008|CONCEI\xC7\xC3O|12.345.678/0001-95\r\n"
    "014/2008|02/03/2008|OUTRA|11.222.333/0001-81\r\n";

const char* const kPropostas =
    "012/2008|1|000123|CANETA|BIC|10,00|CX\n"
    "012/2008|2|000124|PAPEL A4|CHAMEX|2,5|PCT\n"
    "013/2008|1|000200|A\xC7\xDA"
    "CAR|UNI\xC3O| 7 |KG\n"
    "013/2008|2|000201|CAF\xC9|PIL\xC3O|1E2|PCT\n";

class FailingDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    pregoes = in.Write("pregao.for", kPregoes);
    propostas = in.Write("proposta.for", kPropostas);
    ASSERT_TRUE(program.Import(pregoes, propostas));
    Table& f = program.IBFornecedor();
    f.Insert();
    f.SetText(f.FieldIndex("Num_pregao"), "012/2008");
    f.SetText(f.FieldIndex("Pessoa"), "J");
    f.SetText(f.FieldIndex("RAZAO"), "A\xC7O LTDA");
    f.Post();
  }

  TempDir in, out;
  std::string pregoes, propostas;
  Program program;
};

TEST_F(FailingDevices, ExportKeepsWhatWasWrittenAndNothingAfter) {
  // What a sound device receives.
  Texts whole;
  for (const char* name : {"1.for", "2.for", "3.for"}) whole.push_back(out.File(name));
  ASSERT_TRUE(program.Export(whole[0], whole[1], whole[2]));
  for (std::string& name : whole) name = ReadBytes(name);
  ASSERT_FALSE(whole[2].empty());

  struct Case {
    std::string what;
    Faults faults;
    int file;                // the file that fails
    std::size_t kept;        // the bytes of it kept
    std::string deviceFile;  // a real device named in the dialog instead
    const char* error;
  };
  std::vector<Case> cases;
  std::size_t before = 0;  // the bytes of the files before
  for (int file = 0; file < 3; ++file) {
    const std::size_t size = whole[file].size();
    for (const std::size_t at : {std::size_t{0}, size / 2, size - 1}) {
      const std::string where =
          " in file " + std::to_string(file + 1) + " at " + std::to_string(at);
      cases.push_back(
          {"write error" + where, {.writeFailsAt = before + at}, file, at, "", "I/O error 5"});
      cases.push_back({"full device" + where,
                       {.writeFailsAt = before + at, .writeError = ENOSPC},
                       file,
                       at,
                       "",
                       "Disk full"});
    }
    // Each file is closed once written, then once read back.
    cases.push_back({"close fails on file " + std::to_string(file + 1),
                     {.closeFails = 2 * file},
                     file,
                     size,
                     "",
                     "I/O error 5"});
    // Each file is flushed to the device, then its folder (on POSIX: Windows keeps its names by
    // itself). The bytes are all written, but the device did not take them for sure: the file's
    // error, and nothing after it.
    const int flushes = platform::kWindows ? 1 : 2;
    for (int flush = 0; flush < flushes; ++flush) {
      cases.push_back({(flush == 0 ? "flush fails on file " : "folder's flush fails on file ") +
                           std::to_string(file + 1),
                       {.flushFails = flushes * file + flush},
                       file,
                       size,
                       "",
                       "I/O error 5"});
    }
    // Only the read-backs read: the device gives back another byte than it was given.
    for (const std::size_t at : {std::size_t{0}, size - 1}) {
      cases.push_back(
          {"read-back differs in file " + std::to_string(file + 1) + " at " + std::to_string(at),
           {.readChangesAt = before + at},
           file,
           size,
           "",
           "I/O error 5"});
    }
    cases.push_back({"read-back fails in file " + std::to_string(file + 1),
                     {.readFailsAt = before + size / 2},
                     file,
                     size,
                     "",
                     "I/O error 5"});
#if !defined(_WIN32)  // a device that is always full
    cases.push_back(
        {"/dev/full as file " + std::to_string(file + 1), {}, file, 0, "/dev/full", "Disk full"});
#endif
    before += size;
  }

  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = out.File("run" + std::to_string(run++));
    fs::create_directory(folder);
    Texts names;
    for (const char* name : {"1.for", "2.for", "3.for"}) names.push_back((folder / name).string());
    if (!c.deviceFile.empty()) names[c.file] = c.deviceFile;
    program.desk.events.clear();
    {
      FailingDevice device(c.faults);
      EXPECT_FALSE(program.Export(names[0], names[1], names[2]));
    }
    EXPECT_EQ(FirstLines(program.desk.Boxes()), Texts{c.error});
    EXPECT_EQ(program.desk.Count(Kind::SaveDialog), c.file + 1);
    for (int file = 0; file < 3; ++file) {
      if (file < c.file) {
        EXPECT_EQ(ReadBytes(names[file]), whole[file]) << "file " << file + 1;
      } else if (file == c.file) {
        if (c.deviceFile.empty()) {
          EXPECT_EQ(ReadBytes(names[file]), whole[file].substr(0, c.kept));
        }
      } else {
        EXPECT_FALSE(fs::exists(names[file])) << "file " << file + 1;
      }
    }
    for (Table* t : {&program.IBpregao(), &program.IBProposta(), &program.IBFornecedor()}) {
      EXPECT_FALSE(t->Editing()) << t->Name();
    }
  }
}

TEST_F(FailingDevices, ImportReadErrorKeepsTheRowsBeforeIt) {
  const auto fullPregoes = RowsOf(program.IBpregao());
  const auto fullPropostas = RowsOf(program.IBProposta());
  const std::string pregaoBytes = kPregoes;
  const std::string propostaBytes = kPropostas;
  // The rows that the first `at` bytes of a file give: one per line ended before them, which
  // are the last rows of the whole file's table.
  const auto rowsBefore = [](const std::string& bytes, std::size_t at, const auto& all) {
    const auto lines = static_cast<std::size_t>(
        std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    return std::vector(all.end() - static_cast<std::ptrdiff_t>(lines), all.end());
  };
  const Texts notices = {"Arquivo de Preg\xE3o Importado com Sucesso!",
                         "Agora Importe o Arquivo de Proposta!"};

  std::vector<std::size_t> offsets;
  for (std::size_t at = 0; at < pregaoBytes.size() + propostaBytes.size(); at += 7) {
    offsets.push_back(at);
  }
  offsets.push_back(pregaoBytes.find('\n') + 1);  // right after a line end
  for (const std::size_t at : offsets) {
    SCOPED_TRACE("read error at byte " + std::to_string(at));
    program.desk.events.clear();
    program.Menu().PrimeiroBtn.SetFocus();
    {
      FailingDevice device({.readFailsAt = at});
      EXPECT_FALSE(program.Import(pregoes, propostas));
    }
    const Texts error = {"I/O error 5"};
    if (at < pregaoBytes.size()) {
      EXPECT_EQ(FirstLines(program.desk.Boxes()), error);
      EXPECT_EQ(program.desk.Count(Kind::OpenDialog), 1);
      EXPECT_EQ(RowsOf(program.IBpregao()), rowsBefore(pregaoBytes, at, fullPregoes));
      EXPECT_EQ(program.IBProposta().RowCount(), 0u);
    } else {
      Texts boxes = notices;
      boxes.push_back(error[0]);
      EXPECT_EQ(FirstLines(program.desk.Boxes()), boxes);
      EXPECT_EQ(RowsOf(program.IBpregao()), fullPregoes);
      EXPECT_EQ(RowsOf(program.IBProposta()),
                rowsBefore(propostaBytes, at - pregaoBytes.size(), fullPropostas));
    }
    EXPECT_EQ(program.Menu().ActiveControl(), &program.Menu().PrimeiroBtn);
    for (Table* t : {&program.IBpregao(), &program.IBProposta(), &program.IBFornecedor()}) {
      EXPECT_EQ(t->State(), TableState::Browse) << t->Name();
    }
  }
}

}  // namespace
}  // namespace pregao
