// The program's windows as the start-up leaves them, on the Qt desktop, for the Qt tests.
#pragma once

#include <QtTest>

#include "app/windows.h"
#include "qtui/qt_desktop.h"
#include "toolkit/application.h"

namespace pregao {

// The desktop, the application and the five windows created in their order, the main window
// shown and exposed. Call Release before it goes (the widgets stop listening to the tables).
struct ProgramWindows {
  QtDesktop desktop;
  Application app{desktop};
  Windows windows;
  Tmenuprincipal& menu;

  ProgramWindows() : menu(Create(*this)) {}
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  // Whether the main window came up on the screen.
  bool Exposed() {
    const bool exposed = QTest::qWaitForWindowExposed(desktop.WidgetOf(menu));
    desktop.Refresh();
    return exposed;
  }

 private:
  static Tmenuprincipal& Create(ProgramWindows& p) {
    p.desktop.SetApplication(p.app);
    CreateWindows(p.app, p.windows);
    p.windows.menuprincipal->Show();
    return *p.windows.menuprincipal;
  }
};

}  // namespace pregao
