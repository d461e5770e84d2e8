// The views of the kinds that take the focus but hold no text of the user's: buttons and check
// boxes, whose release the model decides on, and page controls, whose tab strip takes the focus.

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

#include "qtui/control_view.h"
#include "qtui/picture_resources.h"
#include "qtui/qt_text.h"
#include "qtui/widgets.h"

namespace pregao {

namespace {

class ButtonView final : public ControlView {
 public:
  ButtonView(Button& button, FormView& form, ViewHost& host, QWidget* parent)
      : ControlView(button, form, host), button_(*new ButtonWidget(parent)) {
    button_.setAutoDefault(false);
    button_.setDefault(false);
    SetWidgets(&button_, &button_);
    Watch(&button_, kHover | kKeys | kMouse);
  }

  bool Released(QMouseEvent* event, bool over) override {
    return ReleaseToModel(button_, event, over);
  }

 protected:
  void Style(const QColor& background) override {
    if (background.isValid()) SetColor(&button_, QPalette::Button, background, true);
  }
  void SyncContent() override {
    const Control& c = GetControl();
    button_.SetCaption(ToQString(c.caption));
    button_.SetGlyph(PicturePath(c.picture));
    if (button_.isFlat() != c.flat) button_.setFlat(c.flat);
  }

 private:
  ButtonWidget& button_;
};

// A check box: the model turns it over; the widget only shows whether it is on.
class CheckBoxView final : public ControlView {
 public:
  CheckBoxView(CheckBox& box, FormView& form, ViewHost& host, QWidget* parent)
      : ControlView(box, form, host), box_(*new QCheckBox(parent)) {
    SetWidgets(&box_, &box_);
    Watch(&box_, kHover | kKeys | kMouse);
  }

  bool Released(QMouseEvent* event, bool over) override {
    // The box may turn itself over as it comes up: the sync that follows the model's call shows
    // the model's state.
    return ReleaseToModel(box_, event, over);
  }

 protected:
  void Style(const QColor& background) override {
    if (background.isValid()) SetColor(&box_, QPalette::Window, background, true);
  }
  void SyncContent() override {
    const auto& c = static_cast<const CheckBox&>(GetControl());
    const QString caption = ToQString(c.caption);
    if (box_.text() != caption) box_.setText(caption);
    if (box_.isChecked() != c.checked) box_.setChecked(c.checked);
  }

 private:
  QCheckBox& box_;
};

// A tabbed container of one page: the children go on the page, the tab strip takes the focus.
class PageView final : public ControlView {
 public:
  PageView(PageControl& pages, FormView& form, ViewHost& host, QWidget* parent)
      : ControlView(pages, form, host), tabs_(*new QTabWidget(parent)), page_(*new QWidget) {
    const QString name = ToQString(pages.Name());
    page_.setObjectName(name + QStringLiteral(".page"));
    page_.setAutoFillBackground(true);
    tabs_.addTab(&page_, ToQString(pages.pageCaption));
    QWidget* strip = tabs_.tabBar();
    SetWidgets(&tabs_, strip, &page_);
    strip->setObjectName(name + QStringLiteral(".tabs"));
    Watch(&tabs_, kHover);
    Watch(strip, kKeys | kMouse);
    page_.setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void Style(const QColor& background) override {
    // The page is a sheet in the button face colour unless the control says otherwise.
    const QColor sheet =
        background.isValid() ? background : QApplication::palette().color(QPalette::Button);
    SetColor(&page_, QPalette::Window, sheet, true);
    const auto& pages = static_cast<const PageControl&>(GetControl());
    FocusWidget()->setFont(ToQFont(pages.tabFont));
    const QColor tabText = ToQColor(pages.tabFont.color, QApplication::palette());
    if (tabText.isValid()) SetTextColor(FocusWidget(), tabText);
  }
  void SyncContent() override {
    const QString caption = ToQString(static_cast<const PageControl&>(GetControl()).pageCaption);
    if (tabs_.tabText(0) != caption) tabs_.setTabText(0, caption);
  }

 private:
  QTabWidget& tabs_;
  QWidget& page_;
};

}  // namespace

std::unique_ptr<ControlView> MakeButtonView(Button& button, FormView& form, ViewHost& host,
                                            QWidget* parent) {
  return std::make_unique<ButtonView>(button, form, host, parent);
}

std::unique_ptr<ControlView> MakeCheckBoxView(CheckBox& box, FormView& form, ViewHost& host,
                                              QWidget* parent) {
  return std::make_unique<CheckBoxView>(box, form, host, parent);
}

std::unique_ptr<ControlView> MakePageView(PageControl& pages, FormView& form, ViewHost& host,
                                          QWidget* parent) {
  return std::make_unique<PageView>(pages, form, host, parent);
}

}  // namespace pregao
