// The rules of file names, on POSIX and on Windows.
#include "exchange/file_names.h"

#include <cerrno>

#include "common/cp1252.h"
#include "common/trim.h"
#include "common/utf8.h"
#include "exchange/in_out_error.h"

namespace pregao {

namespace {

bool IsSeparator(char c, FileNameRules rules) {
  return platform::IsFolderSeparator(c, rules == FileNameRules::Windows);
}

}  // namespace

bool IsPlainFileName(std::string_view name, FileNameRules rules) {
  for (const char c : name) {
    // The "\" is refused under the POSIX rules too, where it is an ordinary byte of a name.
    // Without the cast, bytes from 128 up, such as accented letters, would be negative where char
    // is signed and pass for control bytes.
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) return false;
  }
  if (rules == FileNameRules::Posix) return true;
  if (name.find_first_of("<>:\"|?*") != std::string_view::npos) return false;
  if (!name.empty() && (name.back() == '.' || name.back() == ' ')) return false;
  return !platform::IsWindowsDeviceName(name);
}

std::optional<std::string> PresetAsItStands(std::string_view name, std::string_view preset,
                                            std::string_view defaultExt, FileNameRules rules) {
  // Only a whole last part counts: with the preset "P", "/tmp/P" matches but "/tmp/XP" does not,
  // since the byte before the preset is no separator. The size test keeps that byte's index inside
  // the name.
  const auto isPreset = [&](std::string_view n) {
    return n == preset || (n.size() > preset.size() && n.ends_with(preset) &&
                           IsSeparator(n[n.size() - preset.size() - 1], rules));
  };
  if (isPreset(name)) return std::string(preset);
  const std::string_view ext = DialogExtension(defaultExt);
  // Tried only after the plain match, so a preset that already ends in the extension does not get
  // a second one. With "*.for" and the preset "P", "/tmp/P.for" loses four bytes, matches as
  // "/tmp/P" and gives "P.for". Case counts: "P.FOR" is another name.
  if (!ext.empty() && name.ends_with(ext) && name.size() > ext.size() &&
      name[name.size() - ext.size() - 1] == '.' &&
      isPreset(name.substr(0, name.size() - ext.size() - 1))) {
    return std::string(preset) + "." + std::string(ext);
  }
  return std::nullopt;
}

std::string_view DialogExtension(std::string_view defaultExt) {
  std::string_view ext = defaultExt;
  if (ext.starts_with("*.")) ext.remove_prefix(2);
  if (ext.starts_with('.')) ext.remove_prefix(1);
  // A "*" or "?" still left marks a pattern: "*.*" has become "*" by here and gives no extension.
  if (ext.find_first_of("*?") != std::string_view::npos) return {};
  return ext;
}

std::string_view FileNameOf(std::string_view path, FileNameRules rules) {
  // i stands one past the byte looked at, so the unsigned count stops at 0 without wrapping, and a
  // path ending in a separator gives an empty name.
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1], rules)) return path.substr(i);
  }
  return path;
}

std::string ReturnNamePart(std::string_view NUM_PREGAO, std::string_view PREFEITURA) {
  constexpr std::size_t kNumberCut = 15;
  const std::size_t p = NUM_PREGAO.find('/');
  // Stays empty when the number has no "/", so the part then starts with "_": 12 and CIDADE give
  // _12CIDADE. Only the first "/" is replaced: 1/2/3 gives 1_2/3, and ReturnFilePath is where the
  // remaining one is refused.
  std::string_view before;
  std::string_view after = NUM_PREGAO.substr(0, kNumberCut);
  if (p != std::string_view::npos) {
    before = NUM_PREGAO.substr(0, p);
    after = NUM_PREGAO.substr(p + 1, kNumberCut);
  }
  std::string part;
  part.reserve(before.size() + 1 + after.size() + PREFEITURA.size());
  part += before;
  part += '_';
  part += after;
  part += PREFEITURA;
  return part;
}

std::string_view ReturnNamePrefix(ReturnFormat format) {
  return format == ReturnFormat::Pregao     ? "1_Ret_Pregao_"
         : format == ReturnFormat::Proposta ? "2_Ret_Proposta_"
                                            : "3_Ret_Fornecedor_";
}

std::string ProposedReturnName(ReturnFormat format, std::string_view namePart) {
  std::string name(ReturnNamePrefix(format));
  name += namePart;
  return name;
}

bool IsReturnFileName(ReturnFormat format, std::string_view fileName) {
  const std::string_view prefix = ReturnNamePrefix(format);
  if (fileName.size() < prefix.size()) return false;
  return UpperCase1252(fileName.substr(0, prefix.size())) == UpperCase1252(prefix);
}

std::string ReturnFilePath(const std::string& name, std::string_view proposed,
                           std::string_view defaultExt, FileNameRules rules) {
  // Only the proposed name as it stands is checked; a name the user changed gives nullopt and goes
  // on as typed. The check gets the file's own name without its folder, whose separators would
  // fail it.
  const std::optional<std::string> asItStands = PresetAsItStands(name, proposed, defaultExt, rules);
  if (asItStands && !IsPlainFileName(*asItStands, rules)) throw InOutError(EINVAL);
  return Cp1252ToUtf8(name);
}

namespace {

// "<kind>_<number>_<company>.pdf", as ProposedProposalName says.
std::string ProposedPdfName(std::string_view kind, std::string_view number,
                            std::string_view company, FileNameRules rules) {
  const auto append = [rules](std::string& name, std::string_view part) {
    for (const char c : part) {
      const bool unfit = c == '/' || static_cast<unsigned char>(c) < 32 ||
                         (rules == FileNameRules::Windows &&
                          std::string_view("\\<>:\"|?*").find(c) != std::string_view::npos);
      name += unfit ? '_' : c;
    }
  };
  // For the kind "Proposta", the number " 012/2008 " and a company of blanks give
  // Proposta_012_2008.pdf.
  std::string name(kind);
  name += '_';
  append(name, BlankTrimmed(number));
  if (!BlankTrimmed(company).empty()) {
    name += '_';
    append(name, BlankTrimmed(company));
  }
  name += ".pdf";
  return name;
}

}  // namespace

std::string ProposedProposalName(std::string_view number, std::string_view company,
                                 FileNameRules rules) {
  return ProposedPdfName("Proposta", number, company, rules);
}

std::string ProposedReadjustedName(std::string_view number, std::string_view company,
                                   FileNameRules rules) {
  return ProposedPdfName("Proposta_Readequada", number, company, rules);
}

std::string ProposedDocumentsName(std::string_view number, std::string_view company,
                                  FileNameRules rules) {
  return ProposedPdfName("Documentos", number, company, rules);
}

}  // namespace pregao
