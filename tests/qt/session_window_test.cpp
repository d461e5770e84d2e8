// "Sessão do Pregão" on the real widgets: the main window's button in free space, a short session
// typed from the keyboard (best offers, lances, Alt+D, a result), the readjusted proposal saved and
// read back with pdftotext (where the machine has it: under Wine the file is only checked to be a
// PDF), and what was typed found again when the window opens anew.
#include "app/session_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "keyboard.h"
#include "pdf_text.h"
#include "program_windows.h"
#include "regional/regional.h"
#include "robot.h"
#include "support/proposal_rows.h"
#include "support/temp_dir.h"

namespace pregao {

class SessionWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    SetTodayProvider([] { return MakeDate(2026, 12, 18); });
    data_ = std::make_unique<TempDir>();
    p_ = std::make_unique<ProgramWindows>();
    StoreOpening opening = Database::Open(data_->File("dados"));
    QVERIFY(opening.database != nullptr);
    p_->windows.database = std::move(opening.database);
    QVERIFY(p_->ShowMenu());
    robot_ = &p_->StartRobot();
    Session& s = p_->windows.session;
    rows_ = std::make_unique<ProposalRows>(ProposalRows{s.IBpregao, s.IBProposta, s.IBFornecedor});
    rows_->Open();
    rows_->Pregao("012/2008", MakeDate(2008, 3, 5), "CIDADE", "76105675000167");
    rows_->Supplier("012/2008");  // a microempresa
    rows_->Add({.item = "1", .description = "CANETA ESFEROGRAFICA AZUL", .unitPrice = 2.5});
    rows_->Add({.item = "2", .description = "PAPEL A4", .quantity = 50, .unitPrice = 24.71});
    rows_->Add({.item = "3", .description = "GRAMPEADOR", .quantity = 3, .unitPrice = 30});
    p_->menu.NumeroPregaoEdit.SetText("012/2008");
    TFormSessaoPregao& w = SessionWindow(p_->app, p_->windows);
    w.clock = [] { return platform::LocalTime{{2026, 12, 18}, 10, 37, 30}; };
  }
  void cleanup() {
    rows_.reset();
    p_.reset();
    data_.reset();
    SetTodayProvider({});
  }

  // The button sits in free space: no control of the main window under it, none moved, the tab
  // order as it was, and an access letter of its own.
  void buttonInFreeSpace() {
    Tmenuprincipal& m = p_->menu;
    QWidget* button = p_->desktop.WidgetOf(m.SessaoBtn);
    QVERIFY(button->isVisible());
    QCOMPARE(button->geometry(), QRect(138, 138, 143, 33));
    m.ShowExportButton();  // the buttons that show later too
    p_->desktop.Refresh();
    for (const auto& c : m.Controls()) {
      if (c.get() == &m.SessaoBtn || c->Kind() == ControlKind::Picture) continue;
      QVERIFY2(!p_->desktop.WidgetOf(*c)->geometry().intersects(button->geometry()),
               c->Name().c_str());
      QVERIFY(c->AccessKey() != 'G');
    }
    QCOMPARE(m.SessaoBtn.AccessKey(), 'G');
    const std::vector<Control*> order = m.TabOrderList();
    QVERIFY(std::find(order.begin(), order.end(), &m.SessaoBtn) == order.end() ||
            !m.SessaoBtn.tabStop);
  }

  void sessionFromTheKeyboardAndTheReadjustedProposal() {
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("readequada.pdf"));
    TFormSessaoPregao& w = SessionWindow(p_->app, p_->windows);
    QString situation;
    // After a box or a dialog the window is active again before the next key.
    const auto active = [&] {
      QWidget* window = p_->desktop.WidgetOf(w);
      window->activateWindow();
      QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    };
    robot_->windows.push_back({&w, [&](QWidget*) {
                                 QCOMPARE(QApplication::focusWidget(),
                                          p_->desktop.WidgetOf(w.Planilha));
                                 // Item 1: its floor, the others' best offer, the lance.
                                 w.Planilha.SetCell(0, SessionSheet::kFloor);
                                 Keys(QStringLiteral("2,20"));
                                 Key(Qt::Key_Return);
                                 w.Planilha.SetCell(0, SessionSheet::kBest);
                                 Keys(QStringLiteral("2,40"));
                                 Key(Qt::Key_Return);
                                 Keys(QStringLiteral("2,35"));
                                 Key(Qt::Key_Return);
                                 // The others answer, a larger company's offer.
                                 Keys(QStringLiteral("2,30"));
                                 Key(Qt::Key_Tab);
                                 Keys(QStringLiteral("S"));
                                 Key(Qt::Key_Return);
                                 situation = QString::fromLatin1(w.Situacao.caption);
                                 if (!qEnvironmentVariableIsEmpty("PREGAO_SESSION_SHOT")) {
                                   p_->desktop.Refresh();
                                   p_->desktop.WidgetOf(w)->window()->grab().save(
                                       qEnvironmentVariable("PREGAO_SESSION_SHOT"));
                                 }
                                 // Covered; then won.
                                 w.Planilha.SetCell(0, SessionSheet::kLance);
                                 active();
                                 Keys(QStringLiteral("2,29"));
                                 Key(Qt::Key_Return);
                                 w.Planilha.SetCell(0, SessionSheet::kResult);
                                 Keys(QStringLiteral("a"));
                                 Key(Qt::Key_Return);
                                 // Item 2: declined with Alt+D; item 3: won at the proposal.
                                 Key(Qt::Key_D, Qt::AltModifier);
                                 active();
                                 w.Planilha.SetCell(2, SessionSheet::kResult);
                                 Keys(QStringLiteral("arr"));
                                 Key(Qt::Key_Return);
                                 robot_->files.push_back(path);
                                 Key(Qt::Key_R, Qt::AltModifier);
                                 active();
                                 Key(Qt::Key_Escape);
                               }});
    QTest::mouseClick(p_->desktop.WidgetOf(p_->menu.SessaoBtn), Qt::LeftButton);
    QVERIFY(robot_->unexpected.isEmpty());
    QVERIFY2(robot_->errors.isEmpty(), qPrintable(robot_->errors.join('\n')));
    QVERIFY(!w.Visible());
    QCOMPARE(situation,
             QString::fromLatin1("Item 1: Seu \xFAltimo lance est\xE1 2,2% (R$ 0,05) acima da "
                                 "melhor oferta. A melhor oferta est\xE1 R$ 0,10 acima do seu "
                                 "piso.\rEmpate ficto: como ME/EPP, pode cobrir a oferta "
                                 "da empresa maior at\xE9 10:42."));
    QVERIFY(Bytes(path).startsWith("%PDF-"));
    // For the README: the window as it was, and the paper beside it.
    if (!qEnvironmentVariableIsEmpty("PREGAO_SESSION_SHOT")) {
      QFile::copy(path, qEnvironmentVariable("PREGAO_SESSION_SHOT") + QStringLiteral(".pdf"));
    }
    if (HavePdfToText()) {
      const QString text = PdfText(path);
      for (const char* part :
           {"PROPOSTA READEQUADA", "Pregão nº 012/2008", "Data: 05/03/2008",
            "PAPELARIA CENTRAL LTDA", "CANETA ESFEROGRAFICA AZUL", "R$ 2,29", "R$ 22,90",
            "GRAMPEADOR", "R$ 90,00", "Valor total da proposta readequada: R$ 112,90",
            "(cento e doze reais e noventa centavos)", "18 de dezembro de 2026", "JOSE DA SILVA",
            "Página 1 de 1"}) {
        QVERIFY2(text.contains(QString::fromUtf8(part)), part);
      }
      QVERIFY(!text.contains(QStringLiteral("PAPEL A4")));  // declined
    }

    // Opened again: what was typed is there.
    QString lance;
    robot_->windows.push_back({&w, [&](QWidget*) {
                                 lance =
                                     QString::fromLatin1(w.Itens.CellText(0, SessionSheet::kLance));
                                 Key(Qt::Key_Escape);
                               }});
    QTest::mouseClick(p_->desktop.WidgetOf(p_->menu.SessaoBtn), Qt::LeftButton);
    QCOMPARE(lance, QString::fromLatin1("2,29 \xE0s 10:37"));
  }

 private:
  std::unique_ptr<TempDir> data_;
  std::unique_ptr<ProgramWindows> p_;
  Robot* robot_ = nullptr;
  std::unique_ptr<ProposalRows> rows_;
};

}  // namespace pregao

QTEST_MAIN(pregao::SessionWindowTest)
#include "session_window_test.moc"
