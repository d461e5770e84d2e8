// The envelope's documents: the fields checked and filled in, the runs of a text wrapped into
// lines, and each document laid out on pages of its own.
#include "document/declarations.h"

#include <algorithm>
#include <cctype>

#include "common/trim.h"
#include "document/declaration_texts.h"
#include "document/paper_layout.h"
#include "document/paper_texts.h"

namespace pregao {

namespace {

std::string Trimmed(std::string_view text) {
  return std::string(BlankTrimmed(text));
}

// A CPF or CNPJ punctuated; empty when no digit was typed (a masked box left blank).
std::string Number(std::string_view text, bool cnpj) {
  // The cast matters because isdigit is undefined for negative values, which Windows-1252 letters
  // have where char is signed.
  if (std::none_of(text.begin(), text.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
    return {};
  }
  return cnpj ? FormattedCnpj(text) : FormattedCpf(text);
}

// The address in one line: the parts the company keeps, in their usual order.
std::string Address(const CompanyProfile& c) {
  // Blank parts take their separators with them. Without a city, the UF stands alone with no
  // slash; with both, the result is like "Campinas/SP". When every part is blank the address is
  // empty, and FillModel then reports it as missing.
  std::string street = Trimmed(c.logradouro);
  for (const std::string* part : {&c.numero, &c.complemento}) {
    const std::string text = Trimmed(*part);
    if (text.empty()) continue;
    if (!street.empty()) street += ", ";
    street += text;
  }
  std::string town = Trimmed(c.cidade);
  if (!Trimmed(c.uf).empty()) town += (town.empty() ? "" : "/") + Trimmed(c.uf);
  std::string address;
  for (const std::string& part :
       {street, Trimmed(c.bairro), town,
        Trimmed(c.cep).empty() ? std::string() : "CEP " + Trimmed(c.cep)}) {
    if (part.empty()) continue;
    if (!address.empty()) address += " \x96 ";
    address += part;
  }
  return address;
}

// The field's name of "{NAME}" starting at text[at] on its line: the position of its "}", or npos
// when the "{" has no "}" on the line (then it is text).
std::size_t FieldEnd(std::string_view text, std::size_t at) {
  // A second "{" ends the search, so in "{a {CNPJ}" the first brace is text and the second opens a
  // field. Stopping at a line's end makes UnknownField, which scans the whole text, agree with
  // FillModel, which works line by line.
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '}') return i;
    if (c == '{' || c == '\n' || c == '\r') return std::string_view::npos;
  }
  return std::string_view::npos;
}

bool KnownField(std::string_view name) {
  const auto fields = ModelFields();
  return std::any_of(fields.begin(), fields.end(),
                     [name](const ModelField& f) { return f.name == name; });
}

TextStyle StyleOfRun(bool bold) {
  return bold ? TextStyle::LetterBold : TextStyle::Letter;
}

// Each run's x already includes the widths before it, so the last run's right edge is the line's
// width.
double LineWidth(const std::vector<LineRun>& line, const TextMeasure& measure) {
  if (line.empty()) return 0;
  return line.back().x + measure.Width(line.back().text, line.back().style);
}

// A paragraph of runs placed down the flow, each line kept whole; centred when asked.
void PlaceParagraph(PaperFlow& flow, const FilledParagraph& paragraph, bool centred,
                    double indent = 0) {
  // The indent both narrows the wrapping width and shifts the lines. Room is asked for line by
  // line, so a paragraph may break between lines but not inside one.
  const TextMeasure& measure = flow.Measure();
  const double width = flow.ContentWidth() - indent;
  const double h = flow.LineHeight(TextStyle::Letter);
  for (std::vector<LineRun>& line : WrapRuns(paragraph, width, measure)) {
    flow.Need(h);
    const double offset = centred ? (width - LineWidth(line, measure)) / 2 : 0;
    for (LineRun& run : line) {
      const double w = measure.Width(run.text, run.style);
      flow.Place({flow.Left() + indent + offset + run.x, 0, w, run.style, Align::Left,
                  std::move(run.text)});
    }
    flow.Space(h);
  }
}

// Wraps as PlaceParagraph does without an indent, so the line count matches what will be placed.
// Space between paragraphs is not included.
double ParagraphsHeight(const PaperFlow& flow, const std::vector<FilledParagraph>& paragraphs) {
  double lines = 0;
  for (const FilledParagraph& p : paragraphs) {
    lines += static_cast<double>(WrapRuns(p, flow.ContentWidth(), flow.Measure()).size());
  }
  return lines * flow.LineHeight(TextStyle::Letter);
}

// A heading: a paragraph all in bold.
bool AllBold(const FilledParagraph& paragraph) {
  // all_of is true for an empty range, so emptiness is tested first.
  return !paragraph.empty() &&
         std::all_of(paragraph.begin(), paragraph.end(), [](const TextRun& r) { return r.bold; });
}

// The user's own text wins, and an empty one falls back to the model's, so the model must not be
// null here. The view points into the argument or the model and must not outlive them.
std::string_view TextOf(const ChosenDeclaration& chosen) {
  return chosen.text.empty() ? chosen.model->text : std::string_view(chosen.text);
}

// The parts of a document in the order it prints them.
std::vector<std::string_view> PartsOf(const ChosenDeclaration& chosen) {
  // MissingInDeclarations checks these parts, while BuildDeclarationsDocument lays them out
  // itself; a part added to one must be added to the other.
  return {kAddressee, kCompanyBlock, TextOf(chosen), kPlaceAndDate, kSignature};
}

// The pregão as every page's heading names it.
std::string PageHeading(const PregaoOnPaper& p) {
  // A missing number is printed as a blank to fill in, whereas a missing municipality or date is
  // left out with its dash.
  const std::string number = Trimmed(p.number);
  std::string heading = "Preg\xE3o n\xBA " + (number.empty() ? std::string(kBlankToFill) : number);
  if (!Trimmed(p.municipality).empty()) heading += " \x96 " + Trimmed(p.municipality);
  if (p.date) heading += " \x96 " + DateToText(*p.date);
  return heading;
}

}  // namespace

// Returns null for an unknown key; the functions that go through the chosen documents skip a null
// model.
const DeclarationModel* FindDeclarationModel(std::string_view key) {
  for (const DeclarationModel& model : DeclarationModels()) {
    if (model.key == key) return &model;
  }
  return nullptr;
}

bool OfferedTo(const DeclarationModel& model, const CompanyProfile& company) {
  return !model.onlyForSmall || company.microempresa;
}

// Gives the first unknown field with its braces, ready for UnknownFieldMessage. A "{" that is not
// closed on its line is text and passes; "{}" is closed but names no field, so it is returned.
std::optional<std::string> UnknownField(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    const std::size_t end = FieldEnd(text, i);
    if (end == std::string_view::npos) continue;
    if (!KnownField(text.substr(i + 1, end - i - 1))) {
      return std::string(text.substr(i, end - i + 1));
    }
    i = end;
  }
  return std::nullopt;
}

std::string UnknownFieldMessage(const std::string& field) {
  return "O campo " + field +
         " n\xE3o existe. Use um dos campos da lista, escrito como nela aparece.";
}

// Values left blank are stored as empty strings instead of being left out, because FillModel tells
// the two apart: an empty value is missing and gets a blank to fill, an absent name stays as text.
// The transparent comparator lets it search by string_view without building a string.
std::map<std::string, std::string, std::less<>> FieldValues(const DeclarationData& d) {
  const CompanyProfile& c = d.company;
  const SessionRepresentative& r = d.representative;
  const bool person = c.personType == 'F';
  std::map<std::string, std::string, std::less<>> v;
  v["RAZAO_SOCIAL"] = Trimmed(c.razaoSocial);
  v["NOME_FANTASIA"] = Trimmed(c.nomeFantasia);
  v["TIPO_DOCUMENTO"] = person ? "CPF" : "CNPJ";
  // The person type chooses both the label above and the punctuation here, so the two must change
  // together.
  v["CNPJ"] = Number(c.document, !person);
  v["INSCRICAO_ESTADUAL"] = Trimmed(c.inscricaoEstadual);
  v["INSCRICAO_MUNICIPAL"] = Trimmed(c.inscricaoMunicipal);
  v["ENDERECO"] = Address(c);
  v["CIDADE"] = Trimmed(c.cidade);
  v["UF"] = Trimmed(c.uf);
  v["CEP"] = Trimmed(c.cep);
  v["TELEFONE"] = Trimmed(c.telefone);
  v["EMAIL"] = Trimmed(c.email);
  v["SOCIO"] = Trimmed(c.legalName);
  v["CARGO_SOCIO"] = Trimmed(c.legalRole);
  v["CPF_SOCIO"] = Number(c.legalCpf, false);
  v["RG_SOCIO"] = Trimmed(c.legalRg);
  v["ORGAO_RG_SOCIO"] = Trimmed(c.legalRgIssuer);
  v["REPRESENTANTE"] = Trimmed(r.name);
  v["CPF_REPRESENTANTE"] = Number(r.cpf, false);
  v["RG_REPRESENTANTE"] = Trimmed(r.rg);
  v["ORGAO_RG_REPRESENTANTE"] = Trimmed(r.rgIssuer);
  v["NUMERO_PREGAO"] = Trimmed(d.pregao.number);
  v["MUNICIPIO_PREGAO"] = Trimmed(d.pregao.municipality);
  v["CNPJ_MUNICIPIO"] = Number(d.pregao.municipalityCnpj, true);
  v["DATA_PREGAO"] = d.pregao.date ? DateToText(*d.pregao.date) : std::string();
  v["LOCAL"] = Trimmed(d.place);
  // A paper left undated is dated by hand, on purpose: not a value missing.
  v["DATA"] = d.date ? DateInWords(*d.date) : std::string(kDateByHand);
  return v;
}

// Goes through the text line by line, building runs that change where the bold or the line does.
// "**{CNPJ}**" switches bold on, appends the value and switches it off, giving one bold run.
// Values are appended without being scanned, so a "*" or "{" inside one is printed as it is.
FilledText FillModel(std::string_view text,
                     const std::map<std::string, std::string, std::less<>>& values) {
  FilledText filled;
  FilledParagraph paragraph;
  bool bold = false;
  bool lineBreak = false;
  const auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    // A pending line break is kept until some text arrives, so it lands on the first run of the
    // new line.
    if (paragraph.empty() || paragraph.back().bold != bold || lineBreak) {
      paragraph.push_back({std::string(), bold, lineBreak});
      lineBreak = false;
    }
    paragraph.back().text += piece;
  };
  // Bold is reset here, so an unclosed "**" reaches the end of its paragraph but not the next one.
  const auto endParagraph = [&] {
    if (!paragraph.empty()) filled.paragraphs.push_back(std::move(paragraph));
    paragraph.clear();
    bold = false;
    lineBreak = false;
  };
  std::size_t lineStart = 0;
  // The "<=" admits the empty last line after a final newline; the step past lineEnd then ends the
  // loop.
  while (lineStart <= text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    // Texts with CR LF line ends leave a CR here, which would otherwise be printed.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (BlankTrimmed(line).empty()) {
      endParagraph();
    } else {
      if (!paragraph.empty()) lineBreak = true;
      std::size_t i = 0;
      while (i < line.size()) {
        if (line.compare(i, 2, "**") == 0) {
          bold = !bold;
          i += 2;
          continue;
        }
        if (line[i] == '{') {
          const std::size_t end = FieldEnd(line, i);
          if (end != std::string_view::npos) {
            const std::string_view name = line.substr(i + 1, end - i - 1);
            const auto found = values.find(name);
            // An unknown name falls through to the code below and is printed as text, starting
            // with its "{".
            if (found != values.end()) {
              if (found->second.empty()) {
                append(kBlankToFill);
                // Each missing name is listed once, in order of first appearance, though its blank
                // is printed each time.
                if (std::find(filled.missing.begin(), filled.missing.end(), name) ==
                    filled.missing.end()) {
                  filled.missing.emplace_back(name);
                }
              } else {
                append(found->second);
              }
              i = end + 1;
              continue;
            }
          }
        }
        // Searching from i + 1 consumes at least one character, so a lone "*" or an unclosed "{"
        // cannot stall the loop. "a * b" is appended as "a " and then "* b".
        const std::size_t next = line.find_first_of("*{", i + 1);
        const std::size_t stop = next == std::string_view::npos ? line.size() : next;
        append(line.substr(i, stop - i));
        i = stop;
      }
    }
    lineStart = lineEnd + 1;
  }
  endParagraph();
  return filled;
}

// Collects a word, possibly in several styles, and places it when a space, a line break or the end
// comes. Spaces are only counted until the next word is placed, so none are left at the end of a
// line.
std::vector<std::vector<LineRun>> WrapRuns(const FilledParagraph& paragraph, double width,
                                           const TextMeasure& measure) {
  std::vector<std::vector<LineRun>> lines;
  std::vector<LineRun> line;
  double lineWidth = 0;
  std::vector<LineRun> word;  // x unused until placed
  double wordWidth = 0;
  std::size_t gap = 0;
  TextStyle gapStyle = TextStyle::Letter;
  const auto add = [&line, &lineWidth, &measure](TextStyle style, std::string_view text) {
    if (text.empty()) return;
    // A run's x is the line's width when the run starts; text of the same style joins the run
    // before it.
    if (line.empty() || line.back().style != style) line.push_back({lineWidth, style, {}});
    line.back().text += text;
    lineWidth += measure.Width(text, style);
  };
  const auto flush = [&] {
    lines.push_back(std::move(line));
    line.clear();
    lineWidth = 0;
  };
  const auto placeWord = [&] {
    if (word.empty()) return;
    const double gapWidth = static_cast<double>(gap) * measure.Width(" ", gapStyle);
    // With width 100, a line at 60 and a gap of 5, a word of 30 fits (95), while one of 40 (105)
    // goes to the next line and its gap is dropped.
    if (!line.empty() && lineWidth + gapWidth + wordWidth <= width) {
      add(gapStyle, std::string(gap, ' '));
      for (const LineRun& piece : word) add(piece.style, piece.text);
    } else {
      if (!line.empty()) flush();
      if (wordWidth <= width) {
        for (const LineRun& piece : word) add(piece.style, piece.text);
      } else {
        // A word wider than the line: as many characters as fit on each line.
        for (const LineRun& piece : word) {
          for (const char c : piece.text) {
            const std::string_view one(&c, 1);
            // An empty line takes a character even when it is too wide, so no empty lines are
            // produced in a very narrow width.
            if (!line.empty() && lineWidth + measure.Width(one, piece.style) > width) flush();
            add(piece.style, one);
          }
        }
      }
    }
    word.clear();
    wordWidth = 0;
    gap = 0;
  };
  // The end of a run does not end a word: in "**ACME**, " the bold name and the plain comma stay
  // on the same line.
  for (const TextRun& run : paragraph) {
    const TextStyle style = StyleOfRun(run.bold);
    if (run.lineBreak) {
      // The waiting word belongs to the line being closed, so it is placed before the flush. The
      // gap is cleared separately because placeWord leaves it alone when no word is waiting.
      placeWord();
      flush();
      gap = 0;
    }
    std::size_t i = 0;
    while (i < run.text.size()) {
      if (run.text[i] == ' ') {
        placeWord();
        // Spaces at the start of a line are dropped.
        if (!line.empty()) ++gap;
        gapStyle = style;
        ++i;
        continue;
      }
      std::size_t end = run.text.find(' ', i);
      if (end == std::string::npos) end = run.text.size();
      const std::string_view piece(run.text.data() + i, end - i);
      if (word.empty() || word.back().style != style) word.push_back({0, style, {}});
      word.back().text += piece;
      wordWidth += measure.Width(piece, style);
      i = end;
    }
  }
  placeWord();
  // A paragraph without text still gives one empty line.
  if (!line.empty() || lines.empty()) flush();
  return lines;
}

// Applies the same skipping rule as BuildDeclarationsDocument, so it reports on the documents that
// would be printed. Documents with nothing missing do not appear in the result.
std::vector<MissingFields> MissingInDeclarations(const std::vector<ChosenDeclaration>& chosen,
                                                 const DeclarationData& data) {
  const auto values = FieldValues(data);
  std::vector<MissingFields> missing;
  for (const ChosenDeclaration& c : chosen) {
    if (c.model == nullptr || !OfferedTo(*c.model, data.company)) continue;
    MissingFields of{std::string(c.model->name), {}};
    for (const std::string_view part : PartsOf(c)) {
      for (std::string& field : FillModel(part, values).missing) {
        // A field can be missing in several parts of a document, as the company's name in its
        // block and in the text, but is reported once.
        if (std::find(of.fields.begin(), of.fields.end(), field) == of.fields.end()) {
          of.fields.push_back(std::move(field));
        }
      }
    }
    if (!of.fields.empty()) missing.push_back(std::move(of));
  }
  return missing;
}

// The values are worked out once and shared by all documents, while each document gets its own
// flow, closed by Finish with the common heading.
Document BuildDeclarationsDocument(const std::vector<ChosenDeclaration>& chosen,
                                   const DeclarationData& data, const TextMeasure& measure) {
  const auto values = FieldValues(data);
  Document doc;
  doc.title = "Documentos do Preg\xE3o";
  const std::string heading = PageHeading(data.pregao);
  for (const ChosenDeclaration& c : chosen) {
    if (c.model == nullptr || !OfferedTo(*c.model, data.company)) continue;
    PaperFlow flow(doc, measure);
    for (const FilledParagraph& p : FillModel(kAddressee, values).paragraphs) {
      PlaceParagraph(flow, p, false);
    }
    flow.Space(14);
    for (const FilledParagraph& p : FillModel(kCompanyBlock, values).paragraphs) {
      PlaceParagraph(flow, p, false);
    }
    flow.Space(28);
    const double paragraphSpace = flow.LineHeight(TextStyle::Letter) * 0.7;
    bool first = true;
    for (const FilledParagraph& p : FillModel(TextOf(c), values).paragraphs) {
      // The space goes before each paragraph except the first, and a heading adds another after
      // itself, so 1.4 line heights separate a heading from the text below.
      if (!first) flow.Space(paragraphSpace);
      first = false;
      // A heading is kept with the first lines after it.
      if (AllBold(p))
        flow.Need(ParagraphsHeight(flow, {p}) + 3 * flow.LineHeight(TextStyle::Letter));
      PlaceParagraph(flow, p, AllBold(p));
      if (AllBold(p)) flow.Space(paragraphSpace);
    }
    // Place, date and signature, kept together.
    const FilledText place = FillModel(kPlaceAndDate, values);
    const FilledText signature = FillModel(kSignature, values);
    flow.Space(24);
    // The 48 is the 44 above the rule plus the 4 below it. Changing either space means changing
    // this sum, or the signature could be parted from its date.
    flow.Need(ParagraphsHeight(flow, place.paragraphs) + 48 +
              ParagraphsHeight(flow, signature.paragraphs));
    for (const FilledParagraph& p : place.paragraphs) PlaceParagraph(flow, p, false);
    flow.Space(44);
    const double middle = doc.width / 2;
    flow.Rule(middle - 140, middle + 140);
    flow.Space(4);
    for (const FilledParagraph& p : signature.paragraphs) PlaceParagraph(flow, p, true);
    flow.Finish(heading);
  }
  return doc;
}

}  // namespace pregao
