// The program's windows as a screen reader reads them through QAccessible: every window a window
// or dialog with its caption, every control that takes the focus reachable and named, boxes
// described by their hints, masked boxes read with their blank positions, the status bar's
// panels, the grid's cells and the message and question windows' texts.
#include <QAccessible>
#include <QApplication>
#include <QSet>
#include <QtTest>
#include <memory>
#include <string>

#include "app/window_set.h"
#include "program_windows.h"
#include "qtui/qt_desktop.h"
#include "qtui/qt_text.h"
#include "support/find_control.h"
#include "toolkit/application.h"

namespace pregao {

namespace {

// Every interface under a window, depth first.
void Walk(QAccessibleInterface* iface, QList<QAccessibleInterface*>& out) {
  out << iface;
  for (int i = 0; i < iface->childCount(); ++i) {
    if (QAccessibleInterface* child = iface->child(i)) Walk(child, out);
  }
}

QAccessibleInterface* Of(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget);
}

// The widget that really holds Qt's focus for a control's focus widget (a combo's line edit).
QWidget* Holder(QWidget* widget) {
  while (widget->focusProxy() != nullptr) widget = widget->focusProxy();
  return widget;
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    p_ = std::make_unique<ProgramWindows>();
    QVERIFY(p_->ShowMenu());
  }
  void cleanup() { p_.reset(); }

  void everyWindowAndFocusableControlHasAName_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("role");
    QTest::newRow("main") << 0 << static_cast<int>(QAccessible::Window);
    QTest::newRow("proposal") << 1 << static_cast<int>(QAccessible::Window);
    QTest::newRow("supplier") << 2 << static_cast<int>(QAccessible::Window);
    QTest::newRow("question") << 3 << static_cast<int>(QAccessible::Dialog);
    QTest::newRow("message") << 4 << static_cast<int>(QAccessible::Dialog);
    QTest::newRow("price sheet") << 5 << static_cast<int>(QAccessible::Dialog);
  }

  void everyWindowAndFocusableControlHasAName() {
    QFETCH(int, window);
    QFETCH(int, role);
    Form* forms[] = {p_->windows.menuprincipal.get(),       p_->windows.Cadastro01.get(),
                     p_->windows.cadastro_fornecedor.get(), p_->windows.FormPergunta.get(),
                     p_->windows.FormMensagem.get(),        p_->windows.PlanilhaPrecos.get()};
    Form& form = *forms[window];
    // Hidden controls are shown too, so that all of them are read.
    for (const auto& c : form.Controls()) c->visible = true;
    p_->app.Run([&] { form.Show(); });
    p_->desktop.Refresh();

    QAccessibleInterface* top = Of(p_->desktop.WidgetOf(form));
    QCOMPARE(static_cast<int>(top->role()), role);
    const std::string caption = &form == p_->app.MainForm() ? p_->app.title : form.caption;
    QCOMPARE(top->text(QAccessible::Name), ToQString(caption));

    QList<QAccessibleInterface*> all;
    Walk(top, all);
    QSet<QObject*> reached;
    for (QAccessibleInterface* iface : all) {
      reached << iface->object();
      if (iface->state().focusable && !iface->state().invisible) {
        QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(iface->object() != nullptr ? iface->object()->objectName()
                                                       : QStringLiteral("?")));
      }
    }
    for (Control* c : form.TabOrderList()) {
      QWidget* focus = p_->desktop.FocusWidgetOf(*c);
      QVERIFY2(reached.contains(focus), c->Name().c_str());
      for (QWidget* part : {focus, Holder(focus)}) {
        const QString name = Of(part)->text(QAccessible::Name);
        QVERIFY2(!name.trimmed().isEmpty(), c->Name().c_str());
        QCOMPARE(name, ToQString(form.AccessibleNameOf(*c)));
        QCOMPARE(Of(part)->text(QAccessible::Description), ToQString(c->hint));
      }
    }
  }

  // The names of the supplier window in tab order, as a screen reader announces them; the two
  // CPF boxes and the RG box read their labels.
  void supplierWindowReadsItsLabels() {
    Tcadastro_fornecedor& w = *p_->windows.cadastro_fornecedor;
    p_->app.Run([&] { w.Show(); });
    p_->desktop.Refresh();
    struct Expected {
      Control* control;
      QAccessible::Role role;
      const char* name;
    };
    const Expected expected[] = {
        {&w.CodigoEdit, QAccessible::EditableText, "C\xF3\x64igo"},
        {&w.PessoaBox, QAccessible::ComboBox, "Tipo de Pessoa"},
        {&w.CpfEdit, QAccessible::EditableText, "CPF"},
        {&w.CpfRepresentanteEdit, QAccessible::EditableText, "CPF"},
        {&w.RgEdit, QAccessible::EditableText, "RG"},
        {&w.NumPregaoEdit, QAccessible::EditableText, "N\xBA Preg\xE3o"},
        {&w.EmpresaBox, QAccessible::ComboBox, "Micro Empresa?"},
        {&w.ProximoBtn, QAccessible::Button, "Pr\xF3ximo"},
        {&w.OkBtn, QAccessible::Button, "OK"},
        {&w.Paginas, QAccessible::PageTabList, "Principal"},
    };
    for (const Expected& e : expected) {
      QAccessibleInterface* iface = Of(p_->desktop.FocusWidgetOf(*e.control));
      QCOMPARE(iface->role(), e.role);
      QCOMPARE(iface->text(QAccessible::Name), ToQString(e.name));
    }
    // The representative's CPF box is labelled by its own label, not the company's.
    QAccessibleInterface* cpf = Of(p_->desktop.FocusWidgetOf(w.CpfRepresentanteEdit));
    const auto labelled = cpf->relations(QAccessible::Label);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.first().first->object(), p_->desktop.WidgetOf(w.LabelCpfRepresentante));
  }

  // A masked box reads its blank positions; the status bar its panels; the grid its cells.
  void shownTextsAreRead() {
    Tcadastro_fornecedor& w = *p_->windows.cadastro_fornecedor;
    w.IBFornecedor.CreateEmpty();
    w.CpfEdit.readOnly = false;
    p_->app.Run([&] { w.Show(); });
    p_->desktop.Refresh();
    QAccessibleInterface* cpf = Of(p_->desktop.FocusWidgetOf(w.CpfEdit));
    QCOMPARE(cpf->text(QAccessible::Value), QStringLiteral("___.___.___-__"));
    QAccessibleTextInterface* text = cpf->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->characterCount(), 14);
    p_->app.Run([&] { w.CpfEdit.UserEdited("123.45 .   -  "); });
    p_->desktop.Refresh();
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("123.45_.___-__"));
    QVERIFY(cpf->state().editable);

    Tmenuprincipal& m = *p_->windows.menuprincipal;
    m.StatusBar1.panels[0].text = "Localiza o Preg\xE3o a ser Trabalhado";
    m.StatusBar1.panels[3].text = "x";
    m.IBpregao.CreateEmpty();
    m.IBpregao.Insert();
    m.IBpregao.SetText(0, "012/2008");
    m.IBpregao.Post();
    p_->desktop.Refresh();
    QAccessibleInterface* bar = Of(p_->desktop.WidgetOf(m.StatusBar1));
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QCOMPARE(bar->childCount(), 4);
    QCOMPARE(bar->child(0)->text(QAccessible::Name),
             QStringLiteral("Localiza o Preg\u00e3o a ser Trabalhado"));
    QCOMPARE(bar->child(3)->text(QAccessible::Name), QStringLiteral("x"));
    QCOMPARE(bar->indexOfChild(bar->child(3)), 3);

    QAccessibleInterface* grid = Of(p_->desktop.FocusWidgetOf(m.DBGrid1));
    QAccessibleTableInterface* table = grid->tableInterface();
    QVERIFY(table != nullptr);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("012/2008"));
    QCOMPARE(table->columnDescription(0), QStringLiteral("N\u00ba Preg\u00e3o"));
  }

  // The message and question windows read their texts.
  void messageAndQuestionTextsAreRead() {
    for (Form* form : {static_cast<Form*>(p_->windows.FormMensagem.get()),
                       static_cast<Form*>(p_->windows.FormPergunta.get())}) {
      auto& phrase = static_cast<Label&>(*FindControl(*form, "Frase"));
      phrase.caption = "Informe o Campo Raz\xE3o!";
      p_->app.Run([&] { form->Show(); });
      p_->desktop.Refresh();
      QList<QAccessibleInterface*> all;
      Walk(Of(p_->desktop.WidgetOf(*form)), all);
      bool read = false;
      for (QAccessibleInterface* iface : all) {
        read = read ||
               (iface->role() == QAccessible::StaticText &&
                iface->text(QAccessible::Name) == QStringLiteral("Informe o Campo Raz\u00e3o!"));
      }
      QVERIFY2(read, form->ClassName().c_str());
    }
  }

 private:
  std::unique_ptr<ProgramWindows> p_;
};

}  // namespace pregao

QTEST_MAIN(pregao::AccessibilityTest)
#include "accessibility_test.moc"
