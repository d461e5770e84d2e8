// "Minha Empresa" and "Meus Dados" on the real widgets: the window drawn with no control over
// another, Enter moving on and Esc giving up from the keyboard, the buttons of the main window in
// free space, Alt+D filling the supplier's registration, and the data typed once in Minha Empresa
// giving the supplier file that typing them into the supplier window gives.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "app/window_set.h"
#include "keyboard.h"
#include "program_windows.h"
#include "qtui/qt_desktop.h"
#include "qtui/qt_text.h"
#include "support/folders.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"

namespace pregao {

namespace {

// The rectangles of a window's shown controls, in the window's coordinates: no two of the same
// parent overlap.
QString Overlaps(const Form& form) {
  std::vector<const Control*> shown;
  for (const auto& c : form.Controls()) {
    if (c->Showing() && c->width > 0 && c->height > 0) shown.push_back(c.get());
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const Control& a = *shown[i];
      const Control& b = *shown[j];
      if (a.Parent() != b.Parent()) continue;
      const QRect ra(a.left, a.top, a.width, a.height);
      const QRect rb(b.left, b.top, b.width, b.height);
      if (ra.intersects(rb)) {
        return QString::fromStdString(a.Name() + " over " + b.Name());
      }
    }
  }
  return {};
}

// The widgets' real sizes: a label's text as drawn fits where it is placed.
QString OverlapsDrawn(QWidget* window) {
  const QList<QWidget*> widgets = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (int i = 0; i < widgets.size(); ++i) {
    for (int j = i + 1; j < widgets.size(); ++j) {
      QWidget* a = widgets[i];
      QWidget* b = widgets[j];
      if (!a->isVisible() || !b->isVisible()) continue;
      if (a->geometry().intersects(b->geometry())) {
        return a->objectName() + " over " + b->objectName();
      }
    }
  }
  return {};
}

}  // namespace

class CompanyWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    p_ = std::make_unique<ProgramWindows>();
    QVERIFY(p_->ShowMenu());
    StoreOpening opening = Database::Open(data_.File("pregao"));
    QVERIFY(opening.database != nullptr);
    p_->windows.database = std::move(opening.database);
  }
  void cleanup() { p_.reset(); }

  void mainWindowButtonIsInFreeSpace() {
    Tmenuprincipal& menu = *p_->windows.menuprincipal;
    // Every control shown, as the road shows them one after another.
    for (const auto& c : menu.Controls()) c->visible = c.get() != &menu.edcnpj;
    p_->desktop.Refresh();
    QCOMPARE(Overlaps(menu), QString());
    QWidget* button = p_->desktop.FocusWidgetOf(menu.MinhaEmpresaBtn);
    QVERIFY(button->isVisible());
    QCOMPARE(menu.MinhaEmpresaBtn.AccessKey(), 'E');
    QVERIFY(!menu.MinhaEmpresaBtn.tabStop);
    QVERIFY(p_->desktop.FocusWidgetOf(menu.HistoricoBtn)->isVisible());
    QCOMPARE(menu.HistoricoBtn.AccessKey(), 'H');
    QVERIFY(!menu.HistoricoBtn.tabStop);
  }

  void windowRendersAndKeysWork() {
    TFormMinhaEmpresa& w = CompanyWindow(p_->app, p_->windows);
    p_->app.Run([&] { w.Show(); });
    QWidget* window = p_->desktop.WidgetOf(w);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Minha Empresa"));
    QCOMPARE(Overlaps(w), QString());
    QCOMPARE(OverlapsDrawn(window), QString());
    QCOMPARE(w.ActiveControl(), &w.EdRazao);

    // Typed, upper case; Enter moves on to the next box.
    QTRY_COMPARE(QApplication::focusWidget(), p_->desktop.FocusWidgetOf(w.EdRazao));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("padaria joao"));
    QCOMPARE(w.EdRazao.Text(), std::string("PADARIA JOAO"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(w.ActiveControl(), &w.EdFantasia);
    QTRY_COMPARE(QApplication::focusWidget(), p_->desktop.FocusWidgetOf(w.EdFantasia));

    // Esc gives up: the window closes and nothing is kept.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!w.Visible());
    QVERIFY(!ReadCompanyProfile(*p_->windows.database).has_value());
  }

  void meusDadosFillsTheRegistration() {
    CompanyProfile profile;
    profile.razaoSocial = "ACME LTDA";
    profile.personType = 'F';
    profile.document = "529.982.247-25";
    profile.representatives = {{"ANA", "111.444.777-35", "12345", "SSP", true}};
    StoreCompanyProfile(*p_->windows.database, profile);
    // An open supplier table, as after an import.
    Tcadastro_fornecedor& f = *p_->windows.cadastro_fornecedor;
    f.IBFornecedor.CreateEmpty();
    f.numpregText = [] { return std::string("001/2026"); };
    p_->app.Run([&] { f.Show(); });
    QWidget* window = p_->desktop.WidgetOf(f);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QCOMPARE(OverlapsDrawn(p_->desktop.FocusWidgetOf(f.MeusDadosBtn)->parentWidget()), QString());
    QTRY_COMPARE(QApplication::focusWidget(), p_->desktop.FocusWidgetOf(f.RazaoEdit));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    QCoreApplication::processEvents();
    QCOMPARE(f.ActiveControl(), &f.OkBtn);
    QTRY_COMPARE(QApplication::focusWidget(), p_->desktop.FocusWidgetOf(f.OkBtn));
    QCOMPARE(f.CpfEdit.Text(), std::string("529.982.247-25"));
    QCOMPARE(f.CpfRepresentanteEdit.Text(), std::string("111.444.777-35"));
    auto* cpf = qobject_cast<QLineEdit*>(p_->desktop.FocusWidgetOf(f.CpfEdit));
    QVERIFY(cpf != nullptr);
    QCOMPARE(cpf->text(), QStringLiteral("529.982.247-25"));
    QVERIFY(f.IBFornecedor.Editing());
  }

  // The company typed once into Minha Empresa, from the keyboard; the road's pregão chosen; Alt+D
  // and Enter in the supplier window: the supplier file is the road's, which the road writes by
  // typing the same data into the supplier window (whole_road_test.cpp).
  void typedOnceGivesTheSupplierFileOfTyping() {
    Tmenuprincipal& m = p_->menu;
    // A database with nothing kept yet.
    StoreOpening opening = Database::Open(fresh_.File("pregao"));
    QVERIFY(opening.database != nullptr);
    p_->windows.database = std::move(opening.database);
    Robot& robot = p_->StartRobot();
    TFormMinhaEmpresa& company = CompanyWindow(p_->app, p_->windows);
    const auto fillCompany = [&](QWidget*) {
      QCOMPARE(company.ActiveControl(), &company.EdRazao);
      Keys(QString::fromUtf8("padaria são joão ltda"));
      Key(Qt::Key_Return);
      Key(Qt::Key_Return);
      Keys(QStringLiteral("J"));
      Key(Qt::Key_Return);
      Keys(QStringLiteral("11222333000181"));
      for (int i = 0; i < 12; ++i) Key(Qt::Key_Return);  // to "Microempresa/EPP"
      QCOMPARE(company.ActiveControl(), &company.CbMicro);
      Keys(QStringLiteral("S"));
      for (int i = 0; i < 6; ++i) Key(Qt::Key_Return);  // past the legal representative
      QCOMPARE(company.ActiveControl(), company.Representantes[0].name);
      Keys(QString::fromUtf8("josé da silva"));
      Key(Qt::Key_Return);
      Keys(QStringLiteral("12345678909"));
      Key(Qt::Key_Return);
      Keys(QStringLiteral("mg-12.345.678"));
      for (int i = 0; i < 10; ++i) Key(Qt::Key_Return);  // past the other representatives
      QCOMPARE(company.ActiveControl(), &company.CbHabitual);
      Keys(QStringLiteral("1"));
      Key(Qt::Key_O, Qt::AltModifier);
      QVERIFY(company.Stored());
    };
    robot.windows.push_back({&company, fillCompany});
    Key(Qt::Key_E, Qt::AltModifier);
    QVERIFY(robot.windows.empty());

    robot.files = {QString::fromStdString(Fixture("road_pregao.for")),
                   QString::fromStdString(Fixture("road_proposta.for"))};
    QTest::mouseClick(p_->desktop.WidgetOf(m.ImportarBtn), Qt::LeftButton);
    p_->desktop.WidgetOf(m)->activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), p_->desktop.FocusWidgetOf(m.BuscarPregaoBtn));
    Key(Qt::Key_Return);
    Keys(QStringLiteral("012/2008"));
    Tcadastro_fornecedor& f = *p_->windows.cadastro_fornecedor;
    robot.windows.push_back({&f, [&](QWidget*) {
                               Key(Qt::Key_D, Qt::AltModifier);  // "Meus &Dados"
                               QCOMPARE(f.ActiveControl(), &f.OkBtn);
                               Key(Qt::Key_Return);
                               QCOMPARE(f.IBFornecedor.State(), TableState::Browse);
                               Key(Qt::Key_F, Qt::AltModifier);
                             }});
    TCadastro01& proposal = *p_->windows.Cadastro01;
    robot.windows.push_back({&proposal, [](QWidget*) { Key(Qt::Key_Escape); }});
    Key(Qt::Key_Return);
    QVERIFY(robot.windows.empty());
    p_->desktop.WidgetOf(m)->activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), p_->desktop.FocusWidgetOf(m.CopiarArquivosBtn));

    // The three save dialogs cancelled: the files land in the current folder.
    TempDir out;
    {
      InFolder here(PathOf(out.File("")));
      Key(Qt::Key_Return);
    }
    QCOMPARE(ReadBytes(out.File("3_Ret_Fornecedor_045_2026CONCEI\xC3\x87\xC3\x83O DO PAR\xC3\x81")),
             ReadBytes(Fixture("road_3_Ret_Fornecedor.for")));
    QCOMPARE(robot.errors, QStringList{});
    QCOMPARE(robot.unexpected, QStringList{});
  }

 private:
  TempDir data_;
  TempDir fresh_;
  std::unique_ptr<ProgramWindows> p_;
};

}  // namespace pregao

QTEST_MAIN(pregao::CompanyWindowTest)
#include "company_window_test.moc"
