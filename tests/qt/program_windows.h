// The program's windows as the start-up makes them, on the Qt desktop, for the Qt tests.
#pragma once

#include <QtTest>
#include <memory>

#include "app/window_set.h"
#include "qtui/qt_desktop.h"
#include "robot.h"
#include "toolkit/application.h"

namespace pregao {

// The desktop, the application and the five windows created in their order, and a user answering
// the modal windows once one is started. It owns the order of the end: the user goes, the forms'
// widgets are released (they stop listening to the tables) before the windows go, then the
// application, then the desktop. DesktopKind is the Qt desktop or one derived from it.
template <class DesktopKind>
class ProgramWindowsOn {
 public:
  ProgramWindowsOn() : menu(Create(*this)) {}
  ~ProgramWindowsOn() {
    robot_.reset();
    desktop.ReleaseForms();
  }
  ProgramWindowsOn(const ProgramWindowsOn&) = delete;
  ProgramWindowsOn& operator=(const ProgramWindowsOn&) = delete;

  // Shows the main window and answers whether it came up on the screen.
  bool ShowMenu() {
    menu.Show();
    const bool exposed = QTest::qWaitForWindowExposed(desktop.WidgetOf(menu));
    desktop.Refresh();  // as the event loop's start does
    return exposed;
  }
  // From now on a user answers whatever modal window comes up (robot.h).
  Robot& StartRobot() {
    robot_ = std::make_unique<Robot>(desktop);
    return *robot_;
  }

  DesktopKind desktop;
  Application app{desktop};
  Windows windows;
  Tmenuprincipal& menu;

 private:
  std::unique_ptr<Robot> robot_;

  static Tmenuprincipal& Create(ProgramWindowsOn& p) {
    p.desktop.SetApplication(p.app);
    p.app.SetPrinter(p.desktop);
    CreateWindows(p.app, p.windows);
    return *p.windows.menuprincipal;
  }
};

using ProgramWindows = ProgramWindowsOn<QtDesktop>;

}  // namespace pregao
