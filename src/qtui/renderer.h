#pragma once

// The renderer: builds the widgets of declared windows (one view per control, see
// control_view.h), keeps them in step with the model, shows, places and hides the windows, and
// keeps the order of modal displays. Input and focus go through its InputRouter.

#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "qtui/control_view.h"
#include "toolkit/control_kinds.h"
#include "toolkit/form_model.h"

namespace pregao {

class InputRouter;

// Builds real Qt widgets for declared windows and keeps both sides in step. The model is the
// truth: the widgets show what the model holds, and what the user does to them is handed to the
// model (through the application's error handler), after which every window is brought up to
// date and Qt's focus is placed where the model says.
//
// Each control's widget carries the control's name as its objectName, and the window's widget
// the window's class name, so tests find them with findChild or WidgetOf.
class Renderer : public QObject, public ViewHost {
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
  QWidget* FocusWidgetOf(const Control& control) const override;

  // Brings every built window up to date with the model and places Qt's focus.
  void SyncAll() override;
  // The same, once the event loop runs again (after a window was shown outside any event).
  void QueueSync();
  // Runs a model call for a user event through the application's error handler, then syncs.
  // Answers whether the call ended normally.
  bool Forward(Form& form, const std::function<void()>& call) override;

  // Display of a window as the model wants it (shown or hidden).
  void UpdateVisibility(Form& form);
  // Modal display: the innermost modal window is the one the keys and the focus belong to.
  void PushModal(Form& form);
  void PopModal(Form& form);
  // The innermost modal window, nullptr when none is shown modally.
  Form* InnermostModal() const { return modal_.empty() ? nullptr : modal_.back(); }
  // Counts the modal displays started so far.
  int ModalCount() const { return modalCount_; }
  // The program's window on top: the innermost modal one, else the one shown last.
  QWidget* TopWindow() const;

  // Drops every widget; the grids stop listening to their tables. Call before the windows and
  // their tables are destroyed.
  void ReleaseAll();

  // The built windows, and the view of a control (nullptr when its window is not built).
  const std::vector<std::unique_ptr<FormView>>& Views() const { return views_; }
  ControlView* ViewOf(const Control& control) const;

  // --- ViewHost ----------------------------------------------------------------------------
  void Watch(FormView& form, ControlView* view, QWidget* widget, std::uint8_t roles) override;
  bool Syncing() const override;

 private:
  FormView& Build(Form& form);
  void BuildChildren(FormView& view, const std::vector<Control*>& controls, QWidget* parent);
  FormView* Find(const Form& form) const;
  void SyncForm(FormView& view);
  void Place(FormView& view);

  std::unique_ptr<InputRouter> input_;
  std::vector<std::unique_ptr<FormView>> views_;
  std::unordered_map<const Form*, FormView*> byForm_;
  std::unordered_map<const Control*, ControlView*> byControl_;
  std::vector<Form*> modal_;
  std::vector<Form*> shown_;  // the visible windows, in the order they were shown
  int modalCount_ = 0;
  bool syncQueued_ = false;
};

}  // namespace pregao
