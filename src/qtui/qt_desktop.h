#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "document/printer.h"
#include "toolkit/desktop.h"
#include "toolkit/work_feedback.h"

class QEventLoop;
class QString;
class QWidget;

namespace pregao {

class Application;
class Control;
class DocumentFonts;
class Renderer;

// The desktop on Qt: message and error boxes, Qt's own file dialogs, the beep, event
// processing, the screen, and the windows rendered as Qt widgets (see Renderer). Needs a
// QApplication; create it before the Application that uses it.
class QtDesktop : public Desktop, public DocumentPrinter {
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
  bool ReadClipboard(std::string& text) override;
  void FormVisibilityChanged(Form& form) override;
  void RunModal(Form& form) override;
  void Refresh() override;

  // The feedback of long work (qt_work.cpp): the rules are WorkFeedback's; the wait cursor is
  // Qt's override cursor, the progress window a rendered window shown modally.
  void BeginWork(const WorkInfo& work) override;
  void Progress(const WorkProgress& progress) override;
  void EndWork() override;
  void SetWaitCursor(bool on) override;
  void BeginModalDisplay(Form& form) override;
  void EndModalDisplay(Form& form) override;
  // The documents printed (DocumentPrinter): drawn with QPdfWriter in the typefaces compiled in;
  // and the user's settings (qt_document.cpp). The settings live in platform::UserSettingsFile(),
  // written whole to a new file that then takes the old one's place.
  const TextMeasure& DocumentMeasure() override;
  std::string PdfOf(const Document& document) override;
  // How PdfOf draws a line of text: as glyph runs, each character's glyph placed by the measure
  // the layout used (what PdfOf does: no shaping, several times faster), or as strings that Qt
  // shapes itself (the plain way, kept to check the other against).
  enum class TextDrawing { GlyphRuns, Strings };
  std::string PdfDrawn(const Document& document, TextDrawing drawing);
  std::optional<std::string> ReadSetting(const std::string& key) override;
  void WriteSetting(const std::string& key, const std::string& value) override;

  // The feedback's clock (tests give their own); the steady clock unless set.
  void SetWorkClock(WorkFeedback::Clock clock) { workClock_ = std::move(clock); }
  // The feedback, made at the first work once the application is known; nullptr before.
  WorkFeedback* Work() const { return work_.get(); }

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
  // The fonts documents are drawn in and measured by, made when first asked for.
  DocumentFonts& Fonts();

 private:
  DialogResult RunDialog(FileDialog& dialog, bool save);
  QWidget* DialogParent();
  // The plain message box or the error box, modal over the active window.
  void ShowBox(bool error, const std::string& caption, const std::string& text);

  std::shared_ptr<DocumentFonts> documentFonts_;  // made at the first document

  // Made before the renderer and so let go of after it: the renderer's views point at its window.
  WorkFeedback::Clock workClock_;
  std::unique_ptr<WorkFeedback> work_;
  std::unique_ptr<Renderer> renderer_;
  Application* app_ = nullptr;
  struct Loop {
    Form* form;
    QEventLoop* loop;
  };
  std::vector<Loop> loops_;
};

}  // namespace pregao
