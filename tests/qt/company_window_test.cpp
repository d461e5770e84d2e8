// "Minha Empresa" and "Meus Dados" on the real widgets: the window drawn with no control over
// another, Enter moving on and Esc giving up from the keyboard, the button of the main window in
// free space, and Alt+D filling the supplier's registration.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "app/window_set.h"
#include "program_windows.h"
#include "qtui/qt_desktop.h"
#include "qtui/qt_text.h"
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

 private:
  TempDir data_;
  std::unique_ptr<ProgramWindows> p_;
};

}  // namespace pregao

QTEST_MAIN(pregao::CompanyWindowTest)
#include "company_window_test.moc"
