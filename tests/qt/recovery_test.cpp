// The recovery journal on the real windows, each run a process of its own started as the program
// starts (offscreen, with its own home and XDG folders): a run driven from the keyboard along a
// seeded road through the import, the supplier and the proposal windows is killed at a seeded
// point; the next run is answered "&Sim" or "&Não" in the real question window and finds the
// tables as the killed run had kept them, its export writing the same files, or empty with the
// journal set aside. And the real program holds a left journal while it asks, losing nothing
// when it is killed then.
//
// This executable is also the program those runs are: "--program session SEED FOLDER" and
// "--program recover S|N FOLDER". PREGAO_QT_CRASH_SESSIONS sets how many runs are killed.
#include "app/recovery.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#if defined(__linux__)
#include <sys/stat.h>
#endif

#include "app/window_set.h"
#include "exchange/line_reader.h"
#include "exchange/published_files.h"
#include "platform/system.h"
#include "platform/user_settings.h"
#include "program_windows.h"
#include "qtui/next_user_input.h"
#include "qtui/qt_desktop.h"
#include "regional/regional.h"
#include "robot.h"
#include "support/exchange_helpers.h"
#include "support/table_image.h"
#include "tables/definitions.h"
#include "tables/session.h"
#include "toolkit/application.h"

namespace pregao {

namespace {

QString Fixture(const char* name) {
  return QStringLiteral(PREGAO_FIXTURES "/") + QString::fromLatin1(name);
}

void WriteBytes(const QString& path, const std::string& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "(" + path.toUtf8() + " cannot be read)";
  return f.readAll();
}

// --- the program, as app/pregao.cpp starts it -----------------------------------------------

// One run of the program on the real windows, started as the program starts: the windows, the
// journal in the user's state folder, the main window shown, the start-up's recovery.
class ProgramRun {
 public:
  // beforeStart runs once the windows exist, before the main window is shown.
  explicit ProgramRun(const std::function<void(ProgramRun&)>& beforeStart) {
    LoadSystemRegionalSettings();
    program_ = std::make_unique<ProgramWindows>();
    journal_ = std::make_unique<RecoveryJournal>(platform::ProgramStateFolder(),
                                                 JournalTables(program_->windows));
    robot_ = &program_->StartRobot();
    beforeStart(*this);
    program_->app.Run([&] { program_->windows.menuprincipal->Show(); });
    program_->app.Run([&] { StartRecovery(program_->windows, *journal_); });
  }

  Application& App() { return program_->app; }
  QtDesktop& Desktop() { return program_->desktop; }
  Windows& GetWindows() { return program_->windows; }
  Tmenuprincipal& Menu() { return *program_->windows.menuprincipal; }
  Robot& GetRobot() { return *robot_; }
  std::string Image() {
    std::string image;
    for (const Table* t : JournalTables(program_->windows)) image += TableImage(*t);
    return image;
  }
  // The export through its handler and the real save dialogs.
  void Export(const QString& folder, const QString& tag) {
    for (const char* n : {"1", "2", "3"}) {
      robot_->files.push_back(folder + "/" + tag + QString::fromLatin1(n) + ".for");
    }
    program_->app.Run([&] { Menu().CopiarArquivosBtnClick(); });
  }
  // The topmost window of the program and the widget that holds its focus, where a user's keys go.
  QWidget* KeyTarget() {
    QWidget* modal = QApplication::activeModalWidget();
    Form* top = &Menu();
    for (Form* form : program_->app.Forms()) {
      if (form->Visible() && program_->desktop.WidgetOf(*form) == modal) top = form;
    }
    Control* focus = top->ActiveControl();
    return focus != nullptr ? program_->desktop.FocusWidgetOf(*focus)
                            : program_->desktop.WidgetOf(*top);
  }

 private:
  std::unique_ptr<ProgramWindows> program_;   // made once the regional settings are loaded
  std::unique_ptr<RecoveryJournal> journal_;  // goes before the windows
  Robot* robot_ = nullptr;
};

// The keys of a seeded road, one at a time: the import, then the pregão chosen by its number, a
// registration filled in or cancelled, items priced and confirmed, cancelled or left as typed.
class Road : public QObject {
 public:
  Road(ProgramRun& run, unsigned seed) : run_(run), random_(seed) {
    Tmenuprincipal& m = run.Menu();
    actions_.push_back([this, &m] {
      run_.GetRobot().files = {Fixture("road_pregao.for"), Fixture("road_proposta.for")};
      QTest::mouseClick(run_.Desktop().WidgetOf(m.ImportarBtn), Qt::LeftButton);
    });
    for (int episode = 1 + Pick(3); episode > 0; --episode) {
      actions_.push_back([this, &m] {
        QTest::mouseClick(run_.Desktop().WidgetOf(m.BuscarPregaoBtn), Qt::LeftButton);
      });
      Text(Pick(2) == 0 ? "045/2026" : "012/2008");
      Key(Qt::Key_Return);  // leaving the number box shows the supplier window
      if (Pick(10) < 7) {
        const bool legal = Pick(2) == 0;
        Text(Pick(2) == 0 ? "padaria s\xC3\xA3o jo\xC3\xA3o" : "mercado central");
        Key(Qt::Key_Return);
        Text(legal ? "J" : "F");
        Key(Qt::Key_Return);
        Text(legal ? "11222333000181" : "52998224725");
        Key(Qt::Key_Return);
        Text("jos\xC3\xA9 da silva");
        Key(Qt::Key_Return);
        Key(Qt::Key_Return);
        Text("12345678909");
        Key(Qt::Key_Return);
        Text("mg-12.345.678");
        Key(Qt::Key_Return);
        Key(Qt::Key_Down);
        Key(Qt::Key_O, Qt::AltModifier);
      }
      Key(Qt::Key_C, Qt::AltModifier);  // "&Cancelar" what is left open
      Key(Qt::Key_F, Qt::AltModifier);  // "&Fechar": on to the proposal window
      for (int item = Pick(5); item > 0; --item) {
        const int move = Pick(3);
        if (move > 0) Key(move == 1 ? Qt::Key_R : Qt::Key_L, Qt::AltModifier);
        for (int i = 0; i < 4; ++i) Key(Qt::Key_Tab, Qt::ShiftModifier);  // to the status
        Text(Pick(3) == 0 ? "n\xC3\xA3o cotou" : "cotou");
        Key(Qt::Key_Return);
        Key(Qt::Key_Return);
        Text(std::to_string(Pick(100)) + "," + std::to_string(Pick(100)));
        Key(Qt::Key_Return);
        Text(std::to_string(Pick(5000)));
        const int end = Pick(10);
        if (end < 7) Key(Qt::Key_O, Qt::AltModifier);
        if (end == 7) Key(Qt::Key_C, Qt::AltModifier);
      }
      Key(Qt::Key_O, Qt::AltModifier);
      Key(Qt::Key_C, Qt::AltModifier);
      Key(Qt::Key_F, Qt::AltModifier);
    }
  }

  std::size_t Length() const { return actions_.size(); }

  // Presses the keys one at a time until `at`, then runs `then`. Each goes from a timer of its own
  // (a key that shows a window modally returns only when it closes); none while a message box or
  // a file dialog waits for the robot.
  void Drive(std::size_t at, std::function<void()> then) {
    at_ = at;
    then_ = std::move(then);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start(2);
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    actions_.push_back(
        [this, key, modifiers] { QTest::keyClick(run_.KeyTarget(), key, modifiers); });
  }
  // UTF-8 text, a key per character as a keyboard gives it.
  void Text(const std::string& utf8) {
    for (const QChar ch : QString::fromStdString(utf8)) {
      actions_.push_back([this, ch] {
        QWidget* target = run_.KeyTarget();
        if (ch.unicode() < 0x80) {
          QTest::keyClick(target, ch.toLatin1());
        } else {
          QTest::sendKeyEvent(QTest::Click, target, Qt::Key(ch.toUpper().unicode()), QString(ch),
                              Qt::NoModifier);
        }
      });
    }
  }
  void Tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (qobject_cast<QMessageBox*>(modal) != nullptr ||
        qobject_cast<QFileDialog*>(modal) != nullptr) {
      return;
    }
    if (++ticks_ < 2) return;  // the window just shown settles first
    ticks_ = 0;
    if (next_ == at_) {
      timer_.stop();
      QTimer::singleShot(0, this, then_);
      return;
    }
    QTimer::singleShot(0, this, actions_[next_++]);
  }

  ProgramRun& run_;
  std::mt19937 random_;
  std::vector<std::function<void()>> actions_;
  QTimer timer_;
  std::size_t at_ = 0;
  std::size_t next_ = 0;
  int ticks_ = 0;
  std::function<void()> then_;
};

// "session SEED FOLDER": the seeded road, killed by the test at a seeded key. Before it is, the run
// writes down what its tables kept, the path box as its last import left it, and the files its
// export writes, then says READY.
int RunSession(unsigned seed, const QString& folder) {
  bool imported = false;
  std::string path;
  ProgramRun run([](ProgramRun&) {});
  Tmenuprincipal& m = run.Menu();
  m.OnImported = [&, keep = m.OnImported] {
    keep();
    imported = true;
    path = m.ArquivoEdit.Text();
  };
  Road road(run, seed);
  const std::size_t at = std::mt19937(seed ^ 0x6b696c6cu)() % (road.Length() + 1);
  road.Drive(at, [&] {
    for (Table* t : JournalTables(run.GetWindows())) t->Cancel();  // what is typed is not kept
    WriteBytes(folder + "/kept", imported ? run.Image() : "");
    WriteBytes(folder + "/path", path);
    if (imported) run.Export(folder, QStringLiteral("kept"));
    std::printf("READY\n");
    std::fflush(stdout);
  });
  return run.Desktop().Exec();
}

// "recover S|N FOLDER": the question answered from the keyboard (Enter on "&Sim", which has the
// focus; Alt+N for "&Não"); then what the tables hold, the path box, each table's current row
// and, recovered, the export's files, written down; then the run ends normally.
int Recover(char answer, const QString& folder) {
  bool asked = false;
  ProgramRun run([&](ProgramRun& r) {
    r.GetRobot().windows.push_back({r.GetWindows().FormPergunta.get(), [&, answer](QWidget*) {
                                      asked = true;
                                      if (answer == 'S') {
                                        QTest::keyClick(r.KeyTarget(), Qt::Key_Return);
                                      } else {
                                        QTest::keyClick(r.KeyTarget(), Qt::Key_N, Qt::AltModifier);
                                      }
                                    }});
  });
  Tmenuprincipal& m = run.Menu();
  WriteBytes(folder + "/asked", asked ? "yes" : "no");
  WriteBytes(folder + "/recovered", run.Image());
  WriteBytes(folder + "/shown", m.ArquivoEdit.Text());
  std::string rows;
  for (const Table* t : JournalTables(run.GetWindows())) rows += std::to_string(t->RecNo()) + " ";
  WriteBytes(folder + "/rows", rows);
  if (asked && answer == 'S') run.Export(folder, QStringLiteral("again"));
  run.App().Run([&] { m.Close(); });  // "&Sair", as the user ends it
  return 0;
}

// The folders a run started by the test has for its own: home, XDG folders, the state folder.
QProcessEnvironment Environment(const QString& root) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const auto folder = [&](const char* name) {
    const QString path = root + "/" + QString::fromLatin1(name);
    QDir().mkpath(path);
    return path;
  };
  env.insert(QStringLiteral("HOME"), folder("home"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder("home/.config"));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), folder("home/.cache"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), folder("home/.local/share"));
  env.insert(QStringLiteral("XDG_STATE_HOME"), folder("estado"));
  env.insert(QStringLiteral("LOCALAPPDATA"), folder("estado"));
  env.insert(QStringLiteral("USERPROFILE"), root);  // on Windows the state folder lies under it
  const QString runtime = folder("runtime");
  QFile::setPermissions(runtime,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return env;
}

// The journals and journals set aside in a run's state folder.
QStringList StateFiles(const QString& root) {
  QDir state(root + "/estado/" + (platform::kWindows ? "Pregao" : "pregao"));
  return state.entryList(QDir::Files, QDir::Name);
}

}  // namespace

class RecoveryTest : public QObject {
  Q_OBJECT

 private slots:
  void killedRunsComeBackAsTheyKeptThem() {
    const int sessions = qEnvironmentVariableIsSet("PREGAO_QT_CRASH_SESSIONS")
                             ? qEnvironmentVariableIntValue("PREGAO_QT_CRASH_SESSIONS")
                             : 4;
    int recovered = 0;
    for (int i = 0; i < sessions; ++i) {
      const unsigned seed = 500u + static_cast<unsigned>(i);
      const char answer = seed % 3 == 2 ? 'N' : 'S';
      const QByteArray where = "seed " + QByteArray::number(seed);
      QTemporaryDir root;
      QVERIFY(root.isValid());
      const QString work = root.filePath(QStringLiteral("trabalho"));
      QDir().mkpath(work);

      // A save dialog cancelled by the road writes its file into the run's current folder.
      QProcess session;
      session.setWorkingDirectory(work);
      session.setProcessEnvironment(Environment(root.path()));
      session.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      session.start(
          QCoreApplication::applicationFilePath(),
          {QStringLiteral("--program"), QStringLiteral("session"), QString::number(seed), work});
      QVERIFY2(session.waitForStarted(), where + ": " + session.errorString().toUtf8());
      QByteArray said;
      QDeadlineTimer deadline(180000);  // a road that hangs fails rather than waits for ever
      while (!said.contains("READY") && session.state() == QProcess::Running &&
             !deadline.hasExpired()) {
        session.waitForReadyRead(1000);
        said += session.readAllStandardOutput();
      }
      QVERIFY2(said.contains("READY"), where);
      session.kill();  // SIGKILL
      QVERIFY2(session.waitForFinished(60000), where);
      QVERIFY2(session.exitStatus() == QProcess::CrashExit, where);

      QProcess again;
      again.setWorkingDirectory(work);
      again.setProcessEnvironment(Environment(root.path()));
      again.setProcessChannelMode(QProcess::ForwardedChannels);
      again.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--program"), QStringLiteral("recover"),
                   QString(QLatin1Char(answer)), work});
      QVERIFY2(again.waitForFinished(120000), where);
      QVERIFY2(again.exitStatus() == QProcess::NormalExit && again.exitCode() == 0, where);

      const QByteArray kept = Bytes(work + "/kept");
      QCOMPARE(Bytes(work + "/asked"), kept.isEmpty() ? QByteArray("no") : QByteArray("yes"));
      if (kept.isEmpty() || answer == 'N') {
        const QByteArray closed = Bytes(work + "/recovered");
        QVERIFY2(!closed.contains(" open"), where);
        QCOMPARE(StateFiles(root.path()).size(), kept.isEmpty() ? 0 : 1);
        if (!kept.isEmpty()) QVERIFY(StateFiles(root.path()).front().endsWith(".set-aside"));
        continue;
      }
      ++recovered;
      QCOMPARE(Bytes(work + "/recovered"), kept);
      QCOMPARE(Bytes(work + "/shown"), Bytes(work + "/path"));
      QCOMPARE(Bytes(work + "/rows"), QByteArray("0 0 0 "));
      for (const char* n : {"1", "2", "3"}) {
        QCOMPARE(Bytes(work + "/again" + n + ".for"), Bytes(work + "/kept" + n + ".for"));
      }
      QCOMPARE(StateFiles(root.path()), QStringList{});  // the recovered run ended normally
    }
    if (sessions >= 3) QVERIFY(recovered > 0);  // among them, runs answered "&Sim"
  }

  // After a desktop session asked the program to keep its data, the user's next key or click in
  // one of its windows says the closing was called off: a normal end removes the journal again.
  // With no key or click between, the journal stays.
  void aClosingCalledOffLetsANormalEndRemoveTheJournal() {
    QTemporaryDir root;
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const bool calledOff : {false, true}) {
      const std::string folder =
          (root.path() + (calledOff ? "/estado-1" : "/estado-0")).toStdString();
      Session tables;
      RecoveryJournal journal(folder, tables.Tables());
      for (Table* t : tables.Tables()) t->CreateEmpty();
      journal.ImportFinished("ROAD_PREGAO.FOR");
      NextUserInput goesOn([&journal] { journal.SessionGoesOn(); });
      journal.KeepForNextStart();
      goesOn.Arm();
      if (calledOff) QTest::mouseClick(&window, Qt::LeftButton);
      const QString name = QString::fromStdString(journal.FileName());
      journal.End();
      QCOMPARE(QFile::exists(name), !calledOff);
    }
  }

  // The real program finds a journal left in its state folder and holds it while it asks; killed
  // then, it leaves the journal as it was, for the next start.
  void theRealProgramHoldsALeftJournalWhileItAsks() {
#if !defined(__linux__)
    QSKIP("the locks held are read from /proc/locks");
#else
    QTemporaryDir root;
    const QProcessEnvironment env = Environment(root.path());
    const std::string folder = (root.path() + "/estado/pregao").toStdString();
    std::string name;
    {
      Session tables;
      RecoveryJournal left(folder, tables.Tables());
      for (Table* t : tables.Tables()) t->CreateEmpty();
      ExchangeReader pregoes(Fixture("road_pregao.for").toStdString());
      ReadPregaoFile(pregoes, tables.IBpregao);
      left.ImportFinished("ROAD_PREGAO.FOR");
      name = left.FileName();
    }
    const QByteArray before = Bytes(QString::fromStdString(name));
    struct stat st {};
    QCOMPARE(::stat(name.c_str(), &st), 0);

    QProcess program;
    program.setWorkingDirectory(root.path());
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(PREGAO_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    // A lock on the journal's inode, held by the program.
    const QByteArray inode = ":" + QByteArray::number(static_cast<qulonglong>(st.st_ino)) + " ";
    const auto held = [&] {
      QFile locks(QStringLiteral("/proc/locks"));
      if (!locks.open(QIODevice::ReadOnly)) return false;
      const QByteArray pid = " " + QByteArray::number(program.processId()) + " ";
      for (const QByteArray& line : locks.readAll().split('\n')) {
        if (line.contains("FLOCK") && line.contains(pid) && line.contains(inode)) return true;
      }
      return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(held() || program.state() != QProcess::Running, 60000);
    QVERIFY(program.state() == QProcess::Running);
    program.kill();
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);

    QCOMPARE(Bytes(QString::fromStdString(name)), before);
    Session tables;
    RecoveryJournal next(folder, tables.Tables());
    QCOMPARE(next.FindLeft(), std::optional<JournalCondition>(JournalCondition::Kept));
    QCOMPARE(next.LeftName(), name);
#endif
  }
};

}  // namespace pregao

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--program") {
    QApplication qt(argc, argv);
    const std::string role = argv[2];
    const QString folder = QString::fromLocal8Bit(argv[4]);
    if (role == "session") {
      return pregao::RunSession(static_cast<unsigned>(std::stoul(argv[3])), folder);
    }
    return pregao::Recover(argv[3][0], folder);
  }
  QApplication qt(argc, argv);
  pregao::RecoveryTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "recovery_test.moc"
