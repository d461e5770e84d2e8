/*
 * Feeds characters to a form one at a time: the form handles each key first, then the edit box in
 * focus gets its rebuilt text through UserEdited.
 */
#include "support/typing.h"

#include <string>
#include <utility>

#include "toolkit/control_kinds.h"

namespace pregao {

void Type(Form& form, std::string_view chars) {
  for (char ch : chars) {
    if (!form.UserKeyPress(ch)) continue;
    auto* box = dynamic_cast<EditBox*>(form.ActiveControl());
    if (box == nullptr) continue;
    std::string text = box->Text();
    const EditMask mask = box->Mask();
    if (ch == 8) {
      if (mask.Empty()) {
        if (!text.empty()) text.pop_back();
      } else {
        // Blanks the last filled digit position and keeps the separators, so "12/3 " becomes "12/
        // ".
        for (std::size_t i = text.size(); i-- > 0;) {
          if (mask.IsDigitPosition(i) && text[i] != ' ') {
            text[i] = ' ';
            break;
          }
        }
      }
    } else if (static_cast<unsigned char>(ch) < 32) {
      continue;
    } else if (!mask.Empty()) {
      text = mask.ConformText(text);
      // The first blank digit position takes the character; with none left the text stays as it
      // was.
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (mask.IsDigitPosition(i) && text[i] == ' ') {
          text[i] = ch;
          break;
        }
      }
    } else {
      text += ch;
    }
    box->UserEdited(std::move(text));
  }
}

}  // namespace pregao
