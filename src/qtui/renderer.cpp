#include "qtui/renderer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "common/cp1252.h"
#include "common/utf8.h"
#include "qtui/grid_model.h"
#include "qtui/pictures.h"
#include "qtui/qt_text.h"
#include "qtui/widgets.h"
#include "toolkit/application.h"

namespace pregao {

struct Renderer::ControlView {
  Control* control = nullptr;
  FormView* form = nullptr;
  QWidget* widget = nullptr;     // placed in the parent's client area
  QWidget* focus = nullptr;      // takes the keys and Qt's focus
  QWidget* container = nullptr;  // where the children go
  QLabel* label = nullptr;
  Label3DWidget* label3d = nullptr;
  QLineEdit* edit = nullptr;
  QComboBox* combo = nullptr;
  ButtonWidget* button = nullptr;
  QTableView* table = nullptr;
  GridModel* grid = nullptr;
  PictureWidget* picture = nullptr;
  PanelWidget* panel = nullptr;
  QTabWidget* tabs = nullptr;
  QWidget* page = nullptr;
  StatusBarWidget* status = nullptr;

  // What the widgets were last given, so that a sync does nothing when nothing changed.
  bool styled = false;
  Font font;
  Color color;
  bool transparent = false;
  bool flat = false;
  std::string hint;
  bool showHint = false;
  Cursor cursor = Cursor::Default;
  std::string mask;
  std::vector<std::string> items;
  Font titleFont;
  Color titleColor;
  bool titleStyled = false;
};

struct Renderer::FormView {
  Form* form = nullptr;
  std::unique_ptr<QWidget> top;
  std::vector<std::unique_ptr<ControlView>> controls;
  bool styled = false;
  Font font;
  Color color;
  bool placed = false;
  int left = INT_MIN;
  int top_ = INT_MIN;
};

namespace {

// The characters Qt reads as commands in an input mask; literals of ours are escaped.
const QString kMaskMeta = QStringLiteral("AaNnXx90DdHhBb#><!\\[]{}");

QString QtInputMask(const EditMask& mask) {
  if (mask.Empty()) return {};
  QString out;
  for (std::size_t i = 0; i < mask.Length(); ++i) {
    if (mask.IsDigitPosition(i)) {
      out += QLatin1Char('0');  // a digit that may stay blank
      continue;
    }
    const QString literal = ToQString(std::string(1, mask.Pattern()[i]));
    if (kMaskMeta.contains(literal)) out += QLatin1Char('\\');
    out += literal;
  }
  out += QLatin1Char(';');
  out += ToQString(std::string(1, mask.BlankChar()));
  return out;
}

std::string MaskKey(const EditMask& mask) {
  return mask.Empty() ? std::string() : mask.Pattern() + ';' + mask.BlankChar();
}

// Line breaks of the model ("\r\n" or "\r") as Qt draws them.
QString Lines(std::string_view text) {
  QString out = ToQString(text);
  out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color, bool allGroups) {
  QPalette palette = widget->palette();
  if (allGroups) {
    palette.setColor(role, color);
  } else {
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
  }
  widget->setPalette(palette);
}

// The text colour of a font on a widget: enabled text only, so disabled text stays grey.
void SetTextColor(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, color);
    palette.setColor(group, QPalette::Text, color);
    palette.setColor(group, QPalette::ButtonText, color);
  }
  widget->setPalette(palette);
}

// The layer a control is drawn in among its siblings: pictures beneath, then the other
// windowless controls, then the windowed ones.
int Layer(const Control& c) {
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

Renderer::Renderer() = default;

Renderer::~Renderer() {
  ReleaseAll();
}

void Renderer::ReleaseAll() {
  targets_.clear();
  byControl_.clear();
  byForm_.clear();
  modal_.clear();
  shown_.clear();
  pressed_ = nullptr;
  mouseFocus_ = nullptr;
  for (auto& view : views_) {
    for (auto& cv : view->controls) {
      if (cv->grid != nullptr) cv->grid->Detach();
    }
    // A window destroyed while shown loses its focus on the way: nothing it says then reaches
    // the model.
    for (QObject* child : view->top->findChildren<QObject*>()) child->blockSignals(true);
    view->top->blockSignals(true);
  }
  views_.clear();
}

// --- building --------------------------------------------------------------------------------

QWidget* Renderer::WidgetOf(Form& form) {
  return Build(form).top.get();
}

QWidget* Renderer::WidgetOf(const Control& control) const {
  const ControlView* cv = Find(control);
  return cv != nullptr ? cv->widget : nullptr;
}

QWidget* Renderer::FocusWidgetOf(const Control& control) const {
  const ControlView* cv = Find(control);
  return cv != nullptr ? cv->focus : nullptr;
}

Control* Renderer::ControlOf(const QObject* widget) const {
  const auto it = targets_.constFind(widget);
  if (it == targets_.cend() || it->control == nullptr) return nullptr;
  return it->control->control;
}

Renderer::FormView* Renderer::Find(const Form& form) const {
  const auto it = byForm_.find(&form);
  return it != byForm_.end() ? it->second : nullptr;
}

Renderer::ControlView* Renderer::Find(const Control& control) const {
  const auto it = byControl_.find(&control);
  return it != byControl_.end() ? it->second : nullptr;
}

void Renderer::Watch(FormView& view, ControlView* cv, QWidget* widget, std::uint8_t roles) {
  widget->setFocusPolicy(Qt::NoFocus);  // Qt never moves the focus by itself
  widget->installEventFilter(this);
  targets_.insert(widget, Target{&view, cv, roles});
}

Renderer::FormView& Renderer::Build(Form& form) {
  if (FormView* existing = Find(form)) return *existing;
  auto owned = std::make_unique<FormView>();
  FormView& view = *owned;
  view.form = &form;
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
  view.top = std::make_unique<QWidget>(nullptr, flags);
  QWidget* top = view.top.get();
  top->setObjectName(ToQString(form.ClassName()));
  top->setAutoFillBackground(true);
  Watch(view, nullptr, top, kHover | kKeys);

  BuildChildren(view, form.TopLevelControls(), top);
  ++syncing_;
  SyncForm(view);
  --syncing_;
  return view;
}

void Renderer::BuildChildren(FormView& view, const std::vector<Control*>& controls,
                             QWidget* parent) {
  std::vector<Control*> ordered(controls);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Control* a, const Control* b) { return Layer(*a) < Layer(*b); });
  for (Control* c : ordered) {
    ControlView& cv = BuildControl(view, *c, parent);
    if (!c->Children().empty()) {
      BuildChildren(view, c->Children(), cv.container != nullptr ? cv.container : cv.widget);
    }
  }
}

Renderer::ControlView& Renderer::BuildControl(FormView& view, Control& control, QWidget* parent) {
  auto owned = std::make_unique<ControlView>();
  ControlView& cv = *owned;
  view.controls.push_back(std::move(owned));
  cv.control = &control;
  cv.form = &view;
  byControl_[&control] = &cv;
  const QString name = ToQString(control.Name());

  switch (control.Kind()) {
    case ControlKind::Label: {
      cv.label = new QLabel(parent);
      cv.label->setTextFormat(Qt::PlainText);
      cv.widget = cv.label;
      Watch(view, &cv, cv.widget, kHover | kMouse);
      break;
    }
    case ControlKind::Label3D: {
      cv.label3d = new Label3DWidget(parent);
      cv.widget = cv.label3d;
      Watch(view, &cv, cv.widget, kHover | kMouse);
      break;
    }
    case ControlKind::Edit:
    case ControlKind::MaskEdit: {
      cv.edit = new QLineEdit(parent);
      cv.widget = cv.focus = cv.edit;
      Watch(view, &cv, cv.edit, kHover | kKeys | kMouse);
      connect(cv.edit, &QLineEdit::textEdited, this, [this, &cv] { OnEdited(cv); });
      break;
    }
    case ControlKind::Combo: {
      cv.combo = new QComboBox(parent);
      cv.combo->setEditable(true);
      cv.combo->setInsertPolicy(QComboBox::NoInsert);
      cv.combo->setCompleter(nullptr);
      cv.combo->setDuplicatesEnabled(true);
      cv.edit = cv.combo->lineEdit();
      cv.widget = cv.focus = cv.combo;
      Watch(view, &cv, cv.combo, kHover | kKeys | kMouse);
      Watch(view, &cv, cv.edit, kMouse);
      cv.edit->setObjectName(name + QStringLiteral(".edit"));
      connect(cv.edit, &QLineEdit::textEdited, this, [this, &cv] { OnEdited(cv); });
      connect(cv.combo, &QComboBox::activated, this,
              [this, &cv](int index) { OnPicked(cv, index); });
      break;
    }
    case ControlKind::Button: {
      cv.button = new ButtonWidget(parent);
      cv.button->setAutoDefault(false);
      cv.button->setDefault(false);
      cv.widget = cv.focus = cv.button;
      Watch(view, &cv, cv.button, kHover | kKeys | kMouse);
      break;
    }
    case ControlKind::Grid: {
      auto& grid = static_cast<Grid&>(control);
      cv.table = new QTableView(parent);
      cv.grid = new GridModel(grid, cv.table);
      cv.table->setModel(cv.grid);
      cv.table->setSelectionBehavior(QAbstractItemView::SelectRows);
      cv.table->setSelectionMode(QAbstractItemView::SingleSelection);
      cv.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
      cv.table->setTabKeyNavigation(false);
      cv.table->setWordWrap(false);
      cv.table->setCornerButtonEnabled(false);
      cv.table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
      QHeaderView* rows = cv.table->verticalHeader();
      rows->setSectionResizeMode(QHeaderView::Fixed);  // never measures the rows
      rows->setMinimumSectionSize(1);
      rows->setFixedWidth(12);
      rows->setDefaultAlignment(Qt::AlignCenter);
      QHeaderView* titles = cv.table->horizontalHeader();
      titles->setSectionResizeMode(QHeaderView::Interactive);
      titles->setHighlightSections(false);
      titles->setSectionsClickable(false);
      titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      cv.widget = cv.focus = cv.table;
      Watch(view, &cv, cv.table, kHover | kKeys | kMouse);
      Watch(view, &cv, cv.table->viewport(), kMouse);
      Watch(view, &cv, rows->viewport(), kMouse);
      Watch(view, &cv, titles->viewport(), kMouse);
      rows->setFocusPolicy(Qt::NoFocus);
      titles->setFocusPolicy(Qt::NoFocus);
      cv.table->viewport()->setObjectName(name + QStringLiteral(".rows"));
      connect(cv.table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
              [this, &cv](const QModelIndex& current) {
                if (current.isValid()) OnRowChosen(cv, current.row());
              });
      break;
    }
    case ControlKind::Picture: {
      cv.picture = new PictureWidget(parent);
      cv.widget = cv.picture;
      Watch(view, &cv, cv.widget, kHover | kMouse);
      break;
    }
    case ControlKind::Panel: {
      cv.panel = new PanelWidget(parent);
      cv.widget = cv.container = cv.panel;
      Watch(view, &cv, cv.widget, kHover | kMouse);
      break;
    }
    case ControlKind::PageControl: {
      auto& pages = static_cast<PageControl&>(control);
      cv.tabs = new QTabWidget(parent);
      cv.page = new QWidget;
      cv.page->setObjectName(name + QStringLiteral(".page"));
      cv.page->setAutoFillBackground(true);
      cv.tabs->addTab(cv.page, ToQString(pages.pageCaption));
      cv.widget = cv.tabs;
      cv.container = cv.page;
      cv.focus = cv.tabs->tabBar();
      cv.focus->setObjectName(name + QStringLiteral(".tabs"));
      Watch(view, &cv, cv.tabs, kHover);
      Watch(view, &cv, cv.focus, kKeys | kMouse);
      cv.page->setFocusPolicy(Qt::NoFocus);
      break;
    }
    case ControlKind::StatusBar: {
      cv.status = new StatusBarWidget(parent);
      cv.status->setAutoFillBackground(true);
      cv.widget = cv.status;
      Watch(view, &cv, cv.widget, kHover | kMouse);
      break;
    }
  }
  cv.widget->setObjectName(name);
  if (cv.grid != nullptr) {
    // Column widths from the fields: a string field by its size (up to 40 characters), dates and
    // numbers by their usual width; never wider than needed for the title either way.
    Table* table = cv.grid->GetTable();
    const QFontMetrics fm(ToQFont(control.EffectiveFont()));
    const QFontMetrics titleFm(ToQFont(static_cast<Grid&>(control).titleFont));
    cv.table->verticalHeader()->setDefaultSectionSize(fm.height() + 4);
    cv.table->horizontalHeader()->setFixedHeight(titleFm.height() + 6);
    if (table != nullptr) {
      for (std::size_t i = 0; i < table->Fields().size(); ++i) {
        const FieldDef& field = table->Fields()[i];
        int chars = 10;
        if (field.kind == FieldKind::String) chars = std::clamp(field.size, 4, 40);
        if (field.kind == FieldKind::Float) chars = 14;
        const int width = std::max(fm.averageCharWidth() * chars + 8,
                                   titleFm.horizontalAdvance(ToQString(field.Label())) + 10);
        cv.table->setColumnWidth(static_cast<int>(i), width);
      }
    }
  }
  return cv;
}

// --- syncing ---------------------------------------------------------------------------------

void Renderer::SyncAll() {
  ++syncing_;
  for (std::size_t i = 0; i < views_.size(); ++i) {
    FormView& view = *views_[i];
    if (view.form->Visible() != view.top->isVisible()) UpdateVisibility(*view.form);
    if (view.form->Visible()) SyncForm(view);
  }
  --syncing_;
  ImposeFocus();
}

void Renderer::QueueSync() {
  if (syncQueued_) return;
  syncQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    syncQueued_ = false;
    SyncAll();
  });
}

void Renderer::SyncForm(FormView& view) {
  Form& form = *view.form;
  QWidget* top = view.top.get();
  const Application& app = form.App();
  const QString title = ToQString(&form == app.MainForm() ? app.title : form.caption);
  if (top->windowTitle() != title) top->setWindowTitle(title);
  const QSize size(form.clientWidth, form.clientHeight);
  if (top->size() != size || top->minimumSize() != size || top->maximumSize() != size) {
    top->setFixedSize(size);
  }
  if (!view.styled || !(view.font == form.font) || !(view.color == form.color)) {
    view.styled = true;
    view.font = form.font;
    view.color = form.color;
    top->setFont(ToQFont(form.font));
    const QColor background = ToQColor(form.color, QApplication::palette());
    if (background.isValid()) SetColor(top, QPalette::Window, background, true);
    SetTextColor(top, ToQColor(form.font.color, QApplication::palette()));
  }
  if (top->isVisible() && form.position == FormPosition::Designed &&
      (form.left != view.left || form.top != view.top_)) {
    Place(view);
  }
  for (auto& cv : view.controls) SyncControl(*cv);
}

void Renderer::SyncControl(ControlView& cv) {
  Control& c = *cv.control;
  QWidget* w = cv.widget;

  if (!cv.styled || !(cv.font == c.EffectiveFont()) || !(cv.color == c.color) ||
      cv.transparent != c.transparent) {
    cv.styled = true;
    cv.font = c.EffectiveFont();
    cv.color = c.color;
    cv.transparent = c.transparent;
    const QPalette& base = QApplication::palette();
    w->setFont(ToQFont(cv.font));
    const QColor text = ToQColor(cv.font.color, base);
    if (text.isValid()) SetTextColor(w, text);
    const QColor background = ToQColor(c.color, base);
    switch (c.Kind()) {
      case ControlKind::Label:
      case ControlKind::Label3D:
      case ControlKind::Panel:
      case ControlKind::StatusBar:
        w->setAutoFillBackground(background.isValid() && !c.transparent);
        if (background.isValid()) SetColor(w, QPalette::Window, background, true);
        break;
      case ControlKind::Edit:
      case ControlKind::MaskEdit:
      case ControlKind::Combo:
      case ControlKind::Grid:
        if (background.isValid()) SetColor(w, QPalette::Base, background, true);
        break;
      case ControlKind::Button:
        if (background.isValid()) SetColor(w, QPalette::Button, background, true);
        break;
      case ControlKind::PageControl: {
        // The page is a sheet in the button face colour unless the control says otherwise.
        const QColor sheet = background.isValid() ? background : base.color(QPalette::Button);
        SetColor(cv.page, QPalette::Window, sheet, true);
        const auto& pages = static_cast<const PageControl&>(c);
        cv.focus->setFont(ToQFont(pages.tabFont));
        const QColor tabText = ToQColor(pages.tabFont.color, base);
        if (tabText.isValid()) SetTextColor(cv.focus, tabText);
        break;
      }
      case ControlKind::Picture:
        break;
    }
  }

  if (c.hint != cv.hint || c.showHint != cv.showHint) {
    cv.hint = c.hint;
    cv.showHint = c.showHint;
    const QString tip = c.showHint ? ToQString(c.hint) : QString();
    w->setToolTip(tip);
    if (cv.tabs != nullptr) cv.focus->setToolTip(tip);
  }
  if (c.cursor != cv.cursor) {
    cv.cursor = c.cursor;
    QWidget* pointed = cv.tabs != nullptr ? cv.focus : w;
    if (c.cursor == Cursor::Hand) {
      pointed->setCursor(Qt::PointingHandCursor);
    } else {
      pointed->unsetCursor();
    }
  }

  switch (c.Kind()) {
    case ControlKind::Label: {
      const QString text = Lines(c.PlainCaption());
      if (cv.label->text() != text) cv.label->setText(text);
      break;
    }
    case ControlKind::Label3D: {
      cv.label3d->SetText(Lines(c.caption));
      break;
    }
    case ControlKind::Edit:
    case ControlKind::MaskEdit:
    case ControlKind::Combo:
      SyncEdit(cv);
      break;
    case ControlKind::Button: {
      cv.button->SetCaption(ToQString(c.caption));
      cv.button->SetGlyph(PicturePath(c.picture));
      if (cv.button->isFlat() != c.flat) cv.button->setFlat(c.flat);
      const QString plain = ToQString(c.PlainCaption());
      if (cv.button->accessibleName() != plain) cv.button->setAccessibleName(plain);
      break;
    }
    case ControlKind::Grid: {
      const auto& grid = static_cast<const Grid&>(c);
      if (!cv.titleStyled || !(cv.titleFont == grid.titleFont) ||
          !(cv.titleColor == grid.titleColor)) {
        cv.titleStyled = true;
        cv.titleFont = grid.titleFont;
        cv.titleColor = grid.titleColor;
        const QPalette& base = QApplication::palette();
        QColor background = ToQColor(grid.titleColor, base);
        if (!background.isValid()) background = base.color(QPalette::Button);
        QColor text = ToQColor(grid.titleFont.color, base);
        if (!text.isValid()) text = base.color(QPalette::ButtonText);
        const QString css =
            QStringLiteral(
                "QHeaderView::section { background-color: %1; color: %2; border: none;"
                " border-right: 1px solid %3; border-bottom: 1px solid %3; padding: 0px 2px; }")
                .arg(background.name(), text.name(), base.color(QPalette::Dark).name());
        cv.table->horizontalHeader()->setStyleSheet(css);
        cv.table->verticalHeader()->setStyleSheet(css);
        cv.table->horizontalHeader()->setFont(ToQFont(grid.titleFont));
      }
      SyncGrid(cv);
      break;
    }
    case ControlKind::Picture:
      cv.picture->SetPicture(PicturePath(c.picture), c.stretch);
      break;
    case ControlKind::Panel: {
      const auto bevel = static_cast<const Panel&>(c).bevel;
      const int shape = bevel == Bevel::None     ? QFrame::NoFrame
                        : bevel == Bevel::Raised ? (QFrame::Panel | QFrame::Raised)
                                                 : (QFrame::Panel | QFrame::Sunken);
      if (cv.panel->frameStyle() != shape) cv.panel->setFrameStyle(shape);
      cv.panel->SetCaption(ToQString(c.PlainCaption()));
      break;
    }
    case ControlKind::PageControl: {
      const QString caption = ToQString(static_cast<const PageControl&>(c).pageCaption);
      if (cv.tabs->tabText(0) != caption) cv.tabs->setTabText(0, caption);
      break;
    }
    case ControlKind::StatusBar: {
      const auto& bar = static_cast<const StatusBar&>(c);
      std::vector<StatusBarWidget::Part> parts;
      parts.reserve(bar.panels.size());
      for (const auto& p : bar.panels) parts.push_back({p.width, p.centered, ToQString(p.text)});
      cv.status->SetParts(std::move(parts));
      cv.status->SetSimpleText(ToQString(c.caption));
      break;
    }
  }

  // Geometry; labels that size themselves take the size their text needs.
  QRect geometry(c.left, c.top, c.width, c.height);
  const bool autoSize = (c.Kind() == ControlKind::Label || c.Kind() == ControlKind::Label3D) &&
                        static_cast<const Label&>(c).autoSize;
  if (autoSize) {
    geometry.setSize(cv.label3d != nullptr ? cv.label3d->TextSize() : cv.label->sizeHint());
  }
  if (w->geometry() != geometry) w->setGeometry(geometry);
  if (w->isHidden() == c.visible) w->setVisible(c.visible);
  if (w->testAttribute(Qt::WA_Disabled) == c.enabled) w->setEnabled(c.enabled);
}

void Renderer::SyncEdit(ControlView& cv) {
  auto& box = static_cast<EditBox&>(*cv.control);
  QLineEdit* edit = cv.edit;
  const EditMask mask = cv.combo != nullptr ? EditMask() : box.Mask();
  const std::string key = MaskKey(mask);
  if (key != cv.mask) {
    cv.mask = key;
    edit->setInputMask(QtInputMask(mask));
  }
  const bool readOnly = !box.CanModify();
  if (edit->isReadOnly() != readOnly) edit->setReadOnly(readOnly);
  if (cv.combo != nullptr) {
    const auto& combo = static_cast<const ComboBox&>(box);
    if (combo.items != cv.items) {
      cv.items = combo.items;
      const QString text = edit->text();
      cv.combo->clear();
      for (const auto& item : combo.items) cv.combo->addItem(ToQString(item));
      cv.combo->setCurrentIndex(-1);
      edit->setText(text);
    }
  }
  const QString want = ToQString(mask.Empty() ? box.Text() : mask.ShownText(box.Text()));
  const QString have = mask.Empty() ? edit->text() : edit->displayText();
  if (want != have) {
    const int cursor = edit->cursorPosition();
    edit->setText(want);
    edit->setCursorPosition(std::min(cursor, static_cast<int>(want.size())));
  }
  if (box.selectAllRequested) {
    box.selectAllRequested = false;
    edit->selectAll();
  }
}

void Renderer::SyncGrid(ControlView& cv) {
  GridModel* model = cv.grid;
  model->Refresh();
  const Table* table = model->GetTable();
  const int rows = model->rowCount();
  int want = -1;
  if (table != nullptr && table->Active() && rows > 0) {
    want = std::min(static_cast<int>(table->RecNo()), rows - 1);
  }
  model->SetIndicator(want);
  QItemSelectionModel* selection = cv.table->selectionModel();
  const QModelIndex current = selection->currentIndex();
  if (want < 0) {
    if (current.isValid()) selection->clear();
    return;
  }
  if (current.isValid() && current.row() == want) return;
  const QModelIndex index = model->index(want, current.isValid() ? current.column() : 0);
  selection->setCurrentIndex(index,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  cv.table->scrollTo(index);
}

// --- windows and focus -----------------------------------------------------------------------

void Renderer::Place(FormView& view) {
  Form& form = *view.form;
  QWidget* top = view.top.get();
  if (form.position == FormPosition::ScreenCenter) {
    if (!view.placed) {
      const QScreen* screen = QGuiApplication::primaryScreen();
      const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
      const int w = form.clientWidth + form.frameWidth;
      const int h = form.clientHeight + form.frameHeight;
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
  shown_.erase(std::remove(shown_.begin(), shown_.end(), &form), shown_.end());
  if (form.Visible()) shown_.push_back(&form);
  if (form.Visible()) {
    ++syncing_;
    SyncForm(view);
    --syncing_;
    const Qt::WindowModality modality = form.Modal() ? Qt::ApplicationModal : Qt::NonModal;
    if (top->windowModality() != modality) {
      if (top->isVisible()) top->hide();
      top->setWindowModality(modality);
    }
    if (!top->isVisible()) {
      Place(view);
      top->show();
      top->activateWindow();
    }
  } else if (top->isVisible()) {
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
  ++modalCount_;
}

void Renderer::PopModal(Form& form) {
  const auto it = std::find(modal_.rbegin(), modal_.rend(), &form);
  if (it != modal_.rend()) modal_.erase(std::next(it).base());
  if (FormView* view = Find(form); view && !view->top->isVisible()) {
    view->top->setWindowModality(Qt::NonModal);
  }
}

QWidget* Renderer::TopWindow() const {
  Form* form = !modal_.empty() ? modal_.back() : !shown_.empty() ? shown_.back() : nullptr;
  const FormView* view = form != nullptr ? Find(*form) : nullptr;
  return view != nullptr && view->top->isVisible() ? view->top.get() : nullptr;
}

Form* Renderer::ActiveForm() const {
  if (!modal_.empty()) return modal_.back();
  if (const QWidget* active = QApplication::activeWindow()) {
    const auto it = targets_.constFind(active);
    if (it != targets_.cend() && it->control == nullptr) return it->form->form;
  }
  return nullptr;
}

void Renderer::ImposeFocus() {
  ++syncing_;
  for (auto& owned : views_) {
    FormView& view = *owned;
    if (!view.form->Visible()) continue;
    QWidget* top = view.top.get();
    QWidget* target = top;
    ControlView* cv = nullptr;
    if (Control* active = view.form->ActiveControl()) {
      cv = Find(*active);
      if (cv != nullptr && cv->focus != nullptr && cv->focus->isVisibleTo(top) &&
          cv->focus->isEnabled()) {
        target = cv->focus;
      }
    }
    QWidget* holder = target;  // the widget that really holds the focus for the target
    while (holder->focusProxy() != nullptr) holder = holder->focusProxy();
    const bool placed = top->focusWidget() == holder;
    const bool live = !top->isActiveWindow() || QApplication::focusWidget() == holder;
    if (placed && live) continue;
    target->setFocus(cv != nullptr && cv == mouseFocus_ ? Qt::MouseFocusReason
                                                        : Qt::TabFocusReason);
  }
  --syncing_;
}

void Renderer::QueueImposeFocus() {
  if (imposeQueued_) return;
  imposeQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    imposeQueued_ = false;
    ImposeFocus();
  });
}

// --- what the user does ------------------------------------------------------------------------

bool Renderer::Forward(Form& form, const std::function<void()>& call) {
  Application& app = form.App();
  const bool ok = app.Run(call);
  SyncAll();
  if (app.Terminated()) QCoreApplication::quit();
  return ok;
}

bool Renderer::eventFilter(QObject* watched, QEvent* event) {
  const auto it = targets_.constFind(watched);
  if (it == targets_.cend()) return false;
  const Target target = *it;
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
      if ((target.roles & kHover) && syncing_ == 0) {
        ShowHintOf(*target.form, target.control != nullptr ? target.control->control : nullptr);
      }
      return false;
    case QEvent::Leave:
      if ((target.roles & kHover) && target.control != nullptr && syncing_ == 0) {
        ShowHintOf(*target.form, target.control->control->Parent());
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
      if (syncing_ == 0) QueueImposeFocus();
      return false;
    case QEvent::Close:
      if (target.control == nullptr) {
        event->ignore();
        Form& form = *target.form->form;
        Forward(form, [&form] { form.Close(); });
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool Renderer::OnKeyPress(const Target& target, QKeyEvent* event) {
  Form& form = *target.form->form;
  if (target.control == nullptr) {
    // Keys reach the window itself only when no control holds Qt's focus; a key a control did
    // not use and that travels up to the window is not typed twice.
    QWidget* top = target.form->top.get();
    if (top->focusWidget() != nullptr && top->focusWidget() != top) return false;
  }
  const int key = event->key();
  const auto mods = event->modifiers();
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
      const bool backwards = key == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
      Forward(form, [&] { form.UserTab(backwards); });
    }
    return true;
  }
  if (IsAltLetter(event)) {
    const char letter = AccessLetter(event);
    Forward(form, [&] { form.UserAccessKey(letter); });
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
  Forward(form, [&] { take = form.UserKeyPress(ch); });
  if (!take || ch == 13 || ch == 27) return true;
  // The character goes into the box, unless the focus has moved on meanwhile.
  if (target.control == nullptr || form.ActiveControl() != target.control->control) return true;
  return target.control->edit == nullptr;
}

bool Renderer::OnMousePress(const Target& target, QMouseEvent* event, bool doubleClick) {
  if (event->button() != Qt::LeftButton || target.control == nullptr) return false;
  ControlView& cv = *target.control;
  Control& control = *cv.control;
  Form& form = *target.form->form;
  pressed_ = nullptr;
  if (control.TakesFocus()) {
    const int modals = modalCount_;
    mouseFocus_ = &cv;
    Forward(form, [&] { form.UserMouseDown(control); });
    mouseFocus_ = nullptr;
    if (control.Kind() == ControlKind::Button) {
      // The model says whether the press still acts. A window shown during the press took its
      // release: an armed press then completes at once.
      if (!form.PressArmed(control)) return true;
      if (modalCount_ != modals) {
        Forward(form, [&] { form.UserMouseUp(control, true); });
        return true;
      }
    } else if (modalCount_ != modals || !form.Visible() || form.ActiveControl() != &control) {
      return true;
    }
  }
  pressed_ = &cv;
  if (doubleClick) {
    Forward(form, [&] { form.UserDoubleClick(control); });
    if (cv.grid != nullptr) return true;
  }
  return false;
}

bool Renderer::OnMouseRelease(const Target& target, QObject* watched, QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || target.control == nullptr ||
      pressed_ != target.control) {
    return false;
  }
  ControlView& cv = *pressed_;
  pressed_ = nullptr;
  Control& control = *cv.control;
  Form& form = *target.form->form;
  const auto* widget = static_cast<QWidget*>(watched);
  const bool over = widget->rect().contains(event->position().toPoint());
  switch (control.Kind()) {
    case ControlKind::Button:
      // The button comes up first; its own clicked signal runs nothing.
      static_cast<QObject*>(cv.button)->event(event);
      Forward(form, [&] { form.UserMouseUp(control, over); });
      return true;
    case ControlKind::Label:
    case ControlKind::Label3D:
    case ControlKind::Picture:
    case ControlKind::Panel:
      if (over) Forward(form, [&] { form.UserClick(control); });
      return false;
    default:
      return false;
  }
}

void Renderer::OnEdited(ControlView& cv) {
  if (syncing_ != 0) return;
  auto& box = static_cast<EditBox&>(*cv.control);
  QString shown = cv.mask.empty() ? cv.edit->text() : cv.edit->displayText();
  std::optional<std::string> text = FromQString(shown);
  if (!text) {
    QApplication::beep();  // pasted text the code page cannot hold: the model's text comes back
    SyncAll();
    return;
  }
  if (!cv.mask.empty()) {
    // Untyped positions of a masked box are blanks in the model's text.
    const EditMask mask = box.Mask();
    for (std::size_t i = 0; i < text->size(); ++i) {
      if (mask.IsDigitPosition(i) && (*text)[i] == mask.BlankChar()) (*text)[i] = ' ';
    }
  }
  Forward(box.GetForm(), [&] { box.UserEdited(std::move(*text)); });
}

void Renderer::OnPicked(ControlView& cv, int index) {
  if (syncing_ != 0 || index < 0) return;
  auto& combo = static_cast<ComboBox&>(*cv.control);
  Forward(combo.GetForm(), [&] { combo.UserPicked(static_cast<std::size_t>(index)); });
}

void Renderer::OnRowChosen(ControlView& cv, int row) {
  if (syncing_ != 0) return;
  auto& grid = static_cast<Grid&>(*cv.control);
  Forward(grid.GetForm(), [&] { grid.UserSelectRow(static_cast<std::size_t>(row)); });
}

void Renderer::ShowHintOf(FormView& view, const Control* control) {
  Application& app = view.form->App();
  if (app.hintBar == nullptr) return;
  const std::string hint = control != nullptr ? control->hint : std::string();
  Forward(*view.form, [&] { app.ShowHint(hint); });
}

}  // namespace pregao
