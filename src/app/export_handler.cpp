// The export: the three return files through the save dialog, then the notice.
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "app/file_work.h"
#include "app/menu.h"
#include "common/utf8.h"
#include "exchange/file_names.h"
#include "exchange/in_out_error.h"
#include "exchange/line_format.h"
#include "exchange/return_files.h"
#include "tables/definitions.h"

namespace pregao {

namespace {

// Shows the save dialog with the proposed name preset and gives the name it holds when it closes,
// confirmed or cancelled, as a path to create. A chosen name that the program cannot spell cannot
// be created, as an invalid name cannot. The proposed name carries the pregão's number and the
// municipality's name as the published file gave them: used as it stands, it must not name a
// file outside the folder it is written to.
std::string SaveName(Desktop& desktop, FileDialog& dialog, const std::string& proposed) {
  dialog.fileName = proposed;
  // The result is not consulted, but for a name that cannot be spelt.
  if (desktop.RunSaveDialog(dialog) == DialogResult::Unspellable) throw InOutError(EINVAL);
  const std::optional<std::string> asItStands =
      PresetAsItStands(dialog.fileName, proposed, dialog.defaultExt);
  if (asItStands && !IsPlainFileName(*asItStands)) throw InOutError(EINVAL);
  return Cp1252ToUtf8(dialog.fileName);
}

}  // namespace

void Tmenuprincipal::JvXPButton1Click() {
  Desktop& desktop = App().GetDesktop();

  // The files are named after the first row, the pregão file's last line.
  IBpregao.First();
  const std::string namePart =
      ReturnNamePart(IBpregao.AsString(IBpregao.FieldIndex(PregaoField::NUM_PREGAO)),
                     IBpregao.AsString(IBpregao.FieldIndex(PregaoField::PREFEITURA)));

  WriteReturnFile(desktop, IBpregao, SaveName(desktop, SaveDialog1, "1_Ret_Pregao_" + namePart),
                  ReturnFormat::Pregao);
  WriteReturnFile(desktop, IBProposta, SaveName(desktop, SaveDialog1, "2_Ret_Proposta_" + namePart),
                  ReturnFormat::Proposta);
  Table& IBFornecedor = session_.IBFornecedor;
  IBFornecedor.First();
  WriteReturnFile(desktop, IBFornecedor,
                  SaveName(desktop, SaveDialog1, "3_Ret_Fornecedor_" + namePart),
                  ReturnFormat::Fornecedor);

  App().MessageBox("Preg\xE3o Transferido.");
}

}  // namespace pregao
