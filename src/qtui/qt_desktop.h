#pragma once

#include <memory>
#include <vector>

#include "toolkit/desktop.h"

class QEventLoop;
class QWidget;

namespace pregao {

class Application;
class Control;
class Renderer;

// The desktop on Qt: message and error boxes, Qt's own file dialogs, the beep, event
// processing, the screen, and the windows rendered as Qt widgets (see Renderer). Needs a
// QApplication; create it before the Application that uses it.
class QtDesktop : public Desktop {
 public:
  QtDesktop();
  ~QtDesktop() override;
  QtDesktop(const QtDesktop&) = delete;
  QtDesktop& operator=(const QtDesktop&) = delete;

  // The application whose title captions the boxes and whose end quits the event loop. Taken from
  // the first window shown when not set.
  void SetApplication(Application& app) { app_ = &app; }

  void ShowMessage(const std::string& caption, const std::string& text) override;
  void ShowError(const std::string& caption, const std::string& text) override;
  DialogResult RunOpenDialog(FileDialog& dialog) override;
  DialogResult RunSaveDialog(FileDialog& dialog) override;
  void Beep() override;
  void ProcessEvents() override;
  ScreenSize Screen() override;
  void FormVisibilityChanged(Form& form) override;
  void RunModal(Form& form) override;
  void Refresh() override;

  // Runs Qt's event loop until the application ends, then lets the windows go.
  int Exec();
  // Drops every widget (the grids stop listening to their tables). Call it before the windows
  // and their tables are destroyed when Exec did not.
  void ReleaseForms();

  // For tests and tools: the widgets of a window (built when first asked for) and of a control.
  QWidget* WidgetOf(Form& form);
  QWidget* WidgetOf(const Control& control) const;
  // The widget that holds Qt's focus for a control.
  QWidget* FocusWidgetOf(const Control& control) const;
  Renderer& GetRenderer() { return *renderer_; }

 private:
  DialogResult RunDialog(FileDialog& dialog, bool save);
  QWidget* DialogParent();
  // The plain message box or the error box, modal over the active window.
  void ShowBox(bool error, const std::string& caption, const std::string& text);

  std::unique_ptr<Renderer> renderer_;
  Application* app_ = nullptr;
  struct Loop {
    Form* form;
    QEventLoop* loop;
  };
  std::vector<Loop> loops_;
};

}  // namespace pregao
