// Form: its controls, the focus engine, key preview, access keys and display.
#include "toolkit/form_model.h"

#include <algorithm>

#include "common/cp1252.h"
#include "toolkit/application.h"

namespace pregao {

Form::Form(Application& app, std::string className)
    : app_(&app), className_(std::move(className)) {}

Form::~Form() = default;

void Form::Register(std::unique_ptr<Control> c) {
  // Registration order matters later: it breaks ties in the tab order and decides which label,
  // default button or access key is found first.
  controls_.push_back(std::move(c));
}

std::vector<Control*> Form::TopLevelControls() const {
  std::vector<Control*> out;
  for (const auto& c : controls_) {
    if (c->Parent() == nullptr) out.push_back(c.get());
  }
  return out;
}

const Label* Form::LabelOf(const Control& control) const {
  for (const auto& c : controls_) {
    if (c->Kind() != ControlKind::Label && c->Kind() != ControlKind::Label3D) continue;
    const auto* label = static_cast<const Label*>(c.get());
    if (label->focusControl == &control) return label;
  }
  return nullptr;
}

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A text without the blanks and line breaks around it, and without a closing ":" when asked.
std::string Trimmed(std::string_view text, bool colon) {
  // Blanks and colons go in one loop, so they may be mixed: "Nome : " becomes "Nome".
  while (!text.empty() && (IsBlank(text.back()) || (colon && text.back() == ':'))) {
    text.remove_suffix(1);
  }
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return std::string(text);
}

// A caption as a name: without the access marks, the blanks around it and a closing ":".
std::string NameOfCaption(std::string_view caption) {
  return Trimmed(WithoutAccessMarks(caption), true);
}

}  // namespace

std::string Form::AccessibleNameOf(const Control& control) const {
  if (const Label* label = LabelOf(control)) return NameOfCaption(label->caption);
  if (!control.accessibleName.empty()) return control.accessibleName;
  switch (control.Kind()) {
    case ControlKind::PageControl:
      return NameOfCaption(static_cast<const PageControl&>(control).pageCaption);
    case ControlKind::Label3D:
      return Trimmed(control.caption, false);  // its text is drawn as it stands, "&" and all
    case ControlKind::Picture:
      return {};
    default:
      return NameOfCaption(control.caption);
  }
}

// --- display ------------------------------------------------------------------------------

void Form::KeepOnScreen(int screenWidth, int screenHeight) {
  if (position != FormPosition::Designed) return;
  // The outer max wins when the window is larger than the screen: 1100 wide on 1024 gives
  // min(left, -76), then 0, so the left edge stays in view.
  left = std::max(0, std::min(left, screenWidth - OuterWidth()));
  top = std::max(0, std::min(top, screenHeight - OuterHeight()));
}

void Form::Show() {
  const ScreenSize screen = App().GetDesktop().Screen();
  KeepOnScreen(screen.width, screen.height);
  // Set before OnShow runs, because FocusControl throws while the window is not visible and OnShow
  // may set the focus.
  visible_ = true;
  App().GetDesktop().FormVisibilityChanged(*this);
  if (OnShow) OnShow();
  // OnShow may already have placed the focus or hidden the window again; both are left as they
  // are.
  if (focused_ == nullptr && visible_) {
    Control* first = shownBefore_ && lastFocused_ != nullptr && lastFocused_->CanFocus()
                         ? lastFocused_
                         : FindNextControl(nullptr, true);
    if (!shownBefore_ && first != nullptr) {
      FocusControl(*first);
    } else {
      focused_ = first;  // a window shown again gets its focus back without any rule
    }
  }
  shownBefore_ = true;
  App().GetDesktop().Refresh();
}

void Form::ShowModal() {
  modal_ = true;
  // Clears the flag on every way out, an exception from Show or RunModal included.
  struct Reset {
    Form* f;
    ~Reset() { f->modal_ = false; }
  } reset{this};
  Show();
  // A window that its own OnShow closed must not enter the modal loop.
  if (visible_) App().GetDesktop().RunModal(*this);
}

// Unlike ShowModal this returns at once, so the caller goes on working and ends the display with
// EndModal.
void Form::BeginModal() {
  if (visible_) return;
  modal_ = true;
  Show();
  App().GetDesktop().BeginModalDisplay(*this);
}

void Form::EndModal() {
  // Tests modal_ rather than visible_: a window closed in the meantime still gets its
  // EndModalDisplay, and Hide then does nothing.
  if (!modal_) return;
  Hide();
  App().GetDesktop().EndModalDisplay(*this);
  modal_ = false;
}

void Form::Close() {
  if (OnCloseQuery && !OnCloseQuery()) return;
  if (OnClose) OnClose();
  if (App().MainForm() == this) App().Terminate();
  Hide();
}

void Form::Hide() {
  if (!visible_) return;
  visible_ = false;
  if (focused_ != nullptr) lastFocused_ = focused_;
  focused_ = nullptr;
  press_ = Press{};
  // A handler inside a focus move may hide the window; stopping the moves keeps them from setting
  // the focus once that handler returns.
  for (Move* m : moves_) m->stopped = true;
  App().GetDesktop().FormVisibilityChanged(*this);
}

// --- tab order -----------------------------------------------------------------------------

namespace {

// Depth first: a control comes before its children, and these before its next sibling. The level
// is taken by value so that sorting leaves the parent's own child list alone, and equal tabOrder
// values keep their registration order.
void CollectTabOrder(std::vector<Control*> level, std::vector<Control*>& out) {
  std::stable_sort(level.begin(), level.end(),
                   [](const Control* a, const Control* b) { return a->tabOrder < b->tabOrder; });
  for (Control* c : level) {
    if (c->TakesFocus()) out.push_back(c);
    if (!c->Children().empty()) CollectTabOrder(c->Children(), out);
  }
}

}  // namespace

std::vector<Control*> Form::TabOrderList() const {
  std::vector<Control*> out;
  CollectTabOrder(TopLevelControls(), out);
  return out;
}

Control* Form::FindNextControl(Control* from, bool forward) const {
  const std::vector<Control*> list = TabOrderList();
  if (list.empty()) return nullptr;
  const auto n = static_cast<std::ptrdiff_t>(list.size());
  std::ptrdiff_t start = forward ? -1 : n;
  if (from != nullptr) {
    auto it = std::find(list.begin(), list.end(), from);
    if (it != list.end()) start = it - list.begin();
  }
  for (std::ptrdiff_t step = 1; step <= n; ++step) {
    // The double modulo wraps negative indexes: backwards from 0 in a list of 3, -1 becomes 2.
    // Without a starting control, -1 or n makes the first step land on the first or last entry.
    std::ptrdiff_t i = ((forward ? start + step : start - step) % n + n) % n;
    Control* c = list[static_cast<std::size_t>(i)];
    if (c != from && c->tabStop && c->CanFocus()) return c;
  }
  return nullptr;
}

void Form::SelectNext(bool forward) {
  if (Control* next = FindNextControl(focused_, forward)) FocusControl(*next);
}

void Form::EnterActsAsTab(char& key) {
  if (key != 13) return;
  // A box of many lines takes Enter as a line break.
  if (const auto* memo = dynamic_cast<const Memo*>(focused_); memo != nullptr && !memo->readOnly) {
    return;
  }
  // Swallowed before acting, so that UserKeyPress stops there and does not press a button for the
  // same Enter.
  key = 0;
  // A button disabled under the focus (OK once its row is stored) cannot be pressed: Enter moves
  // on to the next control that can take the focus.
  if (focused_ != nullptr && focused_->Kind() == ControlKind::Button && focused_->CanFocus()) {
    static_cast<Button*>(focused_)->Click();
  } else {
    SelectNext(true);
  }
}

void Form::EscClosesEnterActsAsTab(char& key) {
  if (key == 27) {
    key = 0;
    Close();
    return;
  }
  EnterActsAsTab(key);
}

// --- the focus engine ----------------------------------------------------------------------

void Form::FocusControl(Control& target) {
  if (!target.CanFocus() || !visible_) throw Error("Cannot focus a disabled or invisible window");
  if (!moves_.empty()) {
    // A handler of the move may ask for the very control it is heading to; starting again would
    // run the handlers twice.
    if (moves_.back()->target == &target) return;  // the move under way goes on
    for (Move* m : moves_) {
      if (m->target == &target && !m->stopped) {
        // An outer move is heading there already: the control gets the focus, the chain unwinds.
        focused_ = &target;
        for (Move* s : moves_) s->stopped = true;
        return;
      }
    }
  }
  if (focused_ == &target) return;
  RunMove(target);
}

// Moves nest when OnExit or OnEnter sets the focus: moves_ holds the chain, innermost last, as
// pointers to locals that Pop removes on every way out. The innermost move to complete wins. If
// A's OnExit, on the way to B, focuses C, that inner move finishes and stops the outer one, so C
// keeps the focus and B's OnEnter never runs.
void Form::RunMove(Control& target) {
  Move move{&target};
  moves_.push_back(&move);
  struct Pop {
    std::vector<Move*>& moves;
    ~Pop() { moves.pop_back(); }
  } pop{moves_};
  // Must be read after the push, when a lone move counts as 1.
  const bool outermost = moves_.size() == 1;
  try {
    if (Control* leaving = focused_) {
      if (auto* box = dynamic_cast<EditBox*>(leaving)) {
        try {
          box->StoreText();
        } catch (...) {
          // The field refuses the text: the box keeps the focus with its text selected.
          box->selectAllRequested = true;
          for (Move* m : moves_) m->stopped = true;
          throw;
        }
      }
      // Cleared before OnExit, so that a move started there finds no control to leave and does not
      // run the same OnExit again.
      focused_ = nullptr;
      if (leaving->OnExit) leaving->OnExit();
      if (move.stopped) return;
    }
    focused_ = &target;
    if (auto* box = dynamic_cast<EditBox*>(&target)) box->Entered();
    if (target.OnEnter) target.OnEnter();
    if (move.stopped) return;
  } catch (...) {
    for (Move* m : moves_) m->stopped = true;
    // After a failed OnExit nobody holds the focus, so the outermost move hands it to its target.
    // A refused StoreText does not come to this, as the box is still focused.
    if (outermost && focused_ == nullptr) focused_ = &target;
    throw;
  }
  // This move is complete: the moves further up the chain stop where they stand.
  for (Move* m : moves_) {
    if (m != &move) m->stopped = true;
  }
}

// --- user input ------------------------------------------------------------------------------

bool Form::UserKeyPress(char key) {
  if (key == 27) {
    if (auto* box = dynamic_cast<EditBox*>(focused_); box != nullptr && box->Link() != nullptr) {
      // Comes before the key preview, so a preview that closes the window on Esc finds the box
      // already back at its stored value.
      box->ResetFromField();
    }
  }
  if (keyPreview && OnKeyPress) {
    OnKeyPress(key);
    if (key == 0) return false;
  }
  // Read only now, since the preview may have moved the focus.
  Control* c = focused_;
  if (c != nullptr && c->OnKeyPress) {
    c->OnKeyPress(key);
    // If the handler moved the focus, the character must not land in the newly focused control.
    if (key == 0 || c != focused_) return false;
  }
  if (auto* box = dynamic_cast<EditBox*>(c)) return box->AcceptsKey(key);
  if (const auto* memo = dynamic_cast<const Memo*>(c)) return memo->AcceptsKey(key);
  if (c != nullptr && c->Kind() == ControlKind::CheckBox && key == ' ') {
    static_cast<CheckBox*>(c)->Click();
    return false;
  }
  Button* pressed = nullptr;
  // A focused button takes Enter ahead of the default button; Esc goes to the search for the
  // cancel button whatever has the focus.
  if (c != nullptr && c->Kind() == ControlKind::Button && (key == 13 || key == ' ')) {
    pressed = static_cast<Button*>(c);
  } else {
    for (const auto& ctl : controls_) {
      if (ctl->Kind() != ControlKind::Button) continue;
      auto* b = static_cast<Button*>(ctl.get());
      if ((key == 13 && b->isDefault) || (key == 27 && b->isCancel)) {
        pressed = b;
        break;
      }
    }
  }
  if (pressed != nullptr) pressed->Click();
  return false;
}

void Form::UserTab(bool backwards) {
  SelectNext(!backwards);
}

void Form::UserMouseDown(Control& control) {
  // Recorded unarmed before the focus moves, so an error thrown by the move leaves a press that
  // its release will not act on.
  press_ = Press{&control, false};
  if (control.CanFocus() && focused_ != &control) FocusControl(control);
  // An error in the move ends the press above; a rule that sent the focus elsewhere, hid the
  // window or disabled the button spends it.
  if (control.Kind() == ControlKind::Button || control.Kind() == ControlKind::CheckBox) {
    press_.armed = visible_ && focused_ == &control && control.Showing() && control.Usable();
  }
}

void Form::UserMouseUp(Control& control, bool over) {
  if (press_.control != &control) return;
  const bool act = press_.armed && over;
  // Cleared before Click, whose handler may run long or show another window, so that no old press
  // is left over. Only buttons and check boxes are ever armed, which makes the casts below valid.
  press_ = Press{};
  if (!act) return;
  if (control.Kind() == ControlKind::CheckBox) {
    static_cast<CheckBox&>(control).Click();
  } else {
    static_cast<Button&>(control).Click();
  }
}

void Form::UserClick(Control& control) {
  // A press already recorded on this control is not repeated, so its focus move does not run
  // twice.
  if (press_.control != &control) UserMouseDown(control);
  UserMouseUp(control, true);
}

void Form::UserDoubleClick(Control& control) {
  if (control.Showing() && control.Usable() && control.OnDblClick) control.OnDblClick();
}

bool Form::UserAccessKey(char letter) {
  const char key = UpperCase1252(letter);
  for (const auto& c : controls_) {
    // Hidden or disabled controls are passed over, and so are matches of other kinds, such as
    // labels; the search goes on to a later control with the same letter.
    if (c->AccessKey() != key || !c->Showing() || !c->Usable()) continue;
    if (c->Kind() == ControlKind::Button) {
      // Pressed without taking the focus, so the focused box does not run its leave step.
      static_cast<Button*>(c.get())->Click();
      return true;
    }
    if (c->Kind() == ControlKind::CheckBox) {
      FocusControl(*c);
      // A focus rule may have sent the focus elsewhere; the box is then not turned over, though
      // the letter still counts as used.
      if (focused_ == c.get()) static_cast<CheckBox*>(c.get())->Click();
      return true;
    }
  }
  return false;
}

}  // namespace pregao
