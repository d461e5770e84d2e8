#pragma once

// The controls of the window model: their properties as data, their events, and the data-aware
// boxes and grid.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table.h"
#include "toolkit/edit_mask.h"
#include "toolkit/picture_ids.h"

namespace pregao {

class Form;

// A colour: one of the system's colours, or red, green and blue.
struct Color {
  enum class System : std::uint8_t {
    None,     // not a system colour: r, g, b
    Default,  // whatever the platform gives the control
    Window,   // background of windows and boxes
    WindowText,
    BtnFace,
    BtnShadow,
    BtnHighlight,
    InfoBk,  // tooltip background
  };
  System system = System::Default;
  std::uint8_t r = 0, g = 0, b = 0;

  static constexpr Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Color{System::None, r, g, b};
  }
  static constexpr Color Sys(System s) { return Color{s, 0, 0, 0}; }
  bool operator==(const Color&) const = default;
};

namespace colors {
inline constexpr Color Black = Color::Rgb(0, 0, 0);
inline constexpr Color White = Color::Rgb(255, 255, 255);
inline constexpr Color Navy = Color::Rgb(0, 0, 128);
inline constexpr Color Blue = Color::Rgb(0, 0, 255);
inline constexpr Color Red = Color::Rgb(255, 0, 0);
inline constexpr Color Maroon = Color::Rgb(128, 0, 0);
inline constexpr Color Window = Color::Sys(Color::System::Window);
inline constexpr Color BtnFace = Color::Sys(Color::System::BtnFace);
inline constexpr Color InfoBk = Color::Sys(Color::System::InfoBk);
}  // namespace colors

struct Font {
  std::string name = "MS Sans Serif";
  int pixels = 11;  // character height in pixels (8 pt = 11 px, 9 pt = 12 px at 96 dpi)
  bool bold = false;
  Color color = colors::Black;
  bool operator==(const Font&) const = default;
};

// Points to pixels at 96 dots per inch, as the designs were laid out.
constexpr int Pt(int points) {
  return (points * 96 + 36) / 72;
}

enum class ControlKind {
  Label,
  Label3D,   // text drawn three times for a raised look
  Edit,      // one-line edit box, data-aware when bound
  MaskEdit,  // edit box with an edit mask of its own or of its field
  Combo,     // combo box with a fixed list and free text
  Button,
  Grid,  // read-only data-aware grid
  Picture,
  Panel,        // container
  PageControl,  // tabbed container with one page; its tab strip takes the focus
  StatusBar,
  Sheet,     // editable grid of many rows (sheet.h)
  CheckBox,  // a box ticked on or off, its caption beside it
  Memo,      // a box of many lines of text
};

enum class Cursor { Default, Hand };

// A caption without its "&" marks ("&&" stands for one "&").
std::string WithoutAccessMarks(std::string_view caption);

// A control of a declared window: plain data that the renderer reads, plus the event handlers
// that the window's code assigns. Positions are relative to the parent's client area.
class Control {
 public:
  Control(Form& form, ControlKind kind, std::string name, Control* parent);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Form& GetForm() const { return *form_; }
  ControlKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  Control* Parent() const { return parent_; }
  const std::vector<Control*>& Children() const { return children_; }

  // --- properties ---------------------------------------------------------------------
  int left = 0, top = 0, width = 0, height = 0;
  std::string caption;    // labels and buttons; "&" marks the access letter
  std::string hint;       // goes to the main window's status bar
  bool showHint = false;  // also as a tooltip
  Font font;
  bool parentFont = true;  // use the window's font
  Color color = Color::Sys(Color::System::Default);
  bool transparent = false;
  bool visible = true;
  bool enabled = true;
  bool tabStop = false;
  int tabOrder = 0;
  Cursor cursor = Cursor::Default;
  PictureId picture = PictureId::None;  // a picture, or a button's glyph
  bool stretch = false;
  bool flat = false;
  // What a screen reader calls a control that no label names (see Form::AccessibleNameOf).
  std::string accessibleName;

  void SetBounds(int l, int t, int w, int h) { left = l, top = t, width = w, height = h; }
  const Font& EffectiveFont() const;

  // --- events -------------------------------------------------------------------------
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  std::function<void()> OnEnter;
  std::function<void()> OnExit;
  std::function<void()> OnChange;
  std::function<void(char&)> OnKeyPress;  // a typed character; set it to 0 to swallow it

  // --- focus ---------------------------------------------------------------------------
  // Whether this kind of control can hold the focus at all.
  virtual bool TakesFocus() const { return false; }
  // Shown, with all its parents shown (the window itself aside).
  bool Showing() const;
  // Enabled, with all its parents enabled.
  bool Usable() const;
  // Can receive the focus now: takes focus, showing and usable.
  bool CanFocus() const { return TakesFocus() && Showing() && Usable(); }
  bool Focused() const;
  void SetFocus();  // a focus move to this control (see Form::FocusControl)

  // The access letter in upper case (Windows-1252), 0 when the caption has none.
  char AccessKey() const;
  // The caption without the "&" marks ("&&" stands for one "&").
  std::string PlainCaption() const;

 private:
  friend class Form;
  Form* form_;
  ControlKind kind_;
  std::string name_;
  Control* parent_;
  std::vector<Control*> children_;
};

class Label : public Control {
 public:
  Label(Form& form, std::string name, Control* parent, ControlKind kind = ControlKind::Label)
      : Control(form, kind, std::move(name), parent) {}
  bool autoSize = true;
  // The control this label names: a screen reader calls that control by the label's text.
  Control* focusControl = nullptr;
  // Sizes an auto-sized label to its text in a fixed-pitch font (characters x 7 px a line).
  void AutoSizeFixedPitch(int charWidth, int lineHeight);
};

class Picture : public Control {
 public:
  Picture(Form& form, std::string name, Control* parent)
      : Control(form, ControlKind::Picture, std::move(name), parent) {}
};

enum class Bevel { None, Raised, Lowered };
enum class TextAlign { Left, Center, Right };

// A container; its caption, if any, is drawn with the given alignment.
class Panel : public Control {
 public:
  Panel(Form& form, std::string name, Control* parent)
      : Control(form, ControlKind::Panel, std::move(name), parent) {}
  Bevel bevel = Bevel::None;
  TextAlign alignment = TextAlign::Center;
};

class PageControl : public Control {
 public:
  PageControl(Form& form, std::string name, Control* parent)
      : Control(form, ControlKind::PageControl, std::move(name), parent) {
    tabStop = true;
  }
  std::string pageCaption;  // the one page's tab, "&" marks its access letter
  Font tabFont;
  bool TakesFocus() const override { return true; }
};

class StatusBar : public Control {
 public:
  StatusBar(Form& form, std::string name, Control* parent)
      : Control(form, ControlKind::StatusBar, std::move(name), parent) {}
  struct PanelDef {
    int width = 50;
    bool centered = false;
    std::string text;
  };
  std::vector<PanelDef> panels;  // empty: one simple text (caption)
};

enum class ButtonKind { Normal, Ok, Yes, No };

class Button : public Control {
 public:
  Button(Form& form, std::string name, Control* parent)
      : Control(form, ControlKind::Button, std::move(name), parent) {
    tabStop = true;
  }
  ButtonKind buttonKind = ButtonKind::Normal;
  bool isDefault = false;  // Enter presses it wherever the focus is
  bool isCancel = false;   // Esc presses it
  bool TakesFocus() const override { return true; }
  // Presses the button: runs OnClick when it is showing and enabled.
  void Click();
  // Place, size, caption, glyph and font in one step, as the windows declare their buttons.
  void Declare(int l, int t, int w, int h, std::string text, PictureId glyph, const Font& f);
};

// A box ticked on or off, its caption at its right. A click, the space bar or its access key
// (which also gives it the focus) turns it over; Enter moves on as from the edit boxes.
class CheckBox : public Control {
 public:
  CheckBox(Form& form, std::string name, Control* parent)
      : Control(form, ControlKind::CheckBox, std::move(name), parent) {
    tabStop = true;
  }
  bool checked = false;
  bool TakesFocus() const override { return true; }
  // Turns it over when it is showing and enabled, then runs OnClick.
  void Click();
};

// A box of many lines of text, "\n" between them. The user types into it and Enter breaks the
// line (the window's Enter-as-Tab leaves it alone); Tab leaves it. Where the caret stands is the
// model's, so a program inserts text there. A read-only memo is a list of lines to choose from:
// the line of its caret is the one chosen.
class Memo : public Control {
 public:
  Memo(Form& form, std::string name, Control* parent)
      : Control(form, ControlKind::Memo, std::move(name), parent) {
    tabStop = true;
  }
  bool readOnly = false;
  bool TakesFocus() const override { return true; }

  const std::string& Text() const { return text_; }
  // Sets the text as a program does, the caret at its start; OnChange runs when it changed.
  void SetText(std::string text);
  // The caret and the other end of the selection, in bytes from the start (equal without one).
  std::size_t Caret() const { return caret_; }
  std::size_t Anchor() const { return anchor_; }
  // Puts text in place of the selection (at the caret without one) and the caret after it, as if
  // typed; OnChange runs.
  void InsertAtCaret(std::string_view text);
  // The line the caret stands on, without its line break.
  std::string CaretLine() const;
  // The program moved the caret since the renderer last placed it (the renderer clears it).
  bool caretMoved = false;

  // --- what the user does (through the renderer, or a test) ---------------------------------
  // A typed character after the window's key preview: whether it goes into the text (the
  // printable ones, Backspace and Enter, unless read-only).
  bool AcceptsKey(char key) const;
  // The text and the caret after the user changed them; OnChange runs when the text changed.
  void UserEdited(std::string text, std::size_t caret, std::size_t anchor);
  void UserMovedCaret(std::size_t caret, std::size_t anchor);

 private:
  void PlaceCaret(std::size_t caret, std::size_t anchor);
  std::string text_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
};

// One-line edit box; data-aware when bound to a field through a data link.
class EditBox : public Control, public BoundControl {
 public:
  EditBox(Form& form, std::string name, Control* parent, ControlKind kind = ControlKind::Edit);
  ~EditBox() override;

  bool readOnly = false;
  bool upperCase = false;
  int maxLength = 0;  // 0: no limit; a box bound to a string field takes the field's size
  bool TakesFocus() const override { return true; }

  // Binds the box to a field (found without regard to case when the table is searched).
  void Bind(DataLink& link, std::string fieldName);
  DataLink* Link() const { return link_; }
  const std::string& FieldName() const { return fieldName_; }
  // The field's index in the table, -1 when unbound or not found.
  int FieldIndex() const;
  // The mask in force: its field's, e.g. "99.999-999;1;_"; none when unbound.
  EditMask Mask() const;

  // The box's text. Masked boxes hold blanks (byte 32) in untyped positions: the renderer shows
  // the mask's blank character there.
  const std::string& Text() const {
    if (stale_) Refresh();
    return text_;
  }
  // Sets the text as a program does: OnChange runs only when the text changes. The modified
  // flag is not set.
  void SetText(std::string text);
  bool Modified() const { return modified_; }
  // Whether the user may change the text now: not read-only, and when bound, the table is open.
  bool CanModify() const;

  // --- what the user does (through the renderer, or a test) ---------------------------------
  // A character typed in the box after the window's key preview. Answers whether the character
  // goes into the text: false when it is refused (beep) or nothing can change.
  bool AcceptsKey(char key);
  // The text after the user changed it (typing, deleting, pasting, picking): upper case, mask and
  // length are applied, a browsed row starts editing, the modified flag is set, OnChange runs.
  void UserEdited(std::string text);
  // Esc in a data-aware box: the field's stored value comes back.
  void ResetFromField();
  // A request from the model that the renderer select the whole text (a refused leave).
  bool selectAllRequested = false;

  // --- the data link ---------------------------------------------------------------------
  void UpdateRecord() override;
  void DataChanged() override;
  void FieldChanged(int field) override;
  void LinkGone(DataLink& link) override;
  bool TellsChanges() const override { return true; }
  // Leave step: the box stores its text (when modified) and shows its field anew once the focus
  // has gone.
  void StoreText();
  // Enter step: a box the user has not changed shows its field's edit text, now that it has the
  // focus.
  void Entered();
  // The text shown for the field now (display or edit text).
  std::string FieldText() const;

 protected:
  void ApplyRules(std::string& text) const;
  // Whether the box takes more text than its field holds: it goes on showing what was typed
  // after storing it, and the field stores the text cut to its size (combo boxes). An edit box
  // takes no more than its field holds.
  virtual bool KeepsTypedText() const { return false; }

 private:
  DataLink* link_ = nullptr;
  std::string fieldName_;
  // The field's text is fetched when the box is read, not on every change of the table (an
  // import changes it a million times while nobody looks).
  void Refresh() const;
  // The modified flag, told to the link (a post asks the boxes to write only when one holds a
  // change).
  void SetModified(bool modified);
  mutable std::string text_;
  mutable bool stale_ = false;
  bool modified_ = false;
  // The text stored is kept as typed, though the field holds less of it (KeepsTypedText).
  bool keptTyped_ = false;
};

// A combo box takes any text besides its list entries, however long: it keeps the text typed,
// and its field stores it cut to the field's size. The box shows its field anew when the row or
// the field changes by other hands.
class ComboBox : public EditBox {
 public:
  ComboBox(Form& form, std::string name, Control* parent)
      : EditBox(form, std::move(name), parent, ControlKind::Combo) {}
  std::vector<std::string> items;
  int itemHeight = 15;
  // The user picked a list entry.
  void UserPicked(std::size_t index);

 protected:
  bool KeepsTypedText() const override { return true; }
};

// Read-only data-aware grid over a data link: one column per field, titled by display labels;
// its current row is the table's cursor.
class Grid : public Control {
 public:
  Grid(Form& form, std::string name, Control* parent)
      : Control(form, ControlKind::Grid, std::move(name), parent) {
    tabStop = true;
  }
  DataLink* link = nullptr;
  Font titleFont;
  Color titleColor = colors::BtnFace;
  bool TakesFocus() const override { return true; }
  // The user chose a row (click or arrow key): the table's cursor moves there.
  void UserSelectRow(std::size_t row);
};

}  // namespace pregao
