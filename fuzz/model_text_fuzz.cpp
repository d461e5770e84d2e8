// A document's model text as the user may type it: when no field it names is unknown, filling it
// leaves no field unread, and its paragraphs wrap into lines within the width that keep every
// character but the blanks at a break; the documents laid out from it stay inside the page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/declarations.h"
#include "fuzz_check.h"
#include "support/sample_company.h"

namespace pregao {
namespace {

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

}  // namespace
}  // namespace pregao

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pregao;
  const std::string text(reinterpret_cast<const char*>(data), size);
  DeclarationData d;
  d.company = SampleCompany();
  d.representative = d.company.representatives.front();
  const auto values = FieldValues(d);
  const FilledText filled = FillModel(text, values);
  const PlainMeasure measure;
  constexpr double kWidth = 300;
  for (const FilledParagraph& paragraph : filled.paragraphs) {
    std::string runs;
    for (const TextRun& run : paragraph) runs += run.text;
    std::string lines;
    for (const auto& line : WrapRuns(paragraph, kWidth, measure)) {
      for (const LineRun& run : line) {
        FUZZ_CHECK(run.x + measure.Width(run.text, run.style) <= kWidth + 1e-6);
        lines += run.text;
      }
    }
    FUZZ_CHECK(WithoutBlanks(lines) == WithoutBlanks(runs));
  }
  if (!UnknownField(text)) {
    for (const FilledParagraph& paragraph : filled.paragraphs) {
      for (const TextRun& run : paragraph) {
        for (const ModelField& field : ModelFields()) {
          // The sample's values hold no brace: a field still in the text was left unread.
          FUZZ_CHECK(run.text.find("{" + std::string(field.name) + "}") == std::string::npos);
        }
      }
    }
    DeclarationModel model{"fuzz", "Fuzz", false, ""};
    const Document doc = BuildDeclarationsDocument({{&model, text}}, d, measure);
    for (const DocumentPage& page : doc.pages) {
      for (const PlacedText& t : page.texts) {
        FUZZ_CHECK(t.x + measure.Width(t.text, t.style) <= doc.width - 42 + 1e-6 ||
                   t.align != Align::Left);
      }
    }
  }
  return 0;
}
