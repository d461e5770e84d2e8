// The desktop on Qt: message and error boxes, Qt's own file dialogs, the beep, event processing,
// the screen's size, and the nested event loop of a window shown modally.

#include "qtui/qt_desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyleFactory>

#include "exchange/file_names.h"
#include "platform/system.h"
#include "qtui/accessibility.h"
#include "qtui/qt_text.h"
#include "qtui/renderer.h"
#include "toolkit/application.h"
#include "toolkit/form_model.h"

namespace pregao {

QtDesktop::QtDesktop() : renderer_(std::make_unique<Renderer>()) {
  InstallFontSubstitutes();
  InstallAccessibility();
  // Windows' own look on Windows, Fusion elsewhere: the same on every Linux desktop.
  const QString style =
      platform::kWindows ? QStringLiteral("windowsvista") : QStringLiteral("Fusion");
  if (QStyle* chosen = QStyleFactory::create(style)) {
    QApplication::setStyle(chosen);
  }
  // The application ends when its main window closes, not when Qt sees no window left.
  QApplication::setQuitOnLastWindowClosed(false);
}

QtDesktop::~QtDesktop() = default;

QWidget* QtDesktop::WidgetOf(Form& form) {
  return renderer_->WidgetOf(form);
}
QWidget* QtDesktop::WidgetOf(const Control& control) const {
  return renderer_->WidgetOf(control);
}
QWidget* QtDesktop::FocusWidgetOf(const Control& control) const {
  return renderer_->FocusWidgetOf(control);
}

void QtDesktop::ReleaseForms() {
  renderer_->ReleaseAll();
}

int QtDesktop::Exec() {
  int result = 0;
  renderer_->SyncAll();
  if (app_ == nullptr || !app_->Terminated()) result = QApplication::exec();
  ReleaseForms();
  return result;
}

QWidget* QtDesktop::DialogParent() {
  QWidget* active = QApplication::activeWindow();
  if (active != nullptr && active->isVisible()) return active;
  // Between two boxes no window may be active yet: the program's top window owns the next one.
  return renderer_->TopWindow();
}

void QtDesktop::ShowBox(bool error, const std::string& caption, const std::string& text) {
  renderer_->SyncAll();
  QWidget* parent = DialogParent();
  QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon, ToQString(caption),
                  ToQString(text), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
  // The window beneath takes the keys again, with or without a window manager to hand them back.
  if (parent != nullptr && parent->isVisible()) parent->activateWindow();
  renderer_->SyncAll();
}

void QtDesktop::ShowMessage(const std::string& caption, const std::string& text) {
  ShowBox(false, caption, text);
}

void QtDesktop::ShowError(const std::string& caption, const std::string& text) {
  ShowBox(true, caption, text);
}

DialogResult QtDesktop::RunOpenDialog(FileDialog& dialog) {
  return RunDialog(dialog, false);
}
DialogResult QtDesktop::RunSaveDialog(FileDialog& dialog) {
  return RunDialog(dialog, true);
}

DialogResult QtDesktop::RunDialog(FileDialog& dialog, bool save) {
  renderer_->SyncAll();
  QFileDialog box(DialogParent());
  box.setOption(QFileDialog::DontUseNativeDialog);
  box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A name that exists is replaced without a question.
  if (save) box.setOption(QFileDialog::DontConfirmOverwrite);
  box.setFileMode(QFileDialog::AnyFile);  // the name need not name an existing file
  if (!dialog.title.empty()) box.setWindowTitle(ToQString(dialog.title));
  if (!dialog.filterName.empty() || !dialog.filterMask.empty()) {
    box.setNameFilter(ToQString(dialog.filterName + " (" + dialog.filterMask + ")"));
  }
  // The extension added to a name typed without one.
  const std::string_view ext = DialogExtension(dialog.defaultExt);
  if (!ext.empty()) box.setDefaultSuffix(ToQString(ext));
  if (!dialog.fileName.empty()) box.selectFile(ToQString(dialog.fileName));
  const bool accepted = box.exec() == QDialog::Accepted && !box.selectedFiles().isEmpty();
  renderer_->SyncAll();
  if (!accepted) return DialogResult::Cancelled;
  const QString path = box.selectedFiles().constFirst();
  if (const std::optional<std::string> name = FromQString(path)) {
    dialog.fileName = *name;
    return DialogResult::Chosen;
  }
  // The program keeps names as Windows-1252 bytes: a name it cannot spell is not taken, and the
  // caller says so.
  dialog.unspellableName = FromQStringAsBestItCan(path);
  return DialogResult::Unspellable;
}

void QtDesktop::Beep() {
  QApplication::beep();
}

void QtDesktop::ProcessEvents() {
  QCoreApplication::processEvents();
}

ScreenSize QtDesktop::Screen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  const QSize size = screen->size();
  return ScreenSize{size.width(), size.height()};
}

void QtDesktop::FormVisibilityChanged(Form& form) {
  if (app_ == nullptr) app_ = &form.App();
  renderer_->UpdateVisibility(form);
  if (!form.Visible()) {
    for (const Loop& l : loops_) {
      if (l.form == &form) l.loop->quit();
    }
    if (&form == form.App().MainForm()) {
      form.App().Terminate();
      QCoreApplication::quit();
      return;
    }
  }
  renderer_->SyncAll();
  // What the model does right after showing a window (its first focus) is shown too.
  renderer_->QueueSync();
}

void QtDesktop::RunModal(Form& form) {
  if (app_ == nullptr) app_ = &form.App();
  renderer_->SyncAll();
  if (!form.Visible() || form.App().Terminated()) return;
  const QPointer<QWidget> previous = QApplication::activeWindow();
  renderer_->PushModal(form);
  renderer_->UpdateVisibility(form);
  renderer_->SyncAll();
  QEventLoop loop;
  loops_.push_back(Loop{&form, &loop});
  if (form.Visible()) loop.exec(QEventLoop::DialogExec);
  loops_.pop_back();
  renderer_->PopModal(form);
  if (previous && previous->isVisible()) previous->activateWindow();
  renderer_->SyncAll();
}

void QtDesktop::Refresh() {
  renderer_->SyncAll();
}

bool QtDesktop::ReadClipboard(std::string& text) {
  const QString held = QGuiApplication::clipboard()->text();
  if (auto spelt = FromQString(held)) {
    text = std::move(*spelt);
    return true;
  }
  text = FromQStringAsBestItCan(held);
  return false;
}

}  // namespace pregao
