// The export: the three return files through the save dialog, then the notice.
#include "exchange/export.h"

#include <cerrno>
#include <string>
#include <string_view>

#include "app/menu.h"
#include "common/utf8.h"
#include "exchange/in_out_error.h"
#include "exchange/line_format.h"
#include "supplier/formcadfor.h"

namespace pregao {

namespace {

// Whether the name a dialog holds is its preset as it stands: unchanged, or confirmed in the
// folder the dialog shows (joined to it by "/"), with or without the default extension the
// dialog adds to it.
bool IsPresetAsItStands(std::string_view name, std::string_view preset, std::string_view ext) {
  const auto isPreset = [preset](std::string_view n) {
    return n == preset || (n.ends_with(preset) && n[n.size() - preset.size() - 1] == '/');
  };
  if (!ext.empty() && ext.front() == '*') ext.remove_prefix(1);  // "*.for"
  return isPreset(name) || (!ext.empty() && name.ends_with(ext) &&
                            isPreset(name.substr(0, name.size() - ext.size())));
}

// Shows the save dialog with the proposed name preset and gives the name it holds when it closes,
// confirmed or cancelled, as a path to create. A chosen name that the program cannot spell cannot
// be created, as an invalid name cannot. The proposed name carries the pregão's number and the
// municipality's name as the published file gave them: used as it stands, it must not name a
// file outside the folder it is written to.
std::string SaveName(Desktop& desktop, FileDialog& dialog, const std::string& proposed) {
  dialog.fileName = proposed;
  // The result is not consulted, but for a name that cannot be spelt.
  if (desktop.RunSaveDialog(dialog) == DialogResult::Unspellable) throw InOutError(EINVAL);
  if (!IsPlainFileName(proposed) &&
      IsPresetAsItStands(dialog.fileName, proposed, dialog.defaultExt)) {
    throw InOutError(EINVAL);
  }
  return Cp1252ToUtf8(dialog.fileName);
}

}  // namespace

void Tmenuprincipal::JvXPButton1Click() {
  if (cadastro_fornecedor == nullptr) return;
  Desktop& desktop = App().GetDesktop();

  // The files are named after the first row, the pregão file's last line.
  IBpregao.First();
  const std::string namePart = ReturnNamePart(IBpregao.AsString(IBpregao.FieldIndex("NUM_PREGAO")),
                                              IBpregao.AsString(IBpregao.FieldIndex("PREFEITURA")));

  WriteReturnFile(IBpregao, SaveName(desktop, SaveDialog1, "1_Ret_Pregao_" + namePart),
                  ReturnFormat::Pregao);
  WriteReturnFile(IBProposta, SaveName(desktop, SaveDialog1, "2_Ret_Proposta_" + namePart),
                  ReturnFormat::Proposta);
  Table& IBFornecedor = cadastro_fornecedor->IBFornecedor;
  IBFornecedor.First();
  WriteReturnFile(IBFornecedor, SaveName(desktop, SaveDialog1, "3_Ret_Fornecedor_" + namePart),
                  ReturnFormat::Fornecedor);

  App().MessageBox("Preg\xE3o Transferido.");
}

}  // namespace pregao
