// The control kinds' own behaviour: buttons, labels, data-aware boxes and the grid.
#include "toolkit/control_kinds.h"

#include <algorithm>

#include "common/cp1252.h"
#include "regional/regional.h"
#include "toolkit/application.h"
#include "toolkit/form_model.h"

namespace pregao {

Control::Control(Form& form, ControlKind kind, std::string name, Control* parent)
    : form_(&form), kind_(kind), name_(std::move(name)), parent_(parent) {
  if (parent_ != nullptr) parent_->children_.push_back(this);
}

Control::~Control() = default;

// Climbs the parents until a control with parentFont off supplies its own font; if each one up to
// the root defers, the form's font is used.
const Font& Control::EffectiveFont() const {
  if (!parentFont) return font;
  return parent_ != nullptr ? parent_->EffectiveFont() : form_->font;
}

bool Control::Showing() const {
  return visible && (parent_ == nullptr || parent_->Showing());
}

bool Control::Usable() const {
  return enabled && (parent_ == nullptr || parent_->Usable());
}

bool Control::Focused() const {
  return form_->ActiveControl() == this;
}

void Control::SetFocus() {
  form_->FocusControl(*this);
}

// A doubled '&' is a literal one and is stepped over as a pair: "A&&B&C" gives 'C'. A '&' at the
// very end marks nothing, and 0 means the caption has no access key.
char Control::AccessKey() const {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return UpperCase1252(caption[i + 1]);
  }
  return 0;
}

std::string WithoutAccessMarks(std::string_view caption) {
  std::string out;
  out.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // Drops the mark and copies the character after it unseen, so "A&&B&C" becomes "A&BC"; a lone
    // '&' at the end stays.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

std::string Control::PlainCaption() const {
  return WithoutAccessMarks(caption);
}

// Counts one character per byte and takes "\r\n" as a single break. "Total\r\nR$" with charWidth 8
// and lineHeight 16 gives 5 * 8 = 40 wide and 2 * 16 = 32 high; an empty caption still has one
// line's height.
void Label::AutoSizeFixedPitch(int charWidth, int lineHeight) {
  if (!autoSize) return;
  std::size_t longest = 0;
  std::size_t current = 0;
  int lines = 1;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    const char c = caption[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < caption.size() && caption[i + 1] == '\n') ++i;
      longest = std::max(longest, current);
      current = 0;
      ++lines;
    } else {
      ++current;
    }
  }
  longest = std::max(longest, current);
  width = static_cast<int>(longest) * charWidth;
  height = lines * lineHeight;
}

void Button::Click() {
  if (Showing() && Usable() && OnClick) OnClick();
}

void CheckBox::Click() {
  if (!Showing() || !Usable()) return;
  // Flipped before the handler runs, so OnClick reads the new state.
  checked = !checked;
  if (OnClick) OnClick();
}

void Button::Declare(int l, int t, int w, int h, std::string text, PictureId glyph, const Font& f) {
  SetBounds(l, t, w, h);
  caption = std::move(text);
  picture = glyph;
  // Without this EffectiveFont would pass over the font set next.
  parentFont = false;
  font = f;
}

// --- Memo -------------------------------------------------------------------------------

void Memo::PlaceCaret(std::size_t caret, std::size_t anchor) {
  caret_ = std::min(caret, text_.size());
  anchor_ = std::min(anchor, text_.size());
}

void Memo::SetText(std::string text) {
  // Compared before the move empties the argument. The caret returns to the start even for an
  // equal text, but OnChange then stays silent.
  const bool changed = text != text_;
  text_ = std::move(text);
  PlaceCaret(0, 0);
  caretMoved = true;
  if (changed && OnChange) OnChange();
}

void Memo::InsertAtCaret(std::string_view text) {
  // Caret and anchor may stand in either order. In "abcdefg" with caret 2 and anchor 5, inserting
  // "X" gives "abXfg" and leaves both at 3; when they are equal nothing is replaced.
  const std::size_t from = std::min(caret_, anchor_);
  const std::size_t to = std::max(caret_, anchor_);
  text_.replace(from, to - from, text);
  PlaceCaret(from + text.size(), from + text.size());
  caretMoved = true;
  if (OnChange) OnChange();
}

std::string Memo::CaretLine() const {
  // Searching from caret_ - 1 keeps a caret that stands on a line break in the line it ends: in
  // "ab\ncd" caret 2 gives "ab" and caret 3 gives "cd".
  const std::size_t start = caret_ == 0 ? 0 : text_.rfind('\n', caret_ - 1);
  const std::size_t begin = start == std::string::npos || caret_ == 0 ? 0 : start + 1;
  std::size_t end = text_.find('\n', caret_);
  if (end == std::string::npos) end = text_.size();
  return text_.substr(begin, end - begin);
}

bool Memo::AcceptsKey(char key) const {
  // Unsigned, because accented letters above 127 would be negative in a signed char and fail the
  // test against 32.
  const auto k = static_cast<unsigned char>(key);
  return !readOnly && (k >= 32 || key == 8 || key == 13);
}

void Memo::UserEdited(std::string text, std::size_t caret, std::size_t anchor) {
  if (readOnly) return;
  const bool changed = text != text_;
  text_ = std::move(text);
  // Must follow the new text, since PlaceCaret clamps to the length of text_.
  PlaceCaret(caret, anchor);
  if (changed && OnChange) OnChange();
}

void Memo::UserMovedCaret(std::size_t caret, std::size_t anchor) {
  PlaceCaret(caret, anchor);
}

// --- EditBox ----------------------------------------------------------------------------

EditBox::EditBox(Form& form, std::string name, Control* parent, ControlKind kind)
    : Control(form, kind, std::move(name), parent) {
  tabStop = true;
}

EditBox::~EditBox() {
  // Comes before Detach so that the link still hears that this box holds no pending edit.
  SetModified(false);
  if (link_ != nullptr) link_->Detach(this);
}

// The link is told of transitions only, so one box never reports the same state twice running.
void EditBox::SetModified(bool modified) {
  if (modified == modified_) return;
  modified_ = modified;
  if (link_ != nullptr) link_->ControlChanged(modified);
}

void EditBox::Bind(DataLink& link, std::string fieldName) {
  SetModified(false);
  if (link_ != nullptr) link_->Detach(this);
  link_ = &link;
  fieldName_ = std::move(fieldName);
  link_->Attach(this);
  stale_ = true;
}

int EditBox::FieldIndex() const {
  return link_ != nullptr ? link_->GetTable().FindField(fieldName_) : -1;
}

EditMask EditBox::Mask() const {
  const int field = FieldIndex();
  if (field >= 0)
    return EditMask::Parse(link_->GetTable().Fields()[static_cast<std::size_t>(field)].editMask);
  return EditMask{};
}

// The table need not be in edit mode yet, as typing starts that. Auto-increment fields are shut
// out here because Table refuses to write them.
bool EditBox::CanModify() const {
  if (readOnly) return false;
  if (link_ == nullptr) return true;
  const Table& table = link_->GetTable();
  const int field = FieldIndex();
  return table.Active() && field >= 0 &&
         table.Fields()[static_cast<std::size_t>(field)].kind != FieldKind::AutoInc;
}

void EditBox::ApplyRules(std::string& text) const {
  const EditMask mask = Mask();
  // A mask rules alone: upper case and the length limits below are not applied.
  if (!mask.Empty()) {
    text = mask.ConformText(text);
    return;
  }
  if (upperCase) text = UpperCase1252(text);
  std::size_t limit = maxLength > 0 ? static_cast<std::size_t>(maxLength) : 0;
  const int field = FieldIndex();
  if (field >= 0 && !KeepsTypedText()) {
    const FieldDef& def = link_->GetTable().Fields()[static_cast<std::size_t>(field)];
    // The field's size replaces maxLength, even a smaller one: maxLength 3 with size 5 allows 5. A
    // limit of 0 means none.
    if (def.kind == FieldKind::String && def.size > 0) limit = static_cast<std::size_t>(def.size);
  }
  if (limit > 0 && text.size() > limit) text.resize(limit);
}

// Leaves modified_ alone, so on a box without a pending edit UpdateRecord will not write this text
// to the field.
void EditBox::SetText(std::string text) {
  if (upperCase) text = UpperCase1252(text);
  if (text == Text()) return;
  text_ = std::move(text);
  stale_ = false;
  keptTyped_ = false;
  if (OnChange) OnChange();
}

bool EditBox::AcceptsKey(char key) {
  const auto k = static_cast<unsigned char>(key);
  const bool editingKey = k >= 32 || key == 8 || key == 22 || key == 24;
  if (!editingKey) return false;
  if (!CanModify()) return false;
  if (const int field = FieldIndex(); field >= 0 && k >= 32) {
    const FieldDef& def = link_->GetTable().Fields()[static_cast<std::size_t>(field)];
    if (def.kind == FieldKind::Float) {
      // Judges the key by itself, so "--" can be typed; the whole text is converted only when
      // UpdateRecord writes it.
      const bool valid = (key >= '0' && key <= '9') || key == '+' || key == '-' || key == 'E' ||
                         key == 'e' || key == Regional().decimalSeparator;
      if (!valid) {
        GetForm().App().GetDesktop().Beep();
        return false;
      }
    }
  }
  // Last, so that a refused key does not put the table into editing.
  if (link_ != nullptr && !link_->GetTable().Editing()) link_->StartEditingByTyping();
  return true;
}

void EditBox::UserEdited(std::string text) {
  if (!CanModify()) return;
  ApplyRules(text);
  if (link_ != nullptr && !link_->GetTable().Editing()) link_->StartEditingByTyping();
  const bool changed = text != Text();
  // Stored after editing has started: a DataChanged arriving during that start would mark the box
  // stale and clear modified_.
  text_ = std::move(text);
  stale_ = false;
  SetModified(true);
  if (changed && OnChange) OnChange();
}

void EditBox::ResetFromField() {
  if (link_ != nullptr) DataChanged();
}

std::string EditBox::FieldText() const {
  const EditMask mask = Mask();
  const int field = FieldIndex();
  if (link_ == nullptr || field < 0 || !link_->GetTable().Active()) return mask.BlankText();
  // The edit text while the user can change the text here, from the moment the box has the
  // focus: typing goes on from the text that the field reads back.
  const Table& table = link_->GetTable();
  std::string s = Focused() && CanModify() ? table.EditText(field) : table.DisplayText(field);
  if (!mask.Empty()) s = mask.ConformText(s);
  return s;
}

void EditBox::UpdateRecord() {
  if (link_ == nullptr || !modified_) return;
  const int field = FieldIndex();
  if (field < 0) return;
  // A copy, because the write can come back through FieldChanged and DataChanged, after which a
  // Refresh replaces text_.
  std::string typed = text_;
  try {
    link_->GetTable().SetText(field, typed);
  } catch (...) {
    // The field refuses the text (not a number): the box keeps it, selected for typing anew.
    selectAllRequested = true;
    // modified_ is still true, so the next UpdateRecord tries again, and StoreText is left before
    // it marks the box stale.
    throw;
  }
  SetModified(false);
  if (KeepsTypedText()) {
    // The field told the box to show it anew; it shows what was typed instead.
    text_ = std::move(typed);
    stale_ = false;
    // Makes StoreText and Entered leave the typed text in place until DataChanged or a differing
    // SetText clears the flag.
    keptTyped_ = true;
  }
}

void EditBox::StoreText() {
  UpdateRecord();
  // Once the focus has gone the box shows its field anew: the display text, not the edit text.
  if (link_ != nullptr && !keptTyped_) stale_ = true;
}

// Marks the text stale so that it is read again as edit text, unless that would lose what was
// typed.
void EditBox::Entered() {
  if (!modified_ && !keptTyped_) DataChanged();
}

// Drops any pending edit without reading the field; Refresh does the reading.
void EditBox::DataChanged() {
  if (link_ == nullptr) return;
  stale_ = true;
  SetModified(false);
  keptTyped_ = false;
}

void EditBox::Refresh() const {
  stale_ = false;
  text_ = FieldText();
}

void EditBox::FieldChanged(int field) {
  if (field == FieldIndex()) DataChanged();
}

// Clearing the pointer keeps the destructor and Bind from calling Detach on a link that is gone.
void EditBox::LinkGone(DataLink& link) {
  if (link_ == &link) link_ = nullptr;
}

void ComboBox::UserPicked(std::size_t index) {
  // Goes the way of typed text, so CanModify, the mask and the length limits hold for a pick too.
  if (index < items.size()) UserEdited(items[index]);
}

void Grid::UserSelectRow(std::size_t row) {
  if (link != nullptr) link->GetTable().MoveTo(row);
}

}  // namespace pregao
