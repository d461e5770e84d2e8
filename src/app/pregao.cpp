// The start-up: the application with its title, the windows in their order, the event loop.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif
#include <cstdio>
#include <optional>
#include <string_view>

#include "app/recovery.h"
#include "app/window_set.h"
#include "journal/journal.h"
#include "platform/console.h"
#include "platform/system.h"
#include "platform/user_settings.h"
#include "qtui/next_user_input.h"
#include "qtui/picture_resources.h"
#include "qtui/qt_desktop.h"
#include "qtui/qt_text.h"
#include "qtui/translations.h"
#include "regional/regional.h"
#include "toolkit/application.h"

namespace {

// The name under which the desktop knows the program: its menu entry, icon and metainfo.
constexpr const char* kDesktopId = "io.github.pregao.Pregao";

// "--help" and "--version" are answered on the command line, before anything needs a display.
// Answers the exit code when one of them was asked for; the program reads no other argument.
std::optional<int> AnswerCommandLine(int argc, char** argv) {
  bool asked = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    asked = asked || arg == "--help" || arg == "--help-all" || arg == "-h" || arg == "-?" ||
            arg == "--version" || arg == "-v";
  }
  if (!asked) return std::nullopt;
  // A windowed program on Windows has no console of its own: the answers go to the one it was
  // started from.
  pregao::platform::AttachToConsole();

  QCoreApplication core(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("pregao"));
  QCoreApplication::setApplicationVersion(QStringLiteral(PREGAO_VERSION));
  pregao::InstallToolkitTranslations();
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Preg\u00e3o: importa os arquivos do preg\u00e3o publicados pela Prefeitura, cadastra o "
      "fornecedor, comp\u00f5e a proposta item a item e grava os tr\u00eas arquivos de retorno."));
  parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  if (!parser.parse(QCoreApplication::arguments())) {
    std::fprintf(stderr, "pregao: %s\n", qPrintable(parser.errorText()));
    return 2;
  }
  if (parser.isSet(version)) {
    std::printf("pregao %s\n", PREGAO_VERSION);
  } else {
    std::fputs(qPrintable(parser.helpText()), stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> answered = AnswerCommandLine(argc, argv)) return *answered;

  // On Windows the text is drawn through DirectWrite: with Qt's GDI font engine the text of an edit
  // box stays undrawn under Wine, while labels and buttons show theirs.
  if (pregao::platform::kWindows && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "windows:fontengine=directwrite");
  }
  QApplication qt(argc, argv);
  QGuiApplication::setApplicationVersion(QStringLiteral(PREGAO_VERSION));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
  QApplication::setWindowIcon(pregao::ProgramIcon());
  // Beyond those two, the process reads no argument of its own, and of the environment only where
  // the user's state folder (the recovery journal), data folder (the database) and the file of the
  // user's settings (the proposal's conditions, read when asked for) are; the regional settings
  // start as the user's. Qt's own texts speak Portuguese.
  pregao::InstallToolkitTranslations();
  pregao::LoadSystemRegionalSettings();

  pregao::QtDesktop desktop;
  pregao::Application app(desktop);
  desktop.SetApplication(app);
  app.SetPrinter(desktop);
  QGuiApplication::setApplicationName(pregao::ToQString(app.title));

  pregao::Windows windows;
  app.Run([&] { pregao::CreateWindows(app, windows); });
  if (!windows.menuprincipal) return 1;
  // What the run keeps against a power cut or a crash; it goes before the windows do.
  pregao::RecoveryJournal journal(pregao::platform::ProgramStateFolder(),
                                  pregao::JournalTables(windows));
#ifndef QT_NO_SESSIONMANAGER
  // A desktop session that closes ends the run without the user: its journal stays. The desktop
  // does not tell when it calls the closing off; the user's next key or click after it does.
  pregao::NextUserInput goesOn([&journal] { journal.SessionGoesOn(); });
  QObject::connect(&qt, &QGuiApplication::commitDataRequest, [&journal, &goesOn](QSessionManager&) {
    journal.KeepForNextStart();
    goesOn.Arm();
  });
#endif
  app.Run([&] { windows.menuprincipal->Show(); });
  app.Run([&] { pregao::StartRecovery(windows, journal); });
  // The company's data kept between runs; the run goes on without them when they cannot be used.
  app.Run([&] { pregao::OpenKeptData(app, windows, pregao::platform::UserDataFolder()); });
  const int code = app.Terminated() ? 0 : desktop.Exec();
  desktop.ReleaseForms();
  return code;
}
