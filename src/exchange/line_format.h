#pragma once

// The exchange line formats: cutting a line into fields, reading the two published files' lines,
// writing the three return files' lines (the return files' names are file_names.h's).
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "regional/regional.h"

namespace pregao {

class Table;

// --- cutting a line into fields ------------------------------------------------------------

// The text before the first "|" of rest, which loses that text and the "|". When rest holds no
// "|" the field is empty and rest stays as it is (for the last field to read).
std::string_view TakeField(std::string_view& rest);
// The last field: the first n bytes of rest, whatever they hold; what lies beyond is ignored.
std::string_view TakeLastField(std::string_view rest, std::size_t n);
// The fast path the line formats read through: a whole line cut in one scan, as the plain path,
// TakeField for every field but the last and then TakeLastField(rest, lastCut), would cut it.
void CutLine(std::string_view line, std::size_t lastCut, std::span<std::string_view> fields);

// --- reading the two published files ---------------------------------------------------------
// The texts are views into the line: the line must outlive the result.

// NUM_PREGAO|DATA|PREFEITURA|CNPJ_PREF (the CNPJ: the first 18 bytes after the third "|").
struct PregaoLine {
  std::string_view NUM_PREGAO;
  Date DATA;
  std::string_view PREFEITURA;
  std::string_view CNPJ_PREF;
};
// Throws ConvertError "'%s' is not a valid date".
PregaoLine ParsePregaoLine(std::string_view line);

// NUM_PREGAO|Nitem|CODITEM|DESCRICAO|MARCA|QTD|UNIDADE (the unit: the first 100 bytes after the
// sixth "|").
struct PropostaLine {
  std::string_view NUM_PREGAO;
  std::string_view Nitem;
  std::string_view CODITEM;
  std::string_view DESCRICAO;
  std::string_view MARCA;
  double QTD = 0;
  std::string_view UNIDADE;
};
// Throws ConvertError "'%s' is not a valid floating point value".
PropostaLine ParsePropostaLine(std::string_view line);

// A return proposal file's line, as PropostaLineFormat writes it:
// NUM_PREGAO|Nitem|CODITEM|DESCRICAO|MARCA|QTD|UNIDADE|PR_UNITA|PR_TOTAL|STATUS. The unit may hold
// a "|" of its own: the first five fields are counted from the start, the prices and the status
// from the end, and the unit is what lies between QTD and PR_UNITA. Every field as its text.
struct ReturnPropostaLine {
  std::string_view NUM_PREGAO;
  std::string_view Nitem;
  std::string_view CODITEM;
  std::string_view DESCRICAO;
  std::string_view MARCA;
  std::string_view QTD;
  std::string_view UNIDADE;
  std::string_view PR_UNITA;
  std::string_view PR_TOTAL;
  std::string_view STATUS;
};
// nullopt for a line of fewer than ten fields.
std::optional<ReturnPropostaLine> ParseReturnPropostaLine(std::string_view line);

inline constexpr std::size_t kCnpjPrefCut = 18;
inline constexpr std::size_t kUnidadeCut = 100;

// --- writing the three return files ----------------------------------------------------------
// The current row of the table as one line without its line end: fields joined by "|", texts as
// stored, numbers in the general form ("0" when a field holds no value), dates "dd/mm/yyyy".

// Appended to a buffer; the fields are looked up once, when the format is made.
class PregaoLineFormat {
 public:
  explicit PregaoLineFormat(const Table& IBpregao);
  void Append(std::string& out) const;

 private:
  const Table& table_;
  int NUM_PREGAO_, DATA_, PREFEITURA_, CNPJ_PREF_;
};

class PropostaLineFormat {
 public:
  explicit PropostaLineFormat(const Table& IBProposta);
  void Append(std::string& out) const;

 private:
  const Table& table_;
  int NUM_PREGAO_, Nitem_, CODITEM_, DESCRICAO_, MARCA_, QTD_, UNIDADE_, PR_UNITA_, PR_TOTAL_,
      STATUS_;
  mutable std::string number_;  // a number's text, on its way into the line
};

class FornecedorLineFormat {
 public:
  explicit FornecedorLineFormat(const Table& IBFornecedor);
  void Append(std::string& out) const;

 private:
  const Table& table_;
  int fields_[9];
};

}  // namespace pregao
