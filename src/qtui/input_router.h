#pragma once

// Focus and input between the widgets and the model: which widget events are the user's, what
// they become in the model (keys, access keys, Tab, mouse presses and releases, the pointer over
// a control), and where Qt's focus goes afterwards (where the model says).

#include <QHash>
#include <QObject>
#include <cstdint>

#include "qtui/control_view.h"

class QKeyEvent;
class QMouseEvent;

namespace pregao {

class Renderer;

class InputRouter : public QObject {
 public:
  explicit InputRouter(Renderer& renderer);
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  // Routes a widget's events, as the roles say, to the control's form; view nullptr: the window.
  void Watch(FormView& form, ControlView* view, QWidget* widget, std::uint8_t roles);
  // The control view a widget stands for (any of its parts), or nullptr.
  ControlView* ViewOf(const QObject* widget) const;
  // Forgets every widget.
  void Clear();

  // While the renderer changes widgets, what they report is not the user's doing.
  class Mute {
   public:
    explicit Mute(InputRouter& router) : router_(router) { ++router_.muted_; }
    ~Mute() { --router_.muted_; }
    Mute(const Mute&) = delete;
    Mute& operator=(const Mute&) = delete;

   private:
    InputRouter& router_;
  };
  bool Muted() const { return muted_ != 0; }

  // Places Qt's focus in every shown window where the model has it.
  void ImposeFocus();
  // The same, once the event loop runs again.
  void QueueImposeFocus();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Target {
    FormView* form = nullptr;
    ControlView* view = nullptr;  // nullptr: the window itself
    std::uint8_t roles = 0;
  };

  bool OnKeyPress(const Target& target, QKeyEvent* event);
  bool OnMousePress(const Target& target, QMouseEvent* event, bool doubleClick);
  bool OnMouseRelease(const Target& target, QObject* watched, QMouseEvent* event);
  void ShowHintOf(FormView& form, const Control* control);

  Renderer& renderer_;
  QHash<const QObject*, Target> targets_;
  int muted_ = 0;
  ControlView* mouseFocus_ = nullptr;  // the control a mouse press is giving the focus to
  ControlView* pressed_ = nullptr;     // the control a mouse press went through to
  bool imposeQueued_ = false;
};

}  // namespace pregao
