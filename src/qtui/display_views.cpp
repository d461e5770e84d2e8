// The views of the controls that only show something and take no focus: labels, raised labels,
// pictures, panels and the status bar. A click on them is handed to the model as a whole click.

#include <QLabel>
#include <QMouseEvent>

#include "qtui/control_view.h"
#include "qtui/pictures.h"
#include "qtui/qt_text.h"
#include "qtui/widgets.h"

namespace pregao {

namespace {

// A release over a control that shows something completes a click.
bool ClickOnRelease(ViewHost& host, Control& control, bool over) {
  if (over) {
    Form& form = control.GetForm();
    host.Forward(form, [&] { form.UserClick(control); });
  }
  return false;
}

// Labels, panels and the status bar fill their background unless they are transparent.
void FillBackground(QWidget* widget, const QColor& background, bool transparent) {
  widget->setAutoFillBackground(background.isValid() && !transparent);
  if (background.isValid()) SetColor(widget, QPalette::Window, background, true);
}

class LabelView final : public ControlView {
 public:
  LabelView(Label& label, FormView& form, ViewHost& host, QWidget* parent)
      : ControlView(label, form, host), label_(*new QLabel(parent)) {
    label_.setTextFormat(Qt::PlainText);
    SetWidgets(&label_, nullptr);
    Watch(&label_, kHover | kMouse);
  }
  bool Released(QMouseEvent*, bool over) override {
    return ClickOnRelease(Host(), GetControl(), over);
  }

 protected:
  void Style(const QColor& background) override {
    FillBackground(&label_, background, GetControl().transparent);
  }
  void SyncContent() override {
    const auto& label = static_cast<const Label&>(GetControl());
    const QString text = Lines(label.PlainCaption());
    if (label_.text() != text) label_.setText(text);
    // A label that names a box is its buddy, so screen readers relate the two.
    QWidget* buddy =
        label.focusControl != nullptr ? Host().FocusWidgetOf(*label.focusControl) : nullptr;
    if (label_.buddy() != buddy) label_.setBuddy(buddy);
  }
  std::optional<QSize> AutoSize() const override {
    if (!static_cast<const Label&>(GetControl()).autoSize) return std::nullopt;
    return label_.sizeHint();
  }

 private:
  QLabel& label_;
};

class Label3DView final : public ControlView {
 public:
  Label3DView(Label& label, FormView& form, ViewHost& host, QWidget* parent)
      : ControlView(label, form, host), label_(*new Label3DWidget(parent)) {
    SetWidgets(&label_, nullptr);
    Watch(&label_, kHover | kMouse);
  }
  bool Released(QMouseEvent*, bool over) override {
    return ClickOnRelease(Host(), GetControl(), over);
  }

 protected:
  void Style(const QColor& background) override {
    FillBackground(&label_, background, GetControl().transparent);
  }
  void SyncContent() override { label_.SetText(Lines(GetControl().caption)); }
  std::optional<QSize> AutoSize() const override {
    if (!static_cast<const Label&>(GetControl()).autoSize) return std::nullopt;
    return label_.TextSize();
  }

 private:
  Label3DWidget& label_;
};

class PictureView final : public ControlView {
 public:
  PictureView(Picture& picture, FormView& form, ViewHost& host, QWidget* parent)
      : ControlView(picture, form, host), picture_(*new PictureWidget(parent)) {
    SetWidgets(&picture_, nullptr);
    Watch(&picture_, kHover | kMouse);
  }
  bool Released(QMouseEvent*, bool over) override {
    return ClickOnRelease(Host(), GetControl(), over);
  }

 protected:
  void Style(const QColor&) override {}
  void SyncContent() override {
    picture_.SetPicture(PicturePath(GetControl().picture), GetControl().stretch);
  }

 private:
  PictureWidget& picture_;
};

class PanelView final : public ControlView {
 public:
  PanelView(Panel& panel, FormView& form, ViewHost& host, QWidget* parent)
      : ControlView(panel, form, host), panel_(*new PanelWidget(parent)) {
    SetWidgets(&panel_, nullptr, &panel_);
    Watch(&panel_, kHover | kMouse);
  }
  bool Released(QMouseEvent*, bool over) override {
    return ClickOnRelease(Host(), GetControl(), over);
  }

 protected:
  void Style(const QColor& background) override {
    FillBackground(&panel_, background, GetControl().transparent);
  }
  void SyncContent() override {
    const Panel& panel = static_cast<const Panel&>(GetControl());
    const auto bevel = panel.bevel;
    const int shape = bevel == Bevel::None     ? QFrame::NoFrame
                      : bevel == Bevel::Raised ? (QFrame::Panel | QFrame::Raised)
                                               : (QFrame::Panel | QFrame::Sunken);
    if (panel_.frameStyle() != shape) panel_.setFrameStyle(shape);
    panel_.SetCaption(ToQString(GetControl().PlainCaption()));
    panel_.SetAlignment(panel.alignment == TextAlign::Left    ? Qt::AlignLeft
                        : panel.alignment == TextAlign::Right ? Qt::AlignRight
                                                              : Qt::AlignHCenter);
  }

 private:
  PanelWidget& panel_;
};

class StatusBarView final : public ControlView {
 public:
  StatusBarView(StatusBar& bar, FormView& form, ViewHost& host, QWidget* parent)
      : ControlView(bar, form, host), bar_(*new StatusBarWidget(parent)) {
    bar_.setAutoFillBackground(true);
    SetWidgets(&bar_, nullptr);
    Watch(&bar_, kHover | kMouse);
  }

 protected:
  void Style(const QColor& background) override {
    FillBackground(&bar_, background, GetControl().transparent);
  }
  void SyncContent() override {
    const auto& bar = static_cast<const StatusBar&>(GetControl());
    std::vector<StatusBarWidget::Part> parts;
    parts.reserve(bar.panels.size());
    for (const auto& p : bar.panels) parts.push_back({p.width, p.centered, ToQString(p.text)});
    bar_.SetParts(std::move(parts));
    bar_.SetSimpleText(ToQString(bar.caption));
  }

 private:
  StatusBarWidget& bar_;
};

}  // namespace

std::unique_ptr<ControlView> MakeLabelView(Label& label, FormView& form, ViewHost& host,
                                           QWidget* parent) {
  return std::make_unique<LabelView>(label, form, host, parent);
}

std::unique_ptr<ControlView> MakeLabel3DView(Label& label, FormView& form, ViewHost& host,
                                             QWidget* parent) {
  return std::make_unique<Label3DView>(label, form, host, parent);
}

std::unique_ptr<ControlView> MakePictureView(Picture& picture, FormView& form, ViewHost& host,
                                             QWidget* parent) {
  return std::make_unique<PictureView>(picture, form, host, parent);
}

std::unique_ptr<ControlView> MakePanelView(Panel& panel, FormView& form, ViewHost& host,
                                           QWidget* parent) {
  return std::make_unique<PanelView>(panel, form, host, parent);
}

std::unique_ptr<ControlView> MakeStatusBarView(StatusBar& bar, FormView& form, ViewHost& host,
                                               QWidget* parent) {
  return std::make_unique<StatusBarView>(bar, form, host, parent);
}

}  // namespace pregao
