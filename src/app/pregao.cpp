// The start-up: the application with its title, the five windows in their order, the event loop.
#include <QApplication>
#include <QGuiApplication>

#include "app/windows.h"
#include "qtui/qt_desktop.h"
#include "qtui/qt_text.h"
#include "qtui/translations.h"
#include "regional/regional.h"
#include "toolkit/application.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  // The process reads no argument, no environment variable and no stored setting of its own;
  // the regional settings start as the user's. Qt's own texts speak Portuguese.
  pregao::InstallToolkitTranslations();
  pregao::LoadSystemRegionalSettings();
  pregao::InstallFontSubstitutes();

  pregao::QtDesktop desktop;
  pregao::Application app(desktop);
  desktop.SetApplication(app);
  QGuiApplication::setApplicationName(pregao::ToQString(app.title));

  pregao::Windows windows;
  app.Run([&] { pregao::CreateWindows(app, windows); });
  if (!windows.menuprincipal) return 1;
  app.Run([&] { windows.menuprincipal->Show(); });
  const int code = app.Terminated() ? 0 : desktop.Exec();
  desktop.ReleaseForms();
  return code;
}
