// The real windows on the offscreen platform: the import through the real file dialogs and
// message boxes, the number search, Enter and the access keys on the main window, and the road
// through the supplier and proposal windows.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/window_set.h"
#include "program_windows.h"
#include "qtui/qt_desktop.h"
#include "regional/regional.h"
#include "robot.h"
#include "support/folders.h"
#include "toolkit/application.h"

namespace pregao {

namespace {

QString WriteFile(const QTemporaryDir& dir, const char* name, const char* bytes) {
  const QString path = dir.filePath(QString::fromLatin1(name));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    p_ = std::make_unique<ProgramWindows>();
    QVERIFY(p_->ShowMenu());
    robot_ = &p_->StartRobot();
  }
  void cleanup() { p_.reset(); }

  // "Importar" through the real dialogs and message boxes fills the grid, last line first.
  void importFillsTheGrid() {
    Import();
    QCOMPARE(robot_->boxes,
             (QStringList{QString::fromUtf8("Arquivo de Pregão Importado com Sucesso!"),
                          QStringLiteral("Agora Importe o Arquivo de Proposta!"),
                          QStringLiteral("Arquivo de Proposta Importado com Sucesso!")}));
    QTableView* grid = qobject_cast<QTableView*>(p_->desktop.WidgetOf(p_->menu.DBGrid1));
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("014/2008"));
    QCOMPARE(grid->model()->index(1, 2).data().toString(), QString::fromUtf8("CONCEIÇÃO"));
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(),
             QString::fromUtf8("Nº Pregão"));
    QCOMPARE(grid->currentIndex().row(), 0);
    QTRY_COMPARE(QApplication::focusWidget(), p_->desktop.WidgetOf(p_->menu.BuscarPregaoBtn));
  }

  // The search button shows the number box; typing a number moves the grid when it matches.
  void typedNumberMovesTheGrid() {
    Import();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Enter presses "Buscar"
    auto* number = qobject_cast<QLineEdit*>(p_->desktop.WidgetOf(p_->menu.NumeroPregaoEdit));
    QVERIFY(number->isVisible());
    QCOMPARE(QApplication::focusWidget(), number);
    QTableView* grid = qobject_cast<QTableView*>(p_->desktop.WidgetOf(p_->menu.DBGrid1));
    QTest::keyClicks(number, QStringLiteral("013/200"));
    QCOMPARE(grid->currentIndex().row(), 0);
    QTest::keyClicks(number, QStringLiteral("8"));
    QCOMPARE(p_->menu.IBpregao.RecNo(), 1u);
    QCOMPARE(grid->currentIndex().row(), 1);
    QCOMPARE(number->text(), QStringLiteral("013/2008"));
  }

  // Enter in the number box moves on to the grid, which opens the supplier window and then the
  // proposal window; "&Fechar" and Esc close them.
  void enterRunsTheWorkflow() {
    Import();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QStringList seen;
    robot_->windows.push_back(
        {p_->windows.cadastro_fornecedor.get(), [&](QWidget* w) {
           seen << w->objectName();
           // The new registration is cancelled, then the window closed.
           QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
           QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
         }});
    robot_->windows.push_back({p_->windows.Cadastro01.get(), [&](QWidget* w) {
                                 seen << w->objectName();
                                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                               }});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(seen, (QStringList{"Tcadastro_fornecedor", "TCadastro01"}));
    // Closing the proposal window shows the export button and gives it the focus.
    QCOMPARE(p_->menu.ActiveControl(), &p_->menu.CopiarArquivosBtn);
    QVERIFY(p_->desktop.WidgetOf(p_->menu.CopiarArquivosBtn)->isVisible());
    p_->desktop.WidgetOf(p_->menu)->activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(),
                 p_->desktop.FocusWidgetOf(p_->menu.CopiarArquivosBtn));
    QVERIFY(!p_->desktop.WidgetOf(*p_->windows.Cadastro01)->isVisible());
  }

  // With "." as thousands separator a price shows as 1.234,50 and is edited as 1234,50 from the
  // moment its box is clicked: a digit changed there reads back as a number.
  void priceIsEditedWithoutThousandsSeparators() {
    Import();
    Regional().thousandSeparator = '.';
    Table& t = p_->menu.IBProposta;
    const int price = t.FieldIndex("PR_UNITA");
    t.Edit();
    t.SetNumber(price, 1234.5);
    t.Post();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QStringList texts;
    robot_->windows.push_back(
        {p_->windows.cadastro_fornecedor.get(), [&](QWidget*) {
           QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
           QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
         }});
    robot_->windows.push_back({p_->windows.Cadastro01.get(), [&](QWidget*) {
                                 TCadastro01& w = *p_->windows.Cadastro01;
                                 auto* box = qobject_cast<QLineEdit*>(
                                     p_->desktop.WidgetOf(w.PrecoUnitarioEdit));
                                 texts << box->text();
                                 QTest::mouseClick(box, Qt::LeftButton);
                                 texts << box->text();
                                 QTest::keyClick(box, Qt::Key_End);
                                 QTest::keyClick(box, Qt::Key_Backspace);
                                 QTest::keyClicks(box, QStringLiteral("9"));
                                 QTest::keyClick(box, Qt::Key_Tab);
                                 texts << box->text();
                                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                               }});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(texts, (QStringList{"1.234,50", "1234,50", "1.234,59"}));
    QCOMPARE(t.AsNumber(price), 1234.59);
    QCOMPARE(robot_->boxes.size(), 3);  // the import's three notices, no error
  }

  // The save dialog replaces a file of the name confirmed without a question: no other window
  // than the notice comes up.
  void exportReplacesAnExistingFileWithoutAQuestion() {
    Import();
    QTemporaryDir out;
    const QStringList names{WriteFile(out, "1.for", "old\r\n"), WriteFile(out, "2.for", "old\r\n"),
                            WriteFile(out, "3.for", "old\r\n")};
    robot_->boxes.clear();
    robot_->files.assign(names.begin(), names.end());
    {
      InFolder here(out.path().toStdString());  // where a dialog left unanswered would write
      PressExport();
    }
    QCOMPARE(robot_->boxes, QStringList{QString::fromUtf8("Pregão Transferido.")});
    QCOMPARE(robot_->unexpected, QStringList{});
    QCOMPARE(Bytes(names[0]),
             QByteArray("014/2008|15/05/2008|OUTRA|11.222.333/0001-81\r\n"
                        "013/2008|01/04/2008|CONCEI\xC7\xC3O|12.345.678/0001-95\r\n"
                        "012/2008|01/03/2008|CIDADE|46.643.466/0001-06\r\n"));
    QVERIFY(Bytes(names[1]).startsWith("012/2008|2|000124|PAPEL|CHAMEX|2,5|PCT|0|0|\r\n"));
    QCOMPARE(Bytes(names[2]), QByteArray());
  }

  // A name confirmed in a folder whose name the program cannot spell fails that step of the
  // export as an invalid name does: nothing written for it or after it, no notice.
  void exportFailsAtANameThatCannotBeSpelt() {
    Import();
    QTemporaryDir out;
    const QString folder = UnspellableFolder(out);
    robot_->boxes.clear();
    robot_->files = {out.filePath(QStringLiteral("1.for")), folder + QStringLiteral("/2.for"),
                     out.filePath(QStringLiteral("3.for"))};
    QTemporaryDir current;
    {
      InFolder here(current.path().toStdString());
      PressExport();
    }
    QCOMPARE(robot_->boxes, QStringList{QStringLiteral("Invalid filename")});
    QCOMPARE(robot_->errors, robot_->boxes);
    QCOMPARE(robot_->unexpected, QStringList{});
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"1.for"});
    QVERIFY(QDir(folder).isEmpty());
    QVERIFY(QDir(current.path()).isEmpty());
  }

  // A file chosen in such a folder fails the import as a file that cannot be opened, with its
  // name in the error; the pregões stay, and the file the dialog held before is not read.
  void importFailsAtANameThatCannotBeSpelt() {
    QTemporaryDir published;
    const QString folder = UnspellableFolder(published);
    QFile proposal(folder + QStringLiteral("/proposta.for"));
    QVERIFY(proposal.open(QIODevice::WriteOnly));
    proposal.write("012/2008|1|000123|CANETA|BIC|10,00|CX\r\n");
    proposal.close();
    Import(proposal.fileName());
    QCOMPARE(robot_->boxes,
             (QStringList{QString::fromUtf8("Arquivo de Pregão Importado com Sucesso!"),
                          QStringLiteral("Agora Importe o Arquivo de Proposta!"),
                          QStringLiteral("Invalid filename\nproposta.for")}));
    QCOMPARE(robot_->errors, QStringList{robot_->boxes.back()});
    QCOMPARE(p_->menu.IBpregao.RowCount(), 3u);
    QCOMPARE(p_->menu.IBProposta.RowCount(), 0u);
    QVERIFY(p_->menu.ArquivoEdit.Text().ends_with("/?\?/PROPOSTA.FOR"));
    QCOMPARE(robot_->unexpected, QStringList{});
  }

  // Alt + letter presses a navigation button without moving the focus.
  void accessKeyMovesTheTable() {
    Import();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus, Qt::Key_L, Qt::AltModifier);
    QCOMPARE(p_->menu.IBpregao.RecNo(), 2u);
    QTest::keyClick(focus, Qt::Key_P, Qt::AltModifier);
    QCOMPARE(p_->menu.IBpregao.RecNo(), 0u);
    QCOMPARE(QApplication::focusWidget(), focus);
    QCOMPARE(p_->menu.ActiveControl(), &p_->menu.BuscarPregaoBtn);
  }

  // The price sheet over the real widgets: Alt+N on the proposal window opens it on that window's
  // row; typed keys, a paste from the clipboard and Esc reach the model, and closing it goes back
  // to the proposal window on the sheet's row.
  void priceSheetTakesKeysAndAPaste() {
    Import();
    Regional().thousandSeparator = '.';
    TCadastro01& proposal = *p_->windows.Cadastro01;
    TPlanilhaPrecos& sheet = *p_->windows.PlanilhaPrecos;
    QStringList cells;
    QString note;
    robot_->windows.push_back({&proposal, [&](QWidget* w) {
                                 // From an event of its own, so that the user answers the sheet.
                                 QTimer::singleShot(0, w, [] {
                                   QTest::keyClick(QApplication::focusWidget(), Qt::Key_N,
                                                   Qt::AltModifier);
                                   QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                                 });
                               }});
    robot_->windows.push_back(
        {&sheet, [&](QWidget* w) {
           auto* view = w->findChild<QTableView*>(QStringLiteral("Planilha"));
           QTRY_COMPARE(QApplication::focusWidget(), view);
           QCOMPARE(view->model()->rowCount(), 2);
           QCOMPARE(view->currentIndex(), view->model()->index(0, PriceSheet::kBrand));
           QTest::keyClicks(view, QStringLiteral("acme"));
           QTest::keyClick(view, Qt::Key_Return);  // stored, one row down
           QGuiApplication::clipboard()->setText(QStringLiteral("Bic\tcotou\t1.234,50\n"));
           QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
           for (int row = 0; row < 2; ++row) {
             for (int column : {PriceSheet::kBrand, PriceSheet::kStatus, PriceSheet::kUnitPrice}) {
               cells << view->model()->index(row, column).data().toString();
             }
           }
           // Quoted without a total: marked, its note a tooltip that screen readers read too.
           const QModelIndex marked = view->model()->index(1, PriceSheet::kBrand);
           note = marked.data(Qt::ToolTipRole).toString();
           QCOMPARE(marked.data(Qt::AccessibleDescriptionRole).toString(), note);
           QVERIFY(!view->model()->index(0, 0).data(Qt::ToolTipRole).isValid());
           QTest::keyClick(view, Qt::Key_Escape);  // no edit under way: the window closes
         }});
    p_->app.Run([&] { proposal.ShowModal(); });
    QCOMPARE(cells, (QStringList{"ACME", "", "", "BIC", "COTOU", "1.234,50"}));
    QCOMPARE(note, QString::fromUtf8("A conferir: cotado sem preço unitário ou com total zero"));
    QCOMPARE(p_->menu.IBProposta.RecNo(), 1u);
    QCOMPARE(robot_->unexpected, QStringList{});
  }

 private:
  // "Importar" with the two files typed into the dialogs; the proposal file is the one given, if
  // any.
  void Import(QString proposal = {}) {
    robot_->files = {WriteFile(dir_, "pregao.for",
                               "012/2008|01/03/2008|CIDADE|46.643.466/0001-06\r\n"
                               "013/2008|1/4/08|CONCEI\xC7\xC3O|12.345.678/0001-95\r\n"
                               "014/2008|15/05/2008|OUTRA|11.222.333/0001-81\r\n"),
                     WriteFile(dir_, "proposta.for",
                               "012/2008|1|000123|CANETA|BIC|10,00|CX\r\n"
                               "012/2008|2|000124|PAPEL|CHAMEX|2,5|PCT\r\n")};
    if (!proposal.isEmpty()) robot_->files.back() = proposal;
    QTest::mouseClick(p_->desktop.WidgetOf(p_->menu.ImportarBtn), Qt::LeftButton);
    QTRY_COMPARE(robot_->boxes.size(), 3);
    // The window manager gives the main window back its activation when the boxes close.
    p_->desktop.WidgetOf(p_->menu)->activateWindow();
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
  }

  // The export button, shown as the proposal window's closing shows it, pressed with the mouse.
  // The export has ended when the press returns.
  void PressExport() {
    p_->menu.CopiarArquivosBtn.visible = true;
    p_->desktop.Refresh();
    QTest::mouseClick(p_->desktop.WidgetOf(p_->menu.CopiarArquivosBtn), Qt::LeftButton);
  }
  // A folder whose name Windows-1252 cannot spell.
  static QString UnspellableFolder(const QTemporaryDir& in) {
    const QString name = QString::fromUtf8("日本");
    if (!QDir(in.path()).mkdir(name)) return {};
    return in.filePath(name);
  }
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }

  QTemporaryDir dir_;
  std::unique_ptr<ProgramWindows> p_;
  Robot* robot_ = nullptr;
};

}  // namespace pregao

QTEST_MAIN(pregao::MainWindowTest)
#include "main_window_test.moc"
