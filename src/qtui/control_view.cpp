// What every control's view does alike (font, colours, hint, pointer, place, size, shown,
// enabled), and the one place that picks the view for a control's kind.

#include "qtui/control_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

#include "qtui/qt_text.h"

namespace pregao {

QString Lines(std::string_view text) {
  QString out = ToQString(text);
  // The pair goes first, so that it ends up as one break: "a\r\nb\rc" becomes "a\nb\nc". With the
  // lone "\r" replaced first, the pair would turn into two breaks and show an empty line.
  out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color, bool allGroups) {
  QPalette palette = widget->palette();
  if (allGroups) {
    palette.setColor(role, color);
  } else {
    // The disabled group keeps the colour it had, so a disabled widget still looks disabled.
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
  }
  widget->setPalette(palette);
}

// Sets three roles because Qt's widgets differ in the one they draw text with: labels use
// WindowText, edit boxes Text, buttons ButtonText.
void SetTextColor(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, color);
    palette.setColor(group, QPalette::Text, color);
    palette.setColor(group, QPalette::ButtonText, color);
  }
  widget->setPalette(palette);
}

void SetUpRowsView(QTableView& view, QAbstractItemView::SelectionBehavior behavior) {
  view.setSelectionBehavior(behavior);
  view.setSelectionMode(QAbstractItemView::SingleSelection);
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
  view.setTabKeyNavigation(false);
  view.setWordWrap(false);
  view.setCornerButtonEnabled(false);
  view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  QHeaderView* rows = view.verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Fixed);  // never measures the rows
  // Lifts the style's own minimum, which could otherwise keep the rows taller than the height
  // asked for.
  rows->setMinimumSectionSize(1);
  QHeaderView* titles = view.horizontalHeader();
  titles->setSectionResizeMode(QHeaderView::Interactive);
  titles->setHighlightSections(false);
  titles->setSectionsClickable(false);
  titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  rows->setFocusPolicy(Qt::NoFocus);
  titles->setFocusPolicy(Qt::NoFocus);
}

// The casts are unchecked: they hold only while Kind() agrees with the control's real class. The
// switch has no default label, so a compiler that checks switches over enums can point out a kind
// left out; a value outside the cases gives nullptr.
std::unique_ptr<ControlView> MakeControlView(Control& control, FormView& form, ViewHost& host,
                                             QWidget* parent) {
  switch (control.Kind()) {
    case ControlKind::Label:
    case ControlKind::Label3D:
    case ControlKind::Picture:
    case ControlKind::Panel:
    case ControlKind::StatusBar:
      return MakeDisplayView(control, form, host, parent);
    case ControlKind::Edit:
    case ControlKind::MaskEdit:
      return MakeEditView(static_cast<EditBox&>(control), form, host, parent);
    case ControlKind::Combo:
      return MakeComboView(static_cast<ComboBox&>(control), form, host, parent);
    case ControlKind::Button:
      return MakeButtonView(static_cast<Button&>(control), form, host, parent);
    case ControlKind::Grid:
      return MakeGridView(static_cast<Grid&>(control), form, host, parent);
    case ControlKind::PageControl:
      return MakePageView(static_cast<PageControl&>(control), form, host, parent);
    case ControlKind::Sheet:
      return MakeSheetView(static_cast<Sheet&>(control), form, host, parent);
    case ControlKind::CheckBox:
      return MakeCheckBoxView(static_cast<CheckBox&>(control), form, host, parent);
    case ControlKind::Memo:
      return MakeMemoView(static_cast<Memo&>(control), form, host, parent);
  }
  return nullptr;
}

// Keeps plain pointers and owns none of the three. The widgets are still null here: a kind's
// constructor has to call SetWidgets before the first Sync, which uses widget_ unchecked.
ControlView::ControlView(Control& control, FormView& form, ViewHost& host)
    : control_(&control), form_(&form), host_(&host) {}

ControlView::~ControlView() = default;

// The widget must exist, as it is named at once; focus may be nullptr, and without a container
// Container() falls back to the widget.
void ControlView::SetWidgets(QWidget* widget, QWidget* focus, QWidget* container) {
  widget_ = widget;
  focus_ = focus;
  container_ = container;
  widget_->setObjectName(ToQString(control_->Name()));
}

// May be called for several parts of one view with different roles, as the page control does for
// its frame and its tab strip. The kinds call it from their constructors, so the host receives a
// view that is not fully built yet.
void ControlView::Watch(QWidget* widget, std::uint8_t roles) {
  host_->Watch(*form_, this, widget, roles);
}

bool ControlView::Released(QMouseEvent*, bool) {
  return false;
}

bool ControlView::ReleaseToModel(QObject& widget, QMouseEvent* event, bool over) {
  // Called through QObject, where event() is public; QWidget makes it protected. The direct call
  // also bypasses event filters, so one that led here does not see the same release again.
  widget.event(event);
  Control& control = GetControl();
  Form& form = control.GetForm();
  Host().Forward(form, [&] { form.UserMouseUp(control, over); });
  return true;
}

// Compares each property with what the widgets were last given and touches them only on a
// difference. The order matters: font and colours, then content, then the size that may follow
// from both.
void ControlView::Sync() {
  Control& c = *control_;
  QWidget* w = widget_;

  // styled_ forces the first pass, even for a control whose values equal the defaults of these
  // fields.
  if (!styled_ || !(font_ == c.EffectiveFont()) || !(color_ == c.color) ||
      transparent_ != c.transparent) {
    styled_ = true;
    font_ = c.EffectiveFont();
    color_ = c.color;
    transparent_ = c.transparent;
    const QPalette& base = QApplication::palette();
    w->setFont(ToQFont(font_));
    const QColor text = ToQColor(font_.color, base);
    if (text.isValid()) SetTextColor(w, text);
    // Runs after the shared font and text colour, so a kind can put its own over them, as the page
    // control does for its tab strip.
    Style(ToQColor(c.color, base));
  }

  // The hint as a tooltip, on the widget and on the part that takes the focus; the hand pointer
  // over the part that takes the focus, else over the widget.
  if (c.hint != hint_ || c.showHint != showHint_) {
    hint_ = c.hint;
    showHint_ = c.showHint;
    const QString tip = c.showHint ? ToQString(c.hint) : QString();
    w->setToolTip(tip);
    if (focus_ != nullptr && focus_ != w) focus_->setToolTip(tip);
  }
  if (c.cursor != cursor_) {
    cursor_ = c.cursor;
    QWidget* pointed = focus_ != nullptr ? focus_ : w;
    if (c.cursor == Cursor::Hand) {
      pointed->setCursor(Qt::PointingHandCursor);
    } else {
      pointed->unsetCursor();
    }
  }

  // Has to come before AutoSize below: a label that sizes itself measures the text set here.
  SyncContent();

  const std::string name = c.GetForm().AccessibleNameOf(c);
  if (!accessibleSynced_ || name != accessibleName_ || c.hint != accessibleDescription_) {
    accessibleSynced_ = true;
    accessibleName_ = name;
    accessibleDescription_ = c.hint;
    const QString qname = ToQString(name);
    const QString description = ToQString(c.hint);
    // The widget, the part that takes the focus and the part that really holds it (the line
    // edit of a combo box) all read alike.
    QWidget* holder = focus_;
    while (holder != nullptr && holder->focusProxy() != nullptr) holder = holder->focusProxy();
    // The three may coincide or be null: for a label, which takes no focus, only w is written.
    for (QWidget* part : {w, focus_, holder}) {
      if (part == nullptr) continue;
      part->setAccessibleName(qname);
      part->setAccessibleDescription(description);
    }
  }

  QRect geometry(c.left, c.top, c.width, c.height);
  // Only the size is replaced, the place stays as declared: a label at 10, 20 declared 200 by 15
  // whose text needs 60 by 13 ends at 10, 20 with 60 by 13.
  if (const std::optional<QSize> own = AutoSize()) geometry.setSize(*own);
  if (w->geometry() != geometry) w->setGeometry(geometry);
  // Hidden and disabled are the opposites of visible and enabled, so equal values mean that the
  // widget is out of step. isHidden() is asked rather than isVisible(), which is also false while
  // just the window is not shown.
  if (w->isHidden() == c.visible) w->setVisible(c.visible);
  if (w->testAttribute(Qt::WA_Disabled) == c.enabled) w->setEnabled(c.enabled);
}

}  // namespace pregao
