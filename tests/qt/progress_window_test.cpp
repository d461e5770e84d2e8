// The feedback of long work on the real windows, offscreen, on a clock that a quarter of a second
// passes on each time it is read: the wait cursor while a file is read, the progress window
// rendered and modal once the work has run for a second, with its texts, deaf to keys, clicks and
// its close box, and gone with the cursor at the end.
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "program_windows.h"
#include "regional/regional.h"
#include "robot.h"

namespace pregao {

class ProgressWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    p_ = std::make_unique<ProgramWindows>();
    p_->desktop.SetWorkClock([this] { return now_ += std::chrono::milliseconds(250); });
    desktop_ = &p_->desktop;
    m_ = &p_->menu;
    QVERIFY(p_->ShowMenu());
    Regional().thousandSeparator = '.';
  }
  void cleanup() {
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    p_.reset();
  }

  // The window while work runs: shown after a second, modal, with its texts; the main window
  // beneath takes no key or click, the progress window none either, and its close box is refused.
  void windowWhileWorkRuns() {
    desktop_->BeginWork({WorkInfo::Kind::Reading, "proposta.for"});
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    desktop_->Progress({524288, 4194304, 0.125});
    desktop_->Progress({1048576, 4194304, 0.25});
    desktop_->Progress({2097152, 4194304, 0.5});  // three quarters of a second in
    QVERIFY(desktop_->Work() != nullptr);
    TFormProgresso& window = desktop_->Work()->Window();
    QVERIFY(!window.Visible());
    desktop_->Progress({3145728, 4194304, 0.75});  // a second in
    QWidget* widget = desktop_->WidgetOf(window);
    QVERIFY(widget->isVisible());
    QCOMPARE(widget->windowModality(), Qt::ApplicationModal);
    QCOMPARE(Text(widget, "Acao"), QStringLiteral("Lendo o arquivo:"));
    QCOMPARE(Text(widget, "Arquivo"), QStringLiteral("proposta.for"));
    QCOMPARE(Text(widget, "Quantidade"), QStringLiteral("3.145.728 de 4.194.304 bytes (75%)"));
    QCOMPARE(widget->findChild<QWidget*>(QStringLiteral("Andamento"))->width(), 288);

    QWidget* importar = desktop_->WidgetOf(m_->ImportarBtn);
    QTest::mouseClick(importar, Qt::LeftButton);
    QTest::keyClick(desktop_->WidgetOf(*m_), Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(widget, Qt::Key_Escape);
    QTest::keyClick(widget, Qt::Key_Return);
    widget->close();
    QVERIFY(widget->isVisible());
    QVERIFY(m_->Visible());
    QCOMPARE(QApplication::activeModalWidget(), widget);
    QVERIFY(!m_->IBpregao.Active());  // no import ran

    desktop_->EndWork();
    QVERIFY(!widget->isVisible());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }

  // A big proposal file imported through the real dialogs shows the wait cursor and the window;
  // the small pregão file before it only the cursor. The notices are the import's own.
  void bigImportShowsTheWindow() {
    QTemporaryDir dir;
    Robot robot(*desktop_);
    robot.files = {
        WriteFile(dir, "pregao.for", "012/2008|01/03/2008|CIDADE|46.643.466/0001-06\r\n"),
        WriteFile(dir, "grande.for", BigProposals(20000))};
    std::set<std::pair<bool, bool>> seen;  // (wait cursor, window shown) whenever events run
    QTimer sampler;
    sampler.setInterval(0);
    connect(&sampler, &QTimer::timeout, this, [&] {
      const QCursor* cursor = QApplication::overrideCursor();
      WorkFeedback* work = desktop_->Work();
      seen.insert({cursor != nullptr && cursor->shape() == Qt::WaitCursor,
                   work != nullptr && desktop_->WidgetOf(work->Window()) != nullptr &&
                       desktop_->WidgetOf(work->Window())->isVisible()});
    });
    sampler.start();
    QTest::mouseClick(desktop_->WidgetOf(m_->ImportarBtn), Qt::LeftButton);
    QTRY_COMPARE(robot.boxes.size(), 3);
    sampler.stop();
    QCOMPARE(robot.boxes.last(), QStringLiteral("Arquivo de Proposta Importado com Sucesso!"));
    QVERIFY(robot.errors.isEmpty());
    QCOMPARE(m_->IBProposta.RowCount(), 20000u);
    QVERIFY(seen.count({true, false}) == 1);  // the cursor before the window
    QVERIFY(seen.count({true, true}) == 1);
    QVERIFY(seen.count({false, true}) == 0);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(!desktop_->WidgetOf(desktop_->Work()->Window())->isVisible());
  }

 private:
  static QString Text(QWidget* window, const char* name) {
    const auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text() : QStringLiteral("(none)");
  }
  static QString WriteFile(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }
  static std::string BigProposals(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i) {
      text +=
          "012/2008|" + std::to_string(i) + "|000123|CANETA ESFEROGRAFICA AZUL|BIC|10,00|CX\r\n";
    }
    return text;
  }

  std::chrono::steady_clock::time_point now_{};
  std::unique_ptr<ProgramWindows> p_;
  QtDesktop* desktop_ = nullptr;
  Tmenuprincipal* m_ = nullptr;
};

}  // namespace pregao

QTEST_MAIN(pregao::ProgressWindowTest)
#include "progress_window_test.moc"
