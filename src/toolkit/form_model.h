#pragma once

// Form, a declared window, and its focus engine.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/control_kinds.h"

namespace pregao {

class Application;

enum class BorderStyle { None, Dialog };
enum class FormPosition { Designed, ScreenCenter };

// A declared window: its controls, tab order, focus and display. The focus engine here is the
// single authority on which control has the focus.
//
// A focus move goes from the control that has the focus to a target in two steps: the leave step
// (a data-aware box stores its text, then the leave rule runs; the box no longer has the focus
// from then on) and the enter step (the target has the focus and its enter rule runs). A rule
// that moves the focus to the target of the move under way changes nothing; a rule that moves it
// anywhere else starts a new move at once, whose completion stops every move still under way (the
// latest move wins); a move to a control that an unfinished outer move is heading for runs no rule,
// the control simply gets the focus and the chain unwinds. An error inside a rule ends it and
// stops every move; the focus stays where it is, or on the target the outermost move was heading
// for when no control has it. A box whose field refuses its text keeps the focus, its text
// selected, and the error goes on to the caller.
class Form {
 public:
  Form(Application& app, std::string className);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Application& App() const { return *app_; }
  const std::string& ClassName() const { return className_; }

  // --- properties ---------------------------------------------------------------------
  std::string caption;
  int left = 0, top = 0;
  int clientWidth = 0, clientHeight = 0;
  BorderStyle border = BorderStyle::None;
  FormPosition position = FormPosition::Designed;
  bool alwaysOnTop = false;
  bool keyPreview = false;
  Color color = colors::BtnFace;
  Font font;
  // Outer size: the client size plus the frame the platform draws (dialog frames).
  int frameWidth = 0, frameHeight = 0;
  int OuterWidth() const { return clientWidth + frameWidth; }
  int OuterHeight() const { return clientHeight + frameHeight; }
  void SetOuterWidth(int w) { clientWidth = w - frameWidth; }
  // A window at its designed place that would leave the screen moves back inside it, by no more
  // than it must; one larger than the screen keeps its left and top edges on it.
  void KeepOnScreen(int screenWidth, int screenHeight);

  // --- controls -----------------------------------------------------------------------
  template <class T, class... Args>
  T& Add(std::string name, Control* parent = nullptr, Args&&... args) {
    auto c = std::make_unique<T>(*this, std::move(name), parent, std::forward<Args>(args)...);
    T& ref = *c;
    Register(std::move(c));
    return ref;
  }
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
  // The controls placed directly on the window, in declaration order.
  std::vector<Control*> TopLevelControls() const;
  // The label that names a control (its focusControl), or nullptr.
  const Label* LabelOf(const Control& control) const;
  // What a screen reader calls a control: the text of the label that names it, else its own
  // accessible name, else its caption (buttons, texts, panels) or its page's caption (page
  // controls); always without "&", a closing ":" and the blanks around. Empty for pictures.
  std::string AccessibleNameOf(const Control& control) const;

  // --- events -------------------------------------------------------------------------
  std::function<void()> OnShow;
  std::function<void()> OnClose;
  // Asked before a close: false keeps the window open (OnClose does not run).
  std::function<bool()> OnCloseQuery;
  std::function<void(char&)> OnKeyPress;  // key preview: every typed character first

  // --- display ------------------------------------------------------------------------
  bool Visible() const { return visible_; }
  bool Modal() const { return modal_; }
  bool ShownBefore() const { return shownBefore_; }
  // Shows the window (OnShow runs); the first time, the focus goes to the first control in tab
  // order when none has it. A window at its designed place is first kept on the screen.
  void Show();
  // Shows the window modally and returns when it has been closed.
  void ShowModal();
  // Modal display while the caller goes on working (a window that shows how far long work has
  // come): the window shows, and until EndModal hides it the other windows take no keys or
  // clicks.
  void BeginModal();
  void EndModal();
  // Runs OnClose, then hides the window; nothing when OnCloseQuery refuses.
  void Close();
  void Hide();

  // --- focus ---------------------------------------------------------------------------
  Control* ActiveControl() const { return focused_; }
  // A focus move to the control; throws when it cannot take the focus.
  void FocusControl(Control& target);
  // The next (or previous) control in tab order that can take the focus and is a tab stop.
  Control* FindNextControl(Control* from, bool forward) const;
  // A move to the next control in tab order (Tab, and Enter where Enter acts as Tab).
  void SelectNext(bool forward = true);
  // The tab order: every control that takes the focus, container by container.
  std::vector<Control*> TabOrderList() const;
  // The window's Enter rule: Enter is swallowed and the focus moves on in tab order; on a focused
  // button it presses the button instead, unless the button was disabled under the focus; in a
  // box of many lines (a memo not read-only) Enter is left to break the line. Call it from a
  // key-preview handler.
  void EnterActsAsTab(char& key);
  // The rule of a window that Esc closes: Esc is swallowed and the window closes, whatever it
  // shows; Enter acts as Tab.
  void EscClosesEnterActsAsTab(char& key);

  // --- what the user does (the renderer or a test calls these; errors propagate) ------------
  // A typed character: key preview, the focused control's handler, then the box's own rule.
  // Answers whether the focused box should take the character into its text.
  bool UserKeyPress(char key);
  void UserTab(bool backwards);
  // A mouse press on a control: a control that takes the focus gets it first (buttons too), with
  // every leave and enter rule that the move sets off. A press on a button then acts only if,
  // once that move and whatever it showed are over, the button holds the focus and is still
  // showing and enabled; otherwise the press is spent and its release does nothing.
  void UserMouseDown(Control& control);
  // Whether the last press on the control is still waiting for its release to act.
  bool PressArmed(const Control& control) const {
    return press_.control == &control && press_.armed;
  }
  // The mouse released after UserMouseDown: an armed press on a button presses it (on a check box
  // turns it over) when the pointer is still over it. Any other release only ends the press.
  void UserMouseUp(Control& control, bool over);
  // A whole click, press and release over the control (the press is not repeated when the
  // control was just pressed).
  void UserClick(Control& control);
  void UserDoubleClick(Control& control);
  // Alt + letter: presses the showing, enabled button with that access letter, without moving
  // the focus; a check box with it gets the focus and is turned over. Answers whether one
  // answered.
  bool UserAccessKey(char letter);

 private:
  void Register(std::unique_ptr<Control> c);
  struct Move {
    Control* target;
    bool stopped = false;
  };
  void RunMove(Control& target);

  Application* app_;
  std::string className_;
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focused_ = nullptr;
  Control* lastFocused_ = nullptr;  // the focus a hidden window had
  std::vector<Move*> moves_;        // the chain of moves under way, outermost first
  struct Press {
    Control* control = nullptr;
    bool armed = false;
  };
  Press press_;  // the mouse press waiting for its release
  bool visible_ = false;
  bool modal_ = false;
  bool shownBefore_ = false;
};

}  // namespace pregao
