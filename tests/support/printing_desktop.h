// A scripted desktop whose printer "draws" a document as the texts of its pages, with the user's
// settings kept for the run: for the tests of the papers the program saves.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "document/printer.h"
#include "support/scripted_desktop.h"

namespace pregao {

class PrintingDesktop : public ScriptedDesktop, public DocumentPrinter {
 public:
  // "%PDF-test", then each page's texts one a line, each page ended by a form feed.
  std::string PdfOf(const Document& document) override {
    std::string out = "%PDF-test\n";
    for (const DocumentPage& page : document.pages) {
      for (const PlacedText& t : page.texts) out += t.text + "\n";
      out += "\f";
    }
    return out;
  }
  std::optional<std::string> ReadSetting(const std::string& key) override {
    const auto found = settings.find(key);
    if (found == settings.end()) return std::nullopt;
    return found->second;
  }
  void WriteSetting(const std::string& key, const std::string& value) override {
    settings[key] = value;
  }
  std::map<std::string, std::string> settings;
};

}  // namespace pregao
