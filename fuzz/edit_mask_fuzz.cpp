// Edit masks on typed text: any mask and any keys typed into a masked box leave a text that fits
// the mask, digits or blanks at its digit positions and its literals in place.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "support/typing.h"
#include "tables/data_link.h"
#include "tables/table.h"
#include "toolkit/application.h"
#include "toolkit/control_kinds.h"
#include "toolkit/edit_mask.h"
#include "toolkit/form_model.h"

namespace pregao {
namespace {

class QuietDesktop : public Desktop {
 public:
  void ShowMessage(const std::string&, const std::string&) override {}
  void ShowError(const std::string&, const std::string&) override {}
  DialogResult RunOpenDialog(FileDialog&) override { return DialogResult::Cancelled; }
  DialogResult RunSaveDialog(FileDialog&) override { return DialogResult::Cancelled; }
  void Beep() override {}
  void ProcessEvents() override {}
  ScreenSize Screen() override { return {}; }
  void FormVisibilityChanged(Form&) override {}
  void RunModal(Form&) override {}
};

void CheckFits(const EditMask& mask, const std::string& text) {
  FUZZ_CHECK(text.size() == mask.Length());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (mask.IsDigitPosition(i)) {
      FUZZ_CHECK(text[i] == ' ' || (text[i] >= '0' && text[i] <= '9'));
    } else {
      FUZZ_CHECK(text[i] == mask.Pattern()[i]);
    }
  }
}

}  // namespace
}  // namespace pregao

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pregao;
  // The input: the mask up to the first byte 0, then the keys typed.
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string maskText = input.substr(0, split);
  const std::string keys = split == std::string::npos ? "" : input.substr(split + 1);

  const EditMask mask = EditMask::Parse(maskText);
  if (mask.Empty()) return 0;
  const std::string conformed = mask.ConformText(keys);
  CheckFits(mask, conformed);
  FUZZ_CHECK(mask.ConformText(conformed) == conformed);
  FUZZ_CHECK(mask.BlankText() == mask.ConformText(""));
  FUZZ_CHECK(mask.ShownText(keys).size() == mask.Length());

  // A box bound to a text field that carries the mask, as the program's masked boxes are.
  static QuietDesktop desktop;
  Application app(desktop);
  Table table("TFuzz", {FieldDef{"F", FieldKind::String, static_cast<int>(mask.Length()), "", "",
                                 maskText}});
  table.CreateEmpty();
  DataLink link("DFuzz", table);
  Form form(app, "TFuzz");
  EditBox& box = form.Add<EditBox>("box");
  box.Bind(link, "F");
  form.Show();
  app.Run([&] {
    box.SetFocus();
    Type(form, keys);
  });
  CheckFits(mask, box.Text());
  return 0;
}
