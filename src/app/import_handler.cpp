// The import handler: the three tables emptied, then the two published files read through the open
// dialog, with their notices.
#include "app/import_handler.h"

#include <cerrno>
#include <cstddef>

#include "app/file_work.h"
#include "common/utf8.h"
#include "exchange/file_names.h"
#include "exchange/in_out_error.h"
#include "exchange/line_reader.h"
#include "exchange/published_files.h"

namespace pregao {

namespace {

// The error's own text, then the file's name and the line's number on a line of their own. An
// empty name adds nothing.
std::string ErrorWithPlace(const std::string& error, const std::string& fileName,
                           std::size_t lineNumber) {
  std::string name(FileNameOf(fileName));
  if (name.empty()) name = fileName;
  if (name.empty()) return error;
  std::string text = error + "\n" + name;
  if (lineNumber > 0) text += ", linha " + std::to_string(lineNumber);
  return text;
}

// Opens one published file and reads it into its table. An error on its way out says where it
// happened: the file, and the line that failed.
template <class Read>
void ReadPublishedFile(Desktop& desktop, const std::string& fileName, Table& table, Read read) {
  std::size_t lineNumber = 0;
  try {
    const ReadingFeedback feedback(desktop, fileName);  // the wait cursor, the progress window
    ExchangeReader file(Cp1252ToUtf8(fileName));
    feedback.Follow(file);
    read(file, table, lineNumber);
    file.Close();
  } catch (const ConvertError& e) {
    throw ConvertError(ErrorWithPlace(e.what(), fileName, lineNumber));
  } catch (const InOutError& e) {
    throw InOutError(e.ErrorNumber(), ErrorWithPlace(e.what(), fileName, lineNumber));
  }
}

void ReadPregao(ExchangeReader& file, Table& table, std::size_t& lineNumber) {
  ReadPregaoFile(file, table, lineNumber);
}
void ReadProposta(ExchangeReader& file, Table& table, std::size_t& lineNumber) {
  ReadPropostaFile(file, table, lineNumber);
}

// Shows the open dialog and writes the name it holds when it closes into the path box. Its result
// is not consulted, but for a chosen name that the program cannot spell: that file cannot be
// opened, as a file of an invalid name cannot, and no other is read in its place.
const std::string& ChooseFile(ImportContext& ctx) {
  FileDialog& dialog = ctx.OpenDialog1;
  if (ctx.desktop.RunOpenDialog(dialog) == DialogResult::Unspellable) {
    ctx.showPath(dialog.unspellableName);
    throw InOutError(EINVAL,
                     ErrorWithPlace(InOutError::MessageFor(EINVAL), dialog.unspellableName, 0));
  }
  ctx.showPath(dialog.fileName);
  return dialog.fileName;
}

}  // namespace

void ImportPublishedFiles(ImportContext& ctx) {
  for (Table* t : {&ctx.session.IBFornecedor, &ctx.session.IBpregao, &ctx.session.IBProposta}) {
    t->Close();
    t->CreateEmpty();
  }

  const auto finished = [&ctx] {
    if (ctx.finished) ctx.finished();
  };
  try {
    ReadPublishedFile(ctx.desktop, ChooseFile(ctx), ctx.session.IBpregao, ReadPregao);
    ctx.desktop.ShowMessage(ctx.title, "Arquivo de Preg\xE3o Importado com Sucesso!");
    ctx.desktop.ShowMessage(ctx.title, "Agora Importe o Arquivo de Proposta!");

    ReadPublishedFile(ctx.desktop, ChooseFile(ctx), ctx.session.IBProposta, ReadProposta);
  } catch (...) {
    // The rows read before the failure stay in the tables.
    finished();
    throw;
  }
  finished();
  ctx.desktop.ShowMessage(ctx.title, "Arquivo de Proposta Importado com Sucesso!");
  ctx.focusSearch();
}

}  // namespace pregao
