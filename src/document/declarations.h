#pragma once

// The papers that go into the envelopes beside the priced proposal: the carta de credenciamento and
// the declarations, each a model text with fields that the company's data and the pregão's fill in.
// The program's own texts, the documents and the fields are listed in one place
// (declaration_texts.cpp); the user's edited texts replace them (kept by the store).
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/page_model.h"
#include "regional/regional.h"
#include "store/company_profile.h"

namespace pregao {

// One document of the envelope as the program ships it.
struct DeclarationModel {
  std::string_view key;   // its name in the database: "credenciamento"
  std::string_view name;  // as the window lists it: "Carta de credenciamento"
  bool onlyForSmall;      // offered only to a microempresa or EPP
  std::string_view text;  // the program's own text (Windows-1252), fields as "{NAME}"
};

// The documents in the order the window lists and the paper prints them.
std::span<const DeclarationModel> DeclarationModels();
// The document with this key; nullptr when there is none.
const DeclarationModel* FindDeclarationModel(std::string_view key);

// A field a text may use: its name (without braces) and what it holds.
struct ModelField {
  std::string_view name;
  std::string_view meaning;
};
std::span<const ModelField> ModelFields();

// What the empty value of a field prints: a line to fill in by hand.
inline constexpr std::string_view kBlankToFill = "________________";

// The first field the text names that does not exist, as written ("{NOME}"); nullopt when every
// field exists. A field is "{", a name, "}" on one line; a "{" without its "}" on the line is text.
std::optional<std::string> UnknownField(std::string_view text);
// The message that refuses a text naming a field that does not exist.
std::string UnknownFieldMessage(const std::string& field);

// The pregão as the paper names it.
struct PregaoOnPaper {
  std::string number;
  std::string municipality;      // the prefeitura as the pregão file names it
  std::string municipalityCnpj;  // as stored
  std::optional<Date> date;
};

// Everything the fields are filled from. Texts are Windows-1252; an empty one is a missing value.
struct DeclarationData {
  CompanyProfile company;
  SessionRepresentative representative;  // who goes to the session
  PregaoOnPaper pregao;
  std::string place;         // "Curitiba/PR"
  std::optional<Date> date;  // the papers' date; none: dated by hand
};

// The value of each field ("RAZAO_SOCIAL" to its text), empty when the data hold none.
std::map<std::string, std::string, std::less<>> FieldValues(const DeclarationData& data);

// A text with its fields filled in, in runs of plain and bold text: "**" turns bold on and off
// (in the model's text only: a value is never read as a mark), an empty line ends a paragraph, a
// line break inside a paragraph breaks the line. An empty value prints as kBlankToFill.
struct TextRun {
  std::string text;
  bool bold = false;
  bool lineBreak = false;  // a line break before this run's text
};
using FilledParagraph = std::vector<TextRun>;
struct FilledText {
  std::vector<FilledParagraph> paragraphs;
  std::vector<std::string> missing;  // the fields left blank, each once, in the text's order
};
FilledText FillModel(std::string_view text,
                     const std::map<std::string, std::string, std::less<>>& values);

// A paragraph broken into lines of placed runs, no line wider than width: at blanks where it can,
// inside a word only when the word alone is wider; each line's texts with their x from the left
// edge. Linear in the paragraph's length.
struct LineRun {
  double x = 0;
  TextStyle style = TextStyle::Body;
  std::string text;
};
std::vector<std::vector<LineRun>> WrapRuns(const FilledParagraph& paragraph, double width,
                                           const TextMeasure& measure);

// One document to print: its model and the text the user keeps for it (empty: the program's).
struct ChosenDeclaration {
  const DeclarationModel* model = nullptr;
  std::string text;
};

// The fields each chosen document leaves blank, its fixed parts (the company, the signature)
// included: the document's name and the fields, for the documents that miss any.
struct MissingFields {
  std::string document;
  std::vector<std::string> fields;
};
std::vector<MissingFields> MissingInDeclarations(const std::vector<ChosenDeclaration>& chosen,
                                                 const DeclarationData& data);

// The documents laid out on A4 pages, each starting on a page of its own: every page headed by the
// pregão (number, municipality, date) and "Página N de M" of its document; the addressee, the
// company's data, the text, place and date and the signature of the legal representative (name,
// cargo, CPF). A document offered only to a microempresa or EPP is left out for any other company.
Document BuildDeclarationsDocument(const std::vector<ChosenDeclaration>& chosen,
                                   const DeclarationData& data, const TextMeasure& measure);

// Whether the document is offered to this company.
bool OfferedTo(const DeclarationModel& model, const CompanyProfile& company);

}  // namespace pregao
