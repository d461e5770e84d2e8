#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/form.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QTabWidget;
class QTableView;

namespace pregao {

class ButtonWidget;
class GridModel;
class Label3DWidget;
class PanelWidget;
class PictureWidget;
class StatusBarWidget;

// Builds real Qt widgets for declared windows and keeps both sides in step. The model is the
// truth: the widgets show what the model holds, and what the user does to them is handed to the
// model (through the application's error handler), after which every window is brought up to
// date and Qt's focus is placed where the model says.
//
// Each control's widget carries the control's name as its objectName, and the window's widget
// the window's class name, so tests find them with findChild or WidgetOf.
class Renderer : public QObject {
  Q_OBJECT

 public:
  Renderer();
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The window's top-level widget; built the first time it is asked for.
  QWidget* WidgetOf(Form& form);
  // The widget of a control placed in its parent; nullptr when its window is not built.
  QWidget* WidgetOf(const Control& control) const;
  // The widget that takes the keys and Qt's focus for a control (a page control's tab strip, a
  // combo box); nullptr for controls that take no focus.
  QWidget* FocusWidgetOf(const Control& control) const;
  // The control a widget stands for (any of its parts), or nullptr.
  Control* ControlOf(const QObject* widget) const;

  // Brings every built window up to date with the model and places Qt's focus.
  void SyncAll();
  // The same, once the event loop runs again (after a window was shown outside any event).
  void QueueSync();
  // Runs a model call for a user event through the application's error handler, then syncs.
  // Answers whether the call ended normally.
  bool Forward(Form& form, const std::function<void()>& call);

  // Display of a window as the model wants it (shown or hidden).
  void UpdateVisibility(Form& form);
  // Modal display: the innermost modal window is the one the keys and the focus belong to.
  void PushModal(Form& form);
  void PopModal(Form& form);
  // Counts the modal displays started so far.
  int ModalCount() const { return modalCount_; }
  // The program's window on top: the innermost modal one, else the one shown last.
  QWidget* TopWindow() const;

  // Drops every widget; the grids stop listening to their tables. Call before the windows and
  // their tables are destroyed.
  void ReleaseAll();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct ControlView;
  struct FormView;
  // What a watched widget answers to: the pointer entering and leaving it (hints), keys (the
  // widget that holds Qt's focus for a control), mouse presses.
  enum Role : std::uint8_t { kHover = 1, kKeys = 2, kMouse = 4 };
  struct Target {
    FormView* form = nullptr;
    ControlView* control = nullptr;  // nullptr: the window itself
    std::uint8_t roles = 0;
  };

  FormView& Build(Form& form);
  void BuildChildren(FormView& view, const std::vector<Control*>& controls, QWidget* parent);
  ControlView& BuildControl(FormView& view, Control& control, QWidget* parent);
  void Watch(FormView& view, ControlView* cv, QWidget* widget, std::uint8_t roles);
  FormView* Find(const Form& form) const;
  ControlView* Find(const Control& control) const;

  void SyncForm(FormView& view);
  void SyncControl(ControlView& cv);
  void SyncEdit(ControlView& cv);
  void SyncGrid(ControlView& cv);
  void ImposeFocus();
  void QueueImposeFocus();
  void Place(FormView& view);
  Form* ActiveForm() const;

  bool OnKeyPress(const Target& target, QKeyEvent* event);
  bool OnMousePress(const Target& target, QMouseEvent* event, bool doubleClick);
  bool OnMouseRelease(const Target& target, QObject* watched, QMouseEvent* event);
  void OnEdited(ControlView& cv);
  void OnPicked(ControlView& cv, int index);
  void OnRowChosen(ControlView& cv, int row);
  void ShowHintOf(FormView& view, const Control* control);

  std::vector<std::unique_ptr<FormView>> views_;
  std::unordered_map<const Form*, FormView*> byForm_;
  std::unordered_map<const Control*, ControlView*> byControl_;
  QHash<const QObject*, Target> targets_;
  std::vector<Form*> modal_;
  std::vector<Form*> shown_;  // the visible windows, in the order they were shown
  int modalCount_ = 0;
  int syncing_ = 0;                    // while the renderer itself changes widgets
  ControlView* mouseFocus_ = nullptr;  // the control a mouse press is giving the focus to
  ControlView* pressed_ = nullptr;     // the control a mouse press went through to
  bool imposeQueued_ = false;
  bool syncQueued_ = false;
};

}  // namespace pregao
