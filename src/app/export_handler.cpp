// The export handler: the three return files through the save dialog, then the notice.
#include "app/export_handler.h"

#include <cerrno>
#include <memory>
#include <string>
#include <utility>

#include "app/background_digest.h"
#include "app/file_work.h"
#include "exchange/file_names.h"
#include "exchange/in_out_error.h"
#include "exchange/return_files.h"
#include "tables/definitions.h"

namespace pregao {

namespace {

// Shows the save dialog preset with the file's proposed name and writes the table to the path the
// name it holds gives when it closes, confirmed or cancelled (see ReturnFilePath). A chosen name
// that the program cannot spell cannot be created, as an invalid name cannot.
void SaveReturnFile(ExportContext& ctx, Table& table, ReturnFormat format,
                    const std::string& namePart) {
  FileDialog& dialog = ctx.SaveDialog1;
  const std::string proposed = ProposedReturnName(format, namePart);
  dialog.fileName = proposed;
  // The result is not consulted, but for a name that cannot be spelt.
  if (ctx.desktop.RunSaveDialog(dialog) == DialogResult::Unspellable) throw InOutError(EINVAL);
  const std::string path = ReturnFilePath(dialog.fileName, proposed, dialog.defaultExt);
  if (ctx.written == nullptr) {
    WriteReturnFile(ctx.desktop, table, path, format);
    return;
  }
  // The digest of the bytes as the device gave them back, before the notice lets the stick go;
  // taken on a thread of its own while the read-back goes on.
  BackgroundDigest behind(NewSha256());
  bool readBack = false;
  WriteReturnFile(ctx.desktop, table, path, format, [&](std::string& bytes) {
    readBack = true;
    behind.Take(bytes);
  });
  if (readBack) ctx.written->push_back({path, behind.Hex()});
}

}  // namespace

void ExportReturnFiles(ExportContext& ctx) {
  Session& s = ctx.session;
  // The files are named after the first row, the pregão file's last line.
  s.IBpregao.First();
  const std::string namePart =
      ReturnNamePart(s.IBpregao.AsString(s.IBpregao.FieldIndex(PregaoField::NUM_PREGAO)),
                     s.IBpregao.AsString(s.IBpregao.FieldIndex(PregaoField::PREFEITURA)));

  SaveReturnFile(ctx, s.IBpregao, ReturnFormat::Pregao, namePart);
  SaveReturnFile(ctx, s.IBProposta, ReturnFormat::Proposta, namePart);
  s.IBFornecedor.First();
  SaveReturnFile(ctx, s.IBFornecedor, ReturnFormat::Fornecedor, namePart);

  ctx.desktop.ShowMessage(ctx.title, "Preg\xE3o Transferido.");
}

}  // namespace pregao
