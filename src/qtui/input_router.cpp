// Focus and input routing: the event filter on every widget the views watch, what each event
// becomes in the model, and the placing of Qt's focus where the model has it. The rules of focus,
// keys and clicks are the model's; this file only tells it what happened.

#include "qtui/input_router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "common/cp1252.h"
#include "common/utf8.h"
#include "qtui/qt_text.h"
#include "qtui/renderer.h"
#include "toolkit/application.h"

namespace pregao {

namespace {

// Alt + a letter or digit as the access letter, upper case; 0 for any other key.
char AccessLetter(const QKeyEvent* event) {
  const int key = event->key();
  std::optional<char> letter;
  if (key > 0x20 && key <= 0xFF) {
    letter = UnicodeTo1252(static_cast<char32_t>(key));
  } else if (!event->text().isEmpty()) {
    letter = CharFrom(event->text());
  }
  if (!letter || static_cast<unsigned char>(*letter) <= 0x20) return 0;
  return UpperCase1252(*letter);
}

bool IsAltLetter(const QKeyEvent* event) {
  const auto mods = event->modifiers();
  return (mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier)) &&
         AccessLetter(event) != 0;
}

}  // namespace

InputRouter::InputRouter(Renderer& renderer) : renderer_(renderer) {}

void InputRouter::Watch(FormView& form, ControlView* view, QWidget* widget, std::uint8_t roles) {
  widget->setFocusPolicy(Qt::NoFocus);  // Qt never moves the focus by itself
  widget->installEventFilter(this);
  targets_.insert(widget, Target{&form, view, roles});
}

ControlView* InputRouter::ViewOf(const QObject* widget) const {
  const auto it = targets_.constFind(widget);
  return it != targets_.cend() ? it->view : nullptr;
}

void InputRouter::Clear() {
  targets_.clear();
  pressed_ = nullptr;
  mouseFocus_ = nullptr;
}

// --- Qt's focus --------------------------------------------------------------------------------

void InputRouter::ImposeFocus() {
  const Mute mute(*this);
  for (const auto& owned : renderer_.Views()) {
    FormView& view = *owned;
    if (!view.form->Visible()) continue;
    QWidget* top = view.top.get();
    QWidget* target = top;
    ControlView* cv = nullptr;
    if (Control* active = view.form->ActiveControl()) {
      cv = renderer_.ViewOf(*active);
      QWidget* focus = cv != nullptr ? cv->FocusWidget() : nullptr;
      if (focus != nullptr && focus->isVisibleTo(top) && focus->isEnabled()) target = focus;
    }
    QWidget* holder = target;  // the widget that really holds the focus for the target
    while (holder->focusProxy() != nullptr) holder = holder->focusProxy();
    const bool placed = top->focusWidget() == holder;
    const bool live = !top->isActiveWindow() || QApplication::focusWidget() == holder;
    if (placed && live) continue;
    target->setFocus(cv != nullptr && cv == mouseFocus_ ? Qt::MouseFocusReason
                                                        : Qt::TabFocusReason);
  }
}

void InputRouter::QueueImposeFocus() {
  if (imposeQueued_) return;
  imposeQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    imposeQueued_ = false;
    ImposeFocus();
  });
}

// --- what the user does ------------------------------------------------------------------------

bool InputRouter::eventFilter(QObject* watched, QEvent* event) {
  const auto it = targets_.constFind(watched);
  if (it == targets_.cend()) return false;
  const Target target = *it;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
      // While a window is shown modally, the keys and the mouse belong to it alone, whatever
      // widget an event was sent to.
      if (Form* modal = renderer_.InnermostModal();
          modal != nullptr && modal != target.form->form) {
        return true;
      }
      break;
    default:
      break;
  }
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Access keys belong to the model: Qt's own shortcuts must not see them.
      if (IsAltLetter(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
      }
      return false;
    case QEvent::Shortcut:
      return true;
    case QEvent::KeyPress:
      if ((target.roles & kKeys) == 0) return false;
      return OnKeyPress(target, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if ((target.roles & kMouse) == 0) return false;
      return OnMousePress(target, static_cast<QMouseEvent*>(event),
                          event->type() == QEvent::MouseButtonDblClick);
    case QEvent::MouseButtonRelease:
      if ((target.roles & kMouse) == 0) return false;
      return OnMouseRelease(target, watched, static_cast<QMouseEvent*>(event));
    case QEvent::Enter:
      // (Enter and Leave that Qt sends while the renderer shows or hides widgets are skipped.)
      if ((target.roles & kHover) && !Muted()) {
        ShowHintOf(*target.form, target.view != nullptr ? &target.view->GetControl() : nullptr);
      }
      return false;
    case QEvent::Leave:
      if ((target.roles & kHover) && target.view != nullptr && !Muted()) {
        ShowHintOf(*target.form, target.view->GetControl().Parent());
      }
      return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      // Focus changes Qt makes by itself (a window activated, a popup or a message box) tell the
      // model nothing; the model's focus is put back once they are over. Qt forgets that focus
      // frames are to be drawn at every focus change but Tab's: the windows always draw them.
      if (event->type() == QEvent::FocusIn) {
        static_cast<QWidget*>(watched)->window()->setAttribute(Qt::WA_KeyboardFocusChange);
      }
      if (!Muted()) QueueImposeFocus();
      return false;
    case QEvent::Close:
      if (target.view == nullptr) {
        event->ignore();
        Form& form = *target.form->form;
        renderer_.Forward(form, [&form] { form.Close(); });
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool InputRouter::OnKeyPress(const Target& target, QKeyEvent* event) {
  Form& form = *target.form->form;
  if (target.view == nullptr) {
    // Keys reach the window itself only when no control holds Qt's focus; a key a control did
    // not use and that travels up to the window is not typed twice.
    QWidget* top = target.form->top.get();
    if (top->focusWidget() != nullptr && top->focusWidget() != top) return false;
  }
  if (target.view != nullptr && target.view->TakeKey(event)) return true;
  const int key = event->key();
  const auto mods = event->modifiers();
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
      const bool backwards = key == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
      renderer_.Forward(form, [&] { form.UserTab(backwards); });
    }
    return true;
  }
  if (IsAltLetter(event)) {
    const char letter = AccessLetter(event);
    renderer_.Forward(form, [&] { form.UserAccessKey(letter); });
    return true;
  }
  if (mods & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
  }
  char ch = 0;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      ch = 13;
      break;
    case Qt::Key_Escape:
      ch = 27;
      break;
    case Qt::Key_Backspace:
      ch = 8;
      break;
    default: {
      const QString text = event->text();
      if (text.isEmpty() || text.front().unicode() < 0x20 || text.front().unicode() == 0x7F) {
        return false;  // arrows, Home, Delete...: the widget's own
      }
      const std::optional<char> typed = CharFrom(text);
      if (!typed) {
        QApplication::beep();  // a character the code page has no byte for
        return true;
      }
      ch = *typed;
    }
  }
  bool take = false;
  renderer_.Forward(form, [&] { take = form.UserKeyPress(ch); });
  // Enter goes into the text only of a box that takes it as a line break (a memo's).
  if (!take || ch == 27) return true;
  // The character goes into the box, unless the focus has moved on meanwhile.
  if (target.view == nullptr || form.ActiveControl() != &target.view->GetControl()) return true;
  return !target.view->TypesCharacters();
}

bool InputRouter::OnMousePress(const Target& target, QMouseEvent* event, bool doubleClick) {
  if (event->button() != Qt::LeftButton || target.view == nullptr) return false;
  ControlView& cv = *target.view;
  Control& control = cv.GetControl();
  Form& form = *target.form->form;
  pressed_ = nullptr;
  if (control.TakesFocus()) {
    const int modals = renderer_.ModalCount();
    mouseFocus_ = &cv;
    renderer_.Forward(form, [&] { form.UserMouseDown(control); });
    mouseFocus_ = nullptr;
    if (control.Kind() == ControlKind::Button || control.Kind() == ControlKind::CheckBox) {
      // The model says whether the press still acts. A window shown during the press took its
      // release: an armed press then completes at once.
      if (!form.PressArmed(control)) return true;
      if (renderer_.ModalCount() != modals) {
        renderer_.Forward(form, [&] { form.UserMouseUp(control, true); });
        return true;
      }
    } else if (renderer_.ModalCount() != modals || !form.Visible() ||
               form.ActiveControl() != &control) {
      return true;
    }
  }
  pressed_ = &cv;
  if (doubleClick) {
    renderer_.Forward(form, [&] { form.UserDoubleClick(control); });
    if (cv.KeepsDoubleClick()) return true;
  }
  return false;
}

bool InputRouter::OnMouseRelease(const Target& target, QObject* watched, QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || target.view == nullptr || pressed_ != target.view) {
    return false;
  }
  ControlView& cv = *pressed_;
  pressed_ = nullptr;
  const auto* widget = static_cast<QWidget*>(watched);
  return cv.Released(event, widget->rect().contains(event->position().toPoint()));
}

void InputRouter::ShowHintOf(FormView& form, const Control* control) {
  Application& app = form.form->App();
  if (app.hintBar == nullptr) return;
  const std::string hint = control != nullptr ? control->hint : std::string();
  renderer_.Forward(*form.form, [&] { app.ShowHint(hint); });
}

}  // namespace pregao
