// The renderer: building each declared window's widgets once, bringing every window up to date
// with the model after each user event, and the windows' display (placing, showing, hiding, the
// window beneath taking the keys again, modal order).

#include "qtui/renderer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "qtui/input_router.h"
#include "qtui/qt_text.h"
#include "qtui/widgets.h"
#include "toolkit/application.h"

namespace pregao {

namespace {

// The layer a control is drawn in among its siblings: pictures beneath, then the other
// windowless controls, then the windowed ones.
int Layer(const Control& c) {
  // Siblings made later lie above earlier ones in Qt, so a lower layer means the widget is created
  // sooner.
  switch (c.Kind()) {
    case ControlKind::Picture:
      return 0;
    case ControlKind::Label:
    case ControlKind::Label3D:
      return 1;
    default:
      return 2;
  }
}

}  // namespace

Renderer::Renderer() : input_(std::make_unique<InputRouter>(*this)) {}

Renderer::~Renderer() {
  ReleaseAll();
}

void Renderer::ReleaseAll() {
  // The router and the lookup tables hold plain pointers into the views, so they are emptied
  // before the views go. A second call, as from the destructor after an explicit release, finds
  // nothing left to do.
  input_->Clear();
  byControl_.clear();
  byForm_.clear();
  modal_.clear();
  shown_.clear();
  for (auto& view : views_) {
    for (auto& cv : view->controls) cv->Detach();
    // A window destroyed while shown loses its focus on the way: nothing it says then reaches
    // the model.
    for (QObject* child : view->top->findChildren<QObject*>()) child->blockSignals(true);
    view->top->blockSignals(true);
  }
  views_.clear();
}

// --- finding ---------------------------------------------------------------------------------

QWidget* Renderer::WidgetOf(Form& form) {
  return Build(form).top.get();
}

// Unlike the overload for a window, this one never builds: a control whose window has no widgets
// yet gives nullptr.
QWidget* Renderer::WidgetOf(const Control& control) const {
  const ControlView* cv = ViewOf(control);
  return cv != nullptr ? cv->Widget() : nullptr;
}

QWidget* Renderer::FocusWidgetOf(const Control& control) const {
  const ControlView* cv = ViewOf(control);
  return cv != nullptr ? cv->FocusWidget() : nullptr;
}

FormView* Renderer::Find(const Form& form) const {
  const auto it = byForm_.find(&form);
  return it != byForm_.end() ? it->second : nullptr;
}

ControlView* Renderer::ViewOf(const Control& control) const {
  const auto it = byControl_.find(&control);
  return it != byControl_.end() ? it->second : nullptr;
}

void Renderer::Watch(FormView& form, ControlView* view, QWidget* widget, std::uint8_t roles) {
  input_->Watch(form, view, widget, roles);
}

bool Renderer::Syncing() const {
  return input_->Muted();
}

// --- building --------------------------------------------------------------------------------

FormView& Renderer::Build(Form& form) {
  // Each window is built once; later calls return the same view.
  if (FormView* existing = Find(form)) return *existing;
  auto owned = std::make_unique<FormView>();
  FormView& view = *owned;
  view.form = &form;
  // The view lives on the heap, so the pointer kept in byForm_ stays good when views_ grows.
  views_.push_back(std::move(owned));
  byForm_[&form] = &view;

  Qt::WindowFlags flags = Qt::Window;
  if (form.border == BorderStyle::None) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
            Qt::MSWindowsFixedSizeDialogHint;
  }
  if (form.alwaysOnTop) flags |= Qt::WindowStaysOnTopHint;
  view.top = std::make_unique<FormWidget>(flags, form.border == BorderStyle::Dialog);
  QWidget* top = view.top.get();
  top->setObjectName(ToQString(form.ClassName()));
  top->setAutoFillBackground(true);
  Watch(view, nullptr, top, kHover | kKeys);

  BuildChildren(view, form.TopLevelControls(), top);
  const InputRouter::Mute mute(*input_);
  SyncForm(view);
  return view;
}

void Renderer::BuildChildren(FormView& view, const std::vector<Control*>& controls,
                             QWidget* parent) {
  std::vector<Control*> ordered(controls);
  // The stable sort keeps the declared order within a layer: button, picture, label are created as
  // picture, label, button.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Control* a, const Control* b) { return Layer(*a) < Layer(*b); });
  for (Control* c : ordered) {
    view.controls.push_back(MakeControlView(*c, view, *this, parent));
    ControlView& cv = *view.controls.back();
    byControl_[c] = &cv;
    // Children are added after their parent, so SyncForm also brings the parent up to date first.
    if (!c->Children().empty()) BuildChildren(view, c->Children(), cv.Container());
  }
}

// --- syncing ---------------------------------------------------------------------------------

void Renderer::SyncAll() {
  {
    const InputRouter::Mute mute(*input_);
    // The index and the size read anew at each turn allow for views_ growing during the loop.
    for (std::size_t i = 0; i < views_.size(); ++i) {
      FormView& view = *views_[i];
      if (view.form->Visible() != view.top->isVisible()) UpdateVisibility(*view.form);
      if (view.form->Visible()) SyncForm(view);
    }
  }
  // Runs after the mute has ended and all windows are up to date, so focus is set on widgets in
  // their final state.
  input_->ImposeFocus();
}

void Renderer::QueueSync() {
  // Several requests before the event loop runs again become one sync.
  if (syncQueued_) return;
  syncQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the sync, so that a request made during it queues another.
    syncQueued_ = false;
    SyncAll();
  });
}

void Renderer::SyncForm(FormView& view) {
  Form& form = *view.form;
  QWidget* top = view.top.get();
  const Application& app = form.App();
  // The main window shows the application's title in place of its own caption.
  const QString title = ToQString(&form == app.MainForm() ? app.title : form.caption);
  if (top->windowTitle() != title) top->setWindowTitle(title);
  const QSize size(form.clientWidth, form.clientHeight);
  if (top->size() != size || top->minimumSize() != size || top->maximumSize() != size) {
    top->setFixedSize(size);
  }
  // Fonts and colours are applied on the first sync and then only when the model's differ from
  // those last applied.
  if (!view.styled || !(view.font == form.font) || !(view.color == form.color)) {
    view.styled = true;
    view.font = form.font;
    view.color = form.color;
    top->setFont(ToQFont(form.font));
    const QColor background = ToQColor(form.color, QApplication::palette());
    if (background.isValid()) SetColor(top, QPalette::Window, background, true);
    SetTextColor(top, ToQColor(form.font.color, QApplication::palette()));
  }
  // Compares the model's position with the one last applied, not with where the widget is: a
  // window the user has dragged stays put until the model itself moves it.
  if (top->isVisible() && form.position == FormPosition::Designed &&
      (form.left != view.left || form.top != view.top_)) {
    Place(view);
  }
  for (auto& cv : view.controls) cv->Sync();
}

// --- windows -----------------------------------------------------------------------------------

void Renderer::Place(FormView& view) {
  Form& form = *view.form;
  QWidget* top = view.top.get();
  if (form.position == FormPosition::ScreenCenter) {
    // Centred only the first time, so a window shown again keeps its place.
    if (!view.placed) {
      const QScreen* screen = QGuiApplication::primaryScreen();
      const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
      const int w = form.clientWidth + form.frameWidth;
      const int h = form.clientHeight + form.frameHeight;
      // The move places the outer frame, hence the frame's share in the size: a client width of
      // 400 with a frame of 6 on a 1024 wide area gives x = (1024 - 406) / 2 = 309.
      top->move(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2);
    }
  } else {
    top->move(form.left, form.top);
  }
  view.placed = true;
  view.left = form.left;
  view.top_ = form.top;
}

void Renderer::UpdateVisibility(Form& form) {
  FormView& view = Build(form);
  QWidget* top = view.top.get();
  // Taken out and put back at the end, so shown_ has no duplicates and its last entry is the
  // window most recently shown or updated.
  shown_.erase(std::remove(shown_.begin(), shown_.end(), &form), shown_.end());
  if (form.Visible()) shown_.push_back(&form);
  if (form.Visible()) {
    {
      const InputRouter::Mute mute(*input_);
      SyncForm(view);
    }
    const Qt::WindowModality modality = form.Modal() ? Qt::ApplicationModal : Qt::NonModal;
    if (top->windowModality() != modality) {
      // Qt applies a new modality only when a window is shown, so a visible one is hidden here and
      // shown again below.
      if (top->isVisible()) top->hide();
      top->setWindowModality(modality);
    }
    if (!top->isVisible()) {
      Place(view);
      top->show();
      top->activateWindow();
    }
  } else if (top->isVisible()) {
    // Asked before hiding, since a hidden window is no longer the active one.
    const bool wasActive = top->isActiveWindow();
    top->hide();
    if (wasActive) {
      // The window beneath takes the keys again: the innermost modal one, else the one shown
      // last, else the main window.
      Form* next = !modal_.empty() && modal_.back() != &form ? modal_.back() : nullptr;
      if (next == nullptr && !shown_.empty()) next = shown_.back();
      if (next == nullptr) next = form.App().MainForm();
      if (FormView* nv = next != nullptr ? Find(*next) : nullptr; nv && nv->top->isVisible()) {
        nv->top->activateWindow();
      }
    }
  }
}

void Renderer::PushModal(Form& form) {
  modal_.push_back(&form);
  // Grows with each push and is not lowered by PopModal, so it is not the depth of modal_.
  ++modalCount_;
}

void Renderer::PopModal(Form& form) {
  // Searches from the innermost end and removes one entry: popping A from A, B, A leaves A, B. The
  // step by std::next is needed because base() points one past the element a reverse iterator
  // stands for. A window not in the list changes nothing.
  const auto it = std::find(modal_.rbegin(), modal_.rend(), &form);
  if (it != modal_.rend()) modal_.erase(std::next(it).base());
  if (FormView* view = Find(form); view && !view->top->isVisible()) {
    view->top->setWindowModality(Qt::NonModal);
  }
}

QWidget* Renderer::TopWindow() const {
  // Only the first candidate is tried: if it is not visible the result is nullptr, even with other
  // windows showing.
  Form* form = !modal_.empty() ? modal_.back() : !shown_.empty() ? shown_.back() : nullptr;
  const FormView* view = form != nullptr ? Find(*form) : nullptr;
  return view != nullptr && view->top->isVisible() ? view->top.get() : nullptr;
}

// --- user events -------------------------------------------------------------------------------

bool Renderer::Forward(Form& form, const std::function<void()>& call) {
  Application& app = form.App();
  const bool ok = app.Run(call);
  // Syncs whether or not the call succeeded, since it may have changed the model before failing;
  // quitting comes after that.
  SyncAll();
  if (app.Terminated()) QCoreApplication::quit();
  return ok;
}

}  // namespace pregao
