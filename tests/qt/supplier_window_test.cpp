// The supplier's registration on the real widgets: the same traces as the headless tests, driven
// with real mouse clicks and keys (Tab, Enter, Esc, Backspace, Alt + letter, typing into the masked
// boxes), give the same messages, beeps, focus, state, buttons and records.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "app/window_set.h"
#include "exchange/line_format.h"
#include "program_windows.h"
#include "qtui/qt_desktop.h"
#include "qtui/qt_text.h"
#include "supplier/supplier_traces.h"
#include "support/exchange_helpers.h"
#include "support/find_control.h"
#include "toolkit/application.h"

namespace pregao {

namespace {

using supplier_traces::Trace;

using ListeningDesktop = supplier_traces::ListeningDesktop<QtDesktop>;

// A user who reads each message and closes it with Enter.
class Reader : public QObject {
 public:
  // The ticks also arrive inside the event loop of an open modal window, so a click or key that
  // brings one up gets control back once a later tick has closed it.
  Reader() {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // A message box is closed through accept(), without a key, so it needs neither activation
        // nor focus.
        box->accept();
      } else if (modal->isActiveWindow() && modal->focusWidget() != nullptr) {
        // Until the window is active and has a focus widget the tick does nothing, and the next
        // one, 10 ms later, tries again.
        QTest::keyClick(modal->focusWidget(), Qt::Key_Return);  // the message window's OK
      }
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

// Turns the steps of a trace into real mouse and key events. Its checks return only from the
// method they stand in, so the caller has to ask whether the test has failed.
class QtDriver {
 public:
  QtDriver() {
    w = windows.cadastro_fornecedor.get();
    // Reads numberBoxText when called, so a later Numpreg() takes effect without setting this
    // again.
    w->numpregText = [this] { return numberBoxText; };
    // The main window lies beneath, as in the program.
    Tmenuprincipal& menu = *windows.menuprincipal;
    menu.Show();
    QWidget* main = desk.WidgetOf(menu);
    main->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), main);
  }
  void Show() {
    app.Run([&] { w->Show(); });
    QWidget* window = desk.WidgetOf(*w);
    window->activateWindow();
    // Typing goes to QApplication::focusWidget(), which is null while no window of the program is
    // active, hence the wait before any key.
    QTRY_COMPARE(QApplication::activeWindow(), window);
    Settle();
  }
  void Numpreg(const std::string& text) { numberBoxText = text; }
  void Click(const std::string& name) {
    Control* c = FindControl(*w, name);
    QVERIFY(c != nullptr);
    QWidget* widget = desk.FocusWidgetOf(*c);
    // A box is clicked near its left edge, where a clerk starts typing.
    const QPoint at = c->Kind() == ControlKind::Button ? widget->rect().center()
                                                       : QPoint(4, widget->height() / 2);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    Settle();
  }
  void Type(const std::string& keys) {
    // The focus is looked up anew for every character, because the one before may have moved it:
    // in "a\tb" the "b" belongs to the box that Tab reached.
    for (char key : keys) {
      QWidget* focus = QApplication::focusWidget();
      QVERIFY(focus != nullptr);
      switch (key) {
        case '\r':
          QTest::keyClick(focus, Qt::Key_Return);
          break;
        case '\t':
          QTest::keyClick(focus, Qt::Key_Tab);
          break;
        case '\b':
          QTest::keyClick(focus, Qt::Key_Backspace);
          break;
        case '\x1b':
          QTest::keyClick(focus, Qt::Key_Escape);
          break;
        default:
          QTest::keyClicks(focus, ToQString(std::string(1, key)));
      }
      Settle();
    }
  }
  void Alt(char letter) {
    // Takes capitals A to Z only: 'O' is 14 past 'A', which gives Qt::Key_O, while a small letter
    // would land beyond Key_Z.
    const auto key = static_cast<Qt::Key>(Qt::Key_A + (letter - 'A'));
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    Settle();
  }
  // Lets the queued focus placements run.
  static void Settle() { QCoreApplication::processEvents(); }

  // Stands before the references below, which are bound to its members.
  ProgramWindowsOn<ListeningDesktop> program;
  ListeningDesktop& desk = program.desktop;
  Application& app = program.app;
  Windows& windows = program.windows;
  Tcadastro_fornecedor* w = nullptr;
  std::string numberBoxText = "012/2008";
  // Declared last, so it is destroyed first and its timer stops before the windows go.
  Reader reader;
};

}  // namespace

class SupplierWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void traces_data() {
    QTest::addColumn<int>("index");
    const std::vector<Trace> traces = supplier_traces::Traces();
    for (std::size_t i = 0; i < traces.size(); ++i) {
      // The row carries just the index, and traces() builds the list again to find its trace.
      QTest::newRow(traces[i].name) << static_cast<int>(i);
    }
  }

  void traces() {
    QFETCH(int, index);
    const Trace trace = supplier_traces::Traces()[static_cast<std::size_t>(index)];
    QtDriver d;
    if (trace.imported) d.w->IBFornecedor.CreateEmpty();
    supplier_traces::Replay(d, trace.steps);
    // A check failed inside the driver does not end this function by itself; without this line the
    // comparisons would run on a half-replayed trace.
    if (QTest::currentTestFailed()) return;

    QCOMPARE(d.desk.said, trace.said);
    const Control* focus = d.w->ActiveControl();
    QCOMPARE(std::string(focus != nullptr ? focus->Name() : ""), std::string(trace.focus));
    // The program's own idea of the focus is compared at once above, but Qt's may still be on its
    // way, so this one is retried.
    QTRY_COMPARE(QApplication::focusWidget(), d.desk.FocusWidgetOf(*focus));
    QCOMPARE(d.w->IBFornecedor.State(), trace.state);
    QCOMPARE(supplier_traces::EnabledButtons(*d.w), std::string(trace.buttons));
    QCOMPARE(supplier_traces::Records(d.w->IBFornecedor,
                                      [](const Table& t) { return FormatFornecedorLine(t); }),
             trace.records);
  }
};

}  // namespace pregao

QTEST_MAIN(pregao::SupplierWindowTest)
#include "supplier_window_test.moc"
