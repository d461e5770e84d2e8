// A user at the real windows, for the Qt tests: it answers whatever modal window comes up.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "qtui/qt_desktop.h"
#include "toolkit/form_model.h"

namespace pregao {

// Answers whatever modal window comes up, as a user would: a file dialog gets the next name of
// its queue (with none left it is cancelled), a message box is read and closed (a question with
// its "No"), a window of the program gets its script. A window of the program that comes up with
// no script left for it is noted and closed, so that a road gone wrong fails instead of waiting
// for ever.
class Robot : public QObject {
 public:
  explicit Robot(QtDesktop& desktop) : desktop_(desktop) {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
    timer_.start();
  }
  std::deque<QString> files;
  QStringList boxes;   // the texts of every message and error box, in order
  QStringList errors;  // the texts of the error boxes alone
  std::vector<std::pair<Form*, std::function<void(QWidget*)>>> windows;
  QStringList unexpected;  // the program's windows that came up with no script

 private:
  void Step() {
    QWidget* modal = QApplication::activeModalWidget();
    // A user reads a window before answering it (a file dialog loads its folder meanwhile). The
    // windows are watched through guarded pointers: the next dialog may be made where the last
    // one stood, and must still be read before it is answered.
    if (modal != seen_) {
      seen_ = modal;
      ticks_ = 0;
    }
    if (modal == nullptr || modal == scripted_ || ++ticks_ < 10) return;
    // A dialog answered is not answered again while its Enter waits behind this timer (on a busy
    // machine the next tick can come first, and would type the next name over this one); one that
    // stays open long after its Enter gets the next answer.
    if (modal == answered_ && ticks_ < 100) return;
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      if (files.empty()) {
        dialog->reject();
      } else {
        // As a user: the name typed into the name box, then Enter. Enter comes from a timer of
        // its own, so that this one goes on to answer a question that the dialog asks then.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(files.front());
        files.pop_front();
        answered_ = modal;
        ticks_ = 10;
        QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
      }
      return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      boxes << box->text();
      if (box->icon() == QMessageBox::Critical) errors << box->text();
      // A question is answered with its careful "No"; a notice is closed.
      if (QAbstractButton* no = box->button(QMessageBox::No)) {
        no->click();
      } else {
        box->accept();
      }
      return;
    }
    for (auto it = windows.begin(); it != windows.end(); ++it) {
      if (modal == desktop_.WidgetOf(*it->first)) {
        auto script = it->second;
        windows.erase(it);
        // The script runs from a timer of its own, so that this one goes on answering the boxes
        // that the script's keys bring up.
        scripted_ = modal;
        QTimer::singleShot(0, this, [this, script, window = QPointer<QWidget>(modal)] {
          script(window);
          scripted_ = nullptr;
          seen_ = nullptr;
        });
        return;
      }
    }
    unexpected << modal->objectName();
    modal->close();
  }
  QtDesktop& desktop_;
  QTimer timer_;
  QPointer<QWidget> seen_;
  QPointer<QWidget> answered_;  // the file dialog whose name is typed and whose Enter is on its way
  QPointer<QWidget> scripted_;  // the window whose script is running
  int ticks_ = 0;
};

}  // namespace pregao
