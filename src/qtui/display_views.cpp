// The views of the controls that only show something and take no focus: labels, raised labels,
// pictures, panels and the status bar. A click on them is handed to the model as a whole click.

#include <QLabel>
#include <QMouseEvent>

#include "qtui/control_view.h"
#include "qtui/picture_resources.h"
#include "qtui/qt_text.h"
#include "qtui/widgets.h"

namespace pregao {

namespace {

// What a release over the widget does: completes a click, or nothing (the status bar).
enum class Release { Clicks, Nothing };

// The view of a control of kind Kind shown by one widget of kind ShowingWidget, made in the parent
// and watched for the pointer and the mouse. The widget fills its background unless the control is
// transparent; a release over it completes a click where the kind takes clicks.
template <class Kind, class ShowingWidget>
class DisplayView : public ControlView {
 public:
  bool Released(QMouseEvent*, bool over) override {
    if (release_ == Release::Clicks && over) {
      Form& form = GetControl().GetForm();
      Host().Forward(form, [&] { form.UserClick(GetControl()); });
    }
    return false;
  }

 protected:
  DisplayView(Kind& control, FormView& form, ViewHost& host, QWidget* parent, Release release,
              bool holdsChildren = false)
      : ControlView(control, form, host), shows_(*new ShowingWidget(parent)), release_(release) {
    SetWidgets(&shows_, nullptr, holdsChildren ? &shows_ : nullptr);
    Watch(&shows_, kHover | kMouse);
  }
  const Kind& Shown() const { return static_cast<const Kind&>(GetControl()); }
  ShowingWidget& Shows() const { return shows_; }

  void Style(const QColor& background) override {
    shows_.setAutoFillBackground(background.isValid() && !GetControl().transparent);
    if (background.isValid()) SetColor(&shows_, QPalette::Window, background, true);
  }

 private:
  ShowingWidget& shows_;
  Release release_;
};

class LabelView final : public DisplayView<Label, QLabel> {
 public:
  LabelView(Label& label, FormView& form, ViewHost& host, QWidget* parent)
      : DisplayView(label, form, host, parent, Release::Clicks) {
    Shows().setTextFormat(Qt::PlainText);
  }

 protected:
  void SyncContent() override {
    QLabel& widget = Shows();
    const QString text = Lines(Shown().PlainCaption());
    if (widget.text() != text) widget.setText(text);
    // A label that names a box is its buddy, so screen readers relate the two.
    const Control* named = Shown().focusControl;
    QWidget* buddy = named != nullptr ? Host().FocusWidgetOf(*named) : nullptr;
    if (widget.buddy() != buddy) widget.setBuddy(buddy);
  }
  std::optional<QSize> AutoSize() const override {
    if (!Shown().autoSize) return std::nullopt;
    return Shows().sizeHint();
  }
};

class Label3DView final : public DisplayView<Label, Label3DWidget> {
 public:
  Label3DView(Label& label, FormView& form, ViewHost& host, QWidget* parent)
      : DisplayView(label, form, host, parent, Release::Clicks) {}

 protected:
  void SyncContent() override { Shows().SetText(Lines(Shown().caption)); }
  std::optional<QSize> AutoSize() const override {
    if (!Shown().autoSize) return std::nullopt;
    return Shows().TextSize();
  }
};

class PictureView final : public DisplayView<Picture, PictureWidget> {
 public:
  PictureView(Picture& picture, FormView& form, ViewHost& host, QWidget* parent)
      : DisplayView(picture, form, host, parent, Release::Clicks) {}

 protected:
  void Style(const QColor&) override {}  // the picture covers it
  void SyncContent() override { Shows().SetPicture(PicturePath(Shown().picture), Shown().stretch); }
};

class PanelView final : public DisplayView<Panel, PanelWidget> {
 public:
  PanelView(Panel& panel, FormView& form, ViewHost& host, QWidget* parent)
      : DisplayView(panel, form, host, parent, Release::Clicks, /*holdsChildren=*/true) {}

 protected:
  void SyncContent() override {
    const Panel& panel = Shown();
    PanelWidget& widget = Shows();
    const auto bevel = panel.bevel;
    const int shape = bevel == Bevel::None     ? QFrame::NoFrame
                      : bevel == Bevel::Raised ? (QFrame::Panel | QFrame::Raised)
                                               : (QFrame::Panel | QFrame::Sunken);
    if (widget.frameStyle() != shape) widget.setFrameStyle(shape);
    widget.SetCaption(ToQString(panel.PlainCaption()));
    widget.SetAlignment(panel.alignment == TextAlign::Left    ? Qt::AlignLeft
                        : panel.alignment == TextAlign::Right ? Qt::AlignRight
                                                              : Qt::AlignHCenter);
  }
};

class StatusBarView final : public DisplayView<StatusBar, StatusBarWidget> {
 public:
  StatusBarView(StatusBar& bar, FormView& form, ViewHost& host, QWidget* parent)
      : DisplayView(bar, form, host, parent, Release::Nothing) {
    Shows().setAutoFillBackground(true);
  }

 protected:
  void SyncContent() override {
    const StatusBar& bar = Shown();
    std::vector<StatusBarWidget::Part> parts;
    parts.reserve(bar.panels.size());
    for (const auto& p : bar.panels) parts.push_back({p.width, p.centered, ToQString(p.text)});
    Shows().SetParts(std::move(parts));
    Shows().SetSimpleText(ToQString(bar.caption));
  }
};

}  // namespace

std::unique_ptr<ControlView> MakeDisplayView(Control& control, FormView& form, ViewHost& host,
                                             QWidget* parent) {
  switch (control.Kind()) {
    case ControlKind::Label:
      return std::make_unique<LabelView>(static_cast<Label&>(control), form, host, parent);
    case ControlKind::Label3D:
      return std::make_unique<Label3DView>(static_cast<Label&>(control), form, host, parent);
    case ControlKind::Picture:
      return std::make_unique<PictureView>(static_cast<Picture&>(control), form, host, parent);
    case ControlKind::Panel:
      return std::make_unique<PanelView>(static_cast<Panel&>(control), form, host, parent);
    case ControlKind::StatusBar:
      return std::make_unique<StatusBarView>(static_cast<StatusBar&>(control), form, host, parent);
    default:
      return nullptr;
  }
}

}  // namespace pregao
