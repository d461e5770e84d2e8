// The road of one pregão through the real windows on the offscreen platform, from the keyboard:
// "Importar" through the file dialogs, the pregão chosen by its number, the supplier registered,
// every item priced, and the export into the current folder, whose three files are compared byte
// for byte with files written by hand.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/window_set.h"
#include "keyboard.h"
#include "program_windows.h"
#include "qtui/qt_desktop.h"
#include "regional/regional.h"
#include "robot.h"
#include "toolkit/application.h"

namespace pregao {

namespace {

QString Fixture(const char* name) {
  return QStringLiteral(PREGAO_FIXTURES "/") + QString::fromLatin1(name);
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "(" + path.toUtf8() + " cannot be read)";
  return f.readAll();
}

// The item shown in the proposal window: its pregão and its number.
std::string Item(const TCadastro01& p) {
  return p.NumPregaoEdit.Text() + " " + p.ItemEdit.Text();
}

// The process's current folder moved for a while.
class InFolder {
 public:
  explicit InFolder(const QString& folder) : previous_(QDir::currentPath()) {
    QDir::setCurrent(folder);
  }
  ~InFolder() { QDir::setCurrent(previous_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  QString previous_;
};

}  // namespace

class WholeRoadTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // 1/3/08 in the pregão file is read in the two-digit window of this year.
    SetTodayProvider([] { return MakeDate(2026, 6, 15); });
    p_ = std::make_unique<ProgramWindows>();
    QVERIFY(p_->ShowMenu());
    robot_ = &p_->StartRobot();
  }
  void cleanup() {
    p_.reset();
    SetTodayProvider(nullptr);
  }

  void fromThePublishedFilesToTheReturnFiles() {
    Tmenuprincipal& m = p_->menu;

    // 1. "Importar": the robot types the two files' names into the open dialog in turn.
    robot_->files = {Fixture("road_pregao.for"), Fixture("road_proposta.for")};
    QTest::mouseClick(p_->desktop.WidgetOf(m.ImportarBtn), Qt::LeftButton);
    QCOMPARE(robot_->boxes.size(), 3);
    // The window manager gives the main window back its activation when the boxes close.
    p_->desktop.WidgetOf(m)->activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), p_->desktop.FocusWidgetOf(m.BuscarPregaoBtn));

    // 2. Enter presses " &Buscar Pregão     "; the pregão file's first line is typed by its
    // number, and the grid moves to its row, the second, once the number is whole.
    Key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), p_->desktop.FocusWidgetOf(m.NumeroPregaoEdit));
    Keys(QStringLiteral("012/2008"));
    auto* grid = qobject_cast<QTableView*>(p_->desktop.WidgetOf(m.DBGrid1));
    QCOMPARE(grid->currentIndex().row(), 1);

    // 3. The supplier window: a new registration for that pregão, from the keyboard.
    Tcadastro_fornecedor& f = *p_->windows.cadastro_fornecedor;
    const auto registerSupplier = [&](QWidget*) {
      QCOMPARE(f.ActiveControl(), &f.RazaoEdit);
      Keys(QString::fromUtf8("padaria são joão ltda"));
      Key(Qt::Key_Return);
      Keys(QStringLiteral("J"));  // a legal entity: to the CNPJ box
      Key(Qt::Key_Return);
      QCOMPARE(f.ActiveControl(), &f.CnpjEdit);
      Keys(QStringLiteral("11222333000181"));
      Key(Qt::Key_Return);  // its check digits pass
      QCOMPARE(f.ActiveControl(), &f.RepresentanteEdit);
      Keys(QString::fromUtf8("josé da silva"));
      Key(Qt::Key_Return);
      Key(Qt::Key_Return);  // over the pregão's number
      Keys(QStringLiteral("12345678909"));
      Key(Qt::Key_Return);
      Keys(QStringLiteral("mg-12.345.678"));
      Key(Qt::Key_Return);
      QCOMPARE(f.ActiveControl(), &f.EmpresaBox);
      Key(Qt::Key_Down);                // "Micro Empresa?" SIM, the list's first
      Key(Qt::Key_O, Qt::AltModifier);  // "&OK"
      QCOMPARE(f.IBFornecedor.State(), TableState::Browse);
      Key(Qt::Key_F, Qt::AltModifier);  // "&Fechar"
    };
    robot_->windows.push_back({&f, registerSupplier});

    // 4. The proposal window over every item, opened on the proposal file's last line; the rows
    // run from that line back to the first.
    TCadastro01& p = *p_->windows.Cadastro01;
    const auto priceTheItems = [&](QWidget*) {
      QCOMPARE(p.ActiveControl(), &p.Paginas);
      // The beans: Shift+Tab to "&Alterar" and Enter; Enter on to the status, where the
      // arrow keys pick "NÃO COTOU" from the list; both prices 0; Enter presses "&OK".
      QCOMPARE(Item(p), std::string("045/2026 2"));
      Key(Qt::Key_Tab, Qt::ShiftModifier);
      QCOMPARE(p.ActiveControl(), &p.AlteraBtn);
      Key(Qt::Key_Return);
      QCOMPARE(p.IBProposta.State(), TableState::Edit);
      for (int i = 0; i < 6; ++i) Key(Qt::Key_Return);
      QCOMPARE(p.ActiveControl(), &p.StatusBox);
      Key(Qt::Key_Down);
      Key(Qt::Key_Down);
      Key(Qt::Key_Return);
      Key(Qt::Key_Return);  // over the quantity
      Keys(QStringLiteral("0"));
      Key(Qt::Key_Return);
      Keys(QStringLiteral("0"));
      Key(Qt::Key_Return);
      Key(Qt::Key_Return);
      QCOMPARE(p.IBProposta.State(), TableState::Browse);

      // Alt+R, "P&róximo": the coffee. Back to the status, typed in small letters, which
      // starts editing the row; the prices; Alt+O.
      Key(Qt::Key_R, Qt::AltModifier);
      QCOMPARE(Item(p), std::string("045/2026 1"));
      for (int i = 0; i < 4; ++i) Key(Qt::Key_Tab, Qt::ShiftModifier);
      QCOMPARE(p.ActiveControl(), &p.StatusBox);
      Keys(QStringLiteral("cotou"));
      Key(Qt::Key_Return);
      Key(Qt::Key_Return);
      Keys(QStringLiteral("8,50"));
      Key(Qt::Key_Return);
      Keys(QStringLiteral("102"));
      Key(Qt::Key_O, Qt::AltModifier);
      QCOMPARE(p.IBProposta.State(), TableState::Browse);

      // Alt+R again: the sugar, a brand of its own; Down on its empty status picks the list's
      // first entry, whatever the rows before were given.
      Key(Qt::Key_R, Qt::AltModifier);
      QCOMPARE(Item(p), std::string("012/2008 3"));
      for (int i = 0; i < 5; ++i) Key(Qt::Key_Tab, Qt::ShiftModifier);
      QCOMPARE(p.ActiveControl(), &p.MarcaEdit);
      Keys(QString::fromUtf8("união"));
      Key(Qt::Key_Return);
      Key(Qt::Key_Return);
      Key(Qt::Key_Down);
      Key(Qt::Key_Return);
      Key(Qt::Key_Return);
      Keys(QStringLiteral("4,35"));
      Key(Qt::Key_Return);
      Keys(QStringLiteral("21,75"));
      Key(Qt::Key_Return);
      Key(Qt::Key_Return);
      QCOMPARE(p.IBProposta.State(), TableState::Browse);

      // Alt+L, "Ú&ltimo": the pen; the paper in between is never edited.
      Key(Qt::Key_L, Qt::AltModifier);
      QCOMPARE(Item(p), std::string("012/2008 1"));
      for (int i = 0; i < 4; ++i) Key(Qt::Key_Tab, Qt::ShiftModifier);
      QCOMPARE(p.ActiveControl(), &p.StatusBox);
      Keys(QStringLiteral("COTOU"));
      Key(Qt::Key_Return);
      Key(Qt::Key_Return);
      Keys(QStringLiteral("1,2"));
      Key(Qt::Key_Return);
      Keys(QStringLiteral("12"));
      Key(Qt::Key_O, Qt::AltModifier);
      QCOMPARE(p.IBProposta.State(), TableState::Browse);
      Key(Qt::Key_F, Qt::AltModifier);  // "&Fechar"
    };
    robot_->windows.push_back({&p, priceTheItems});

    // Enter moves on to the grid: leaving the number box shows both windows in turn.
    Key(Qt::Key_Return);
    QVERIFY(robot_->windows.empty());
    QVERIFY(!p_->desktop.WidgetOf(p)->isVisible());
    QCOMPARE(m.ActiveControl(), &m.CopiarArquivosBtn);
    p_->desktop.WidgetOf(m)->activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), p_->desktop.FocusWidgetOf(m.CopiarArquivosBtn));

    // 5. Enter presses the export button; the three save dialogs are cancelled, so the proposed
    // names, built from the first pregão row (045/2026 of CONCEIÇÃO DO PARÁ), land in the current
    // folder.
    QTemporaryDir out;
    {
      InFolder here(out.path());
      Key(Qt::Key_Return);
    }
    const QString part = QString::fromUtf8("045_2026CONCEIÇÃO DO PARÁ");
    QCOMPARE(QDir(out.path()).entryList(QDir::Files),
             (QStringList{"1_Ret_Pregao_" + part, "2_Ret_Proposta_" + part,
                          "3_Ret_Fornecedor_" + part}));
    QCOMPARE(Bytes(out.filePath("1_Ret_Pregao_" + part)), Bytes(Fixture("road_1_Ret_Pregao.for")));
    QCOMPARE(Bytes(out.filePath("2_Ret_Proposta_" + part)),
             Bytes(Fixture("road_2_Ret_Proposta.for")));
    QCOMPARE(Bytes(out.filePath("3_Ret_Fornecedor_" + part)),
             Bytes(Fixture("road_3_Ret_Fornecedor.for")));

    // What the user saw on the way: the import's notices and the export's; no error box, and no
    // window of the program beyond the two.
    QCOMPARE(robot_->boxes,
             (QStringList{QString::fromUtf8("Arquivo de Pregão Importado com Sucesso!"),
                          QStringLiteral("Agora Importe o Arquivo de Proposta!"),
                          QStringLiteral("Arquivo de Proposta Importado com Sucesso!"),
                          QString::fromUtf8("Pregão Transferido.")}));
    QCOMPARE(robot_->errors, QStringList{});
    QCOMPARE(robot_->unexpected, QStringList{});
  }

 private:
  std::unique_ptr<ProgramWindows> p_;
  Robot* robot_ = nullptr;
};

}  // namespace pregao

QTEST_MAIN(pregao::WholeRoadTest)
#include "whole_road_test.moc"
