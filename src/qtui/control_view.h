#pragma once

// The widget side of one declared control: a small view per control kind that builds the kind's
// widgets, brings them up to the control's properties, and hands what the user does to them to
// the model. What all kinds share (font, colours, hint, pointer, place, size, shown, enabled)
// is done here once; each kind adds only its own.

#include <QAbstractItemView>
#include <QColor>
#include <QPalette>
#include <QSize>
#include <QString>
#include <QWidget>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "toolkit/control_kinds.h"
#include "toolkit/form_model.h"
#include "toolkit/sheet.h"

class QKeyEvent;
class QTableView;
class QMouseEvent;

namespace pregao {

class ControlView;

// A declared window's top-level widget and the views of its controls.
struct FormView {
  Form* form = nullptr;
  std::unique_ptr<QWidget> top;
  std::vector<std::unique_ptr<ControlView>> controls;
  // What the window was last given, so that a sync does nothing when nothing changed.
  bool styled = false;
  Font font;
  Color color;
  bool placed = false;
  int left = INT_MIN;
  int top_ = INT_MIN;
};

// What a watched widget answers to: the pointer entering and leaving it (hints), keys (the
// widget that holds Qt's focus for a control), mouse presses.
enum WatchRole : std::uint8_t { kHover = 1, kKeys = 2, kMouse = 4 };

// What the views ask of the renderer.
class ViewHost {
 public:
  // Routes a widget's pointer, keys and mouse presses (as the roles say) to the model.
  virtual void Watch(FormView& form, ControlView* view, QWidget* widget, std::uint8_t roles) = 0;
  // Whether the renderer itself is changing widgets: their signals then tell the model nothing.
  virtual bool Syncing() const = 0;
  // Runs a model call for a user event, then brings every window up to date.
  virtual bool Forward(Form& form, const std::function<void()>& call) = 0;
  virtual void SyncAll() = 0;
  // The widget that takes the keys and Qt's focus for a control, nullptr when not built.
  virtual QWidget* FocusWidgetOf(const Control& control) const = 0;

 protected:
  ~ViewHost() = default;
};

class ControlView {
 public:
  ControlView(Control& control, FormView& form, ViewHost& host);
  virtual ~ControlView();
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;

  Control& GetControl() const { return *control_; }
  FormView& GetFormView() const { return *form_; }
  // Placed in the parent's client area.
  QWidget* Widget() const { return widget_; }
  // Takes the keys and Qt's focus; nullptr for kinds that take no focus.
  QWidget* FocusWidget() const { return focus_; }
  // Where the children's widgets go.
  QWidget* Container() const { return container_ != nullptr ? container_ : widget_; }

  // Brings the widgets up to the control's properties, and what screen readers read of it: its
  // name (see Form::AccessibleNameOf) and its hint as its description.
  void Sync();

  // --- what the user does, as the kind takes it -------------------------------------------
  // A character the model let through is typed by the widget itself (edit boxes).
  virtual bool TypesCharacters() const { return false; }
  // A key the kind takes itself before the window's keys are looked at (the sheet's cell keys);
  // false: the window's usual keys (Tab, access keys, Enter, Esc, typing).
  virtual bool TakeKey(QKeyEvent* event) {
    (void)event;
    return false;
  }
  // A double click the model was told of goes no further (the grid keeps its own selection).
  virtual bool KeepsDoubleClick() const { return false; }
  // The left button released after a press that went through to this control; over: still over
  // the widget. Answers whether the release goes no further.
  virtual bool Released(QMouseEvent* event, bool over);
  // The window is going away: stop listening to the model.
  virtual void Detach() {}

 protected:
  // Records the kind's widgets; the placed one is named after the control.
  void SetWidgets(QWidget* widget, QWidget* focus, QWidget* container = nullptr);
  void Watch(QWidget* widget, std::uint8_t roles);
  ViewHost& Host() const { return *host_; }
  // A release on a widget that the model presses (a button, a check box): the widget comes up
  // first, its own signals running nothing; whether the press acts is the model's to say. The
  // release goes no further.
  bool ReleaseToModel(QObject& widget, QMouseEvent* event, bool over);

  // The kind's colours once font or colour changed; background is invalid for the default.
  virtual void Style(const QColor& background) = 0;
  // The kind's own content (text, items, rows, pictures).
  virtual void SyncContent() = 0;
  // The size a control that sizes itself takes; nullopt: the declared size.
  virtual std::optional<QSize> AutoSize() const { return std::nullopt; }

 private:
  Control* control_;
  FormView* form_;
  ViewHost* host_;
  QWidget* widget_ = nullptr;
  QWidget* focus_ = nullptr;
  QWidget* container_ = nullptr;
  // What the widgets were last given.
  bool styled_ = false;
  Font font_;
  Color color_;
  bool transparent_ = false;
  std::string hint_;
  bool showHint_ = false;
  Cursor cursor_ = Cursor::Default;
  std::string accessibleName_;
  std::string accessibleDescription_;
  bool accessibleSynced_ = false;
};

// Builds the view of a control's kind, its widgets placed in parent.
std::unique_ptr<ControlView> MakeControlView(Control& control, FormView& form, ViewHost& host,
                                             QWidget* parent);

// The views of the kinds (one file each or per family).
// The kinds that only show something (labels, raised labels, pictures, panels, the status bar);
// nullptr for any other kind.
std::unique_ptr<ControlView> MakeDisplayView(Control& control, FormView& form, ViewHost& host,
                                             QWidget* parent);
std::unique_ptr<ControlView> MakeEditView(EditBox& box, FormView& form, ViewHost& host,
                                          QWidget* parent);
std::unique_ptr<ControlView> MakeMemoView(Memo& memo, FormView& form, ViewHost& host,
                                          QWidget* parent);
std::unique_ptr<ControlView> MakeComboView(ComboBox& combo, FormView& form, ViewHost& host,
                                           QWidget* parent);
std::unique_ptr<ControlView> MakeButtonView(Button& button, FormView& form, ViewHost& host,
                                            QWidget* parent);
std::unique_ptr<ControlView> MakeGridView(Grid& grid, FormView& form, ViewHost& host,
                                          QWidget* parent);
std::unique_ptr<ControlView> MakeSheetView(Sheet& sheet, FormView& form, ViewHost& host,
                                           QWidget* parent);
std::unique_ptr<ControlView> MakeCheckBoxView(CheckBox& box, FormView& form, ViewHost& host,
                                              QWidget* parent);
std::unique_ptr<ControlView> MakePageView(PageControl& pages, FormView& form, ViewHost& host,
                                          QWidget* parent);

// --- shared by the views -------------------------------------------------------------------

// Line breaks of the model ("\r\n" or "\r") as Qt draws them.
QString Lines(std::string_view text);
// A colour for a role, in every colour group or only the active and inactive ones.
void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color, bool allGroups);
// The text colour of a font on a widget: enabled text only, so disabled text stays grey.
void SetTextColor(QWidget* widget, const QColor& color);
// A table view of many rows as the grid and the sheet show them: one cell or row chosen at a time,
// nothing edited by Qt, Tab left to the model, rows of one fixed height (never measured), column
// titles that can be resized but not clicked, headers that never take the focus.
void SetUpRowsView(QTableView& view, QAbstractItemView::SelectionBehavior behavior);

}  // namespace pregao
