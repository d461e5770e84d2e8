#pragma once

// The rules of file names: which name of a return file stays in its folder, whether a save
// dialog gave back its preset as it stands, and a path's own file name; the return files' names,
// from the part that tells their pregão to the path that is created.
#include <optional>
#include <string>
#include <string_view>

#include "exchange/return_files.h"
#include "platform/system.h"

namespace pregao {

// The rules of a system's file names. On POSIX a name's last part holds any byte but "/" and 0;
// Windows also takes "\" for a separator, refuses < > : " | ? * in a name (":" opens a hidden
// stream of another file on NTFS), drops a trailing dot or blank, and keeps the names of its
// devices (CON, PRN, AUX, NUL, COM1..COM9, LPT1..LPT9, with or without an extension).
enum class FileNameRules { Posix, Windows };
inline constexpr FileNameRules kSystemFileNameRules =
    platform::kWindows ? FileNameRules::Windows : FileNameRules::Posix;

// Whether a name, written as it stands, names a file of that very name in the folder it is
// written to: it holds no "/", no "\" and no control byte (byte 0 included), and on Windows none
// of the characters above, does not end in a dot or a blank and names no device.
bool IsPlainFileName(std::string_view name, FileNameRules rules = kSystemFileNameRules);

// Whether the name a save dialog holds is its preset as it stands: unchanged, or confirmed in the
// folder the dialog shows (joined to it by a separator), with or without the default extension
// ("*.for") the dialog adds to it. Gives the file's own name as it will be created (the preset,
// with the extension when it was added); nullopt when the name is another.
std::optional<std::string> PresetAsItStands(std::string_view name, std::string_view preset,
                                            std::string_view defaultExt,
                                            FileNameRules rules = kSystemFileNameRules);

// The extension a dialog's default extension ("*.for", ".for" or "for") adds to a name typed
// without one, without its dot: "for"; empty when it names none or a pattern ("*.*").
std::string_view DialogExtension(std::string_view defaultExt);

// The last part of a path, after its last separator; the path itself when it has none.
std::string_view FileNameOf(std::string_view path, FileNameRules rules = kSystemFileNameRules);

// --- the return files' names -----------------------------------------------------------------

// The part of the names that tells their pregão: the number before its first "/", "_", at most
// 15 bytes of the number after that "/" (the whole number when it has none), then the
// municipality's name as stored: 012/2008 and CIDADE give 012_2008CIDADE.
std::string ReturnNamePart(std::string_view NUM_PREGAO, std::string_view PREFEITURA);

// The start of a return file's name: "1_Ret_Pregao_", "2_Ret_Proposta_" or "3_Ret_Fornecedor_".
std::string_view ReturnNamePrefix(ReturnFormat format);

// The name proposed for a return file: its prefix, then the name part.
std::string ProposedReturnName(ReturnFormat format, std::string_view namePart);

// Whether a file's name (without its folder) is that of a return file of the format: it starts
// with the format's prefix, whatever its case.
bool IsReturnFileName(ReturnFormat format, std::string_view fileName);

// The path to create (UTF-8) for the name a save dialog holds when it closes, confirmed or
// cancelled, the dialog having been preset with the proposed name. The proposed name carries the
// pregão's number and the municipality's name as the published file gave them: used as it stands
// (PresetAsItStands), it must not name a file outside the folder it is written to, and is refused
// with InOutError EINVAL when it would.
std::string ReturnFilePath(const std::string& name, std::string_view proposed,
                           std::string_view defaultExt, FileNameRules rules = kSystemFileNameRules);

// The name proposed for the proposal's PDF: "Proposta_<number>_<company>.pdf", the number and
// the company without their outer blanks, each character a file's name cannot hold by the rules
// written "_"; the company and the "_" before it are left out when there is none.
std::string ProposedProposalName(std::string_view number, std::string_view company,
                                 FileNameRules rules = kSystemFileNameRules);
// The name proposed for the PDF of the envelope's documents, by the same rule:
// "Documentos_<number>_<company>.pdf".
std::string ProposedDocumentsName(std::string_view number, std::string_view company,
                                  FileNameRules rules = kSystemFileNameRules);
// The same for the readjusted proposal: "Proposta_Readequada_<number>_<company>.pdf".
std::string ProposedReadjustedName(std::string_view number, std::string_view company,
                                   FileNameRules rules = kSystemFileNameRules);

}  // namespace pregao
