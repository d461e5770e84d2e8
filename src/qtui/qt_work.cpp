// The feedback of long work on Qt: WorkFeedback's rules, the wait cursor as Qt's override cursor,
// and the progress window rendered like any window and shown modally while the handler goes on.

#include <QApplication>
#include <QCursor>
#include <QEventLoop>

#include "qtui/qt_desktop.h"
#include "qtui/renderer.h"

namespace pregao {

void QtDesktop::BeginWork(const WorkInfo& work) {
  if (work_ == nullptr) {
    if (app_ == nullptr) return;
    work_ = std::make_unique<WorkFeedback>(*app_, workClock_);
  }
  work_->Begin(work);
}

void QtDesktop::Progress(const WorkProgress& progress) {
  if (work_ != nullptr) work_->Progress(progress);
}

void QtDesktop::EndWork() {
  if (work_ != nullptr) work_->End();
}

void QtDesktop::SetWaitCursor(bool on) {
  if (on) {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // The cursor reaches the screen now, not when the handler is over; no key or click is taken
    // here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtDesktop::BeginModalDisplay(Form& form) {
  renderer_->PushModal(form);
  renderer_->UpdateVisibility(form);
  renderer_->SyncAll();
}

void QtDesktop::EndModalDisplay(Form& form) {
  renderer_->PopModal(form);
  renderer_->SyncAll();
}

}  // namespace pregao
