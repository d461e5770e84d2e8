// The price history on the real windows: a proposal priced in the price sheet and exported, then
// the same files imported again in a new session, where "Preços Anteriores" brings the prices back
// and the export writes the same return proposal file; and the window "Histórico de Preços" typed
// into, its list found as the words are typed and saved as CSV.
#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/window_set.h"
#include "keyboard.h"
#include "program_windows.h"
#include "qtui/qt_desktop.h"
#include "qtui/qt_text.h"
#include "regional/regional.h"
#include "robot.h"
#include "support/folders.h"
#include "support/temp_dir.h"
#include "tables/proposal_item.h"
#include "toolkit/application.h"

namespace pregao {

namespace {

// Keys to the widget that has Qt's focus in the window (the window itself when none has).
void KeyIn(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focus = window->focusWidget() != nullptr ? window->focusWidget() : window;
  QTest::keyClick(focus, key, modifiers);
}

}  // namespace

class PriceHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    SetTodayProvider([] { return MakeDate(2026, 6, 15); });
    Regional().thousandSeparator = '.';
    p_ = std::make_unique<ProgramWindows>();
    QVERIFY(p_->ShowMenu());
    p_->app.Run([&] { OpenKeptData(p_->app, p_->windows, data_.File("pregao")); });
    QVERIFY(p_->windows.database != nullptr);
    robot_ = &p_->StartRobot();
  }
  void cleanup() {
    p_.reset();
    SetTodayProvider(nullptr);
  }

  void previousPricesComeBackInTheNextSession() {
    TPlanilhaPrecos& sheet = *p_->windows.PlanilhaPrecos;
    // The first session: three items priced and quoted in the sheet, the totals calculated.
    const std::string first = Session([&](QTableView* view) {
      QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
      QTest::keyClick(view, Qt::Key_Down);  // the coffee
      QTest::keyClick(view, Qt::Key_Right);
      QTest::keyClicks(view, QStringLiteral("c"));
      QTest::keyClick(view, Qt::Key_Tab);
      QTest::keyClicks(view, QStringLiteral("8,5"));
      QTest::keyClick(view, Qt::Key_Return);  // the sugar's unit price
      QTest::keyClicks(view, QStringLiteral("4,35"));
      QTest::keyClick(view, Qt::Key_Tab, Qt::ShiftModifier);
      QTest::keyClicks(view, QStringLiteral("c"));
      QTest::keyClick(view, Qt::Key_Tab, Qt::ShiftModifier);
      QTest::keyClicks(view, QStringLiteral("uniao"));
      QTest::keyClick(view, Qt::Key_Return);
      QTest::keyClick(view, Qt::Key_Down);  // the pen
      QTest::keyClick(view, Qt::Key_Right);
      QTest::keyClicks(view, QStringLiteral("c"));
      QTest::keyClick(view, Qt::Key_Tab);
      QTest::keyClicks(view, QStringLiteral("1,2"));
      QTest::keyClick(view, Qt::Key_Return);
      QTest::keyClick(view, Qt::Key_C, Qt::AltModifier);  // "&Calcular Totais"
    });
    QVERIFY(first.find("UNIAO|5|KG|4,35|21,75|COTOU") != std::string::npos);
    QVERIFY(robot_->boxes.contains(QString::fromUtf8("Pregão Transferido.")));

    // The next session: the same files imported anew. The sheet shows each item's last price,
    // "Preços Anteriores" fills brand and unit price, the statuses and totals are given as before.
    QString lastPrice;
    QString lastPriceTip;
    const std::string second = Session([&](QTableView* view) {
      lastPrice = view->model()->index(1, PriceSheet::kLastPrice).data().toString();
      lastPriceTip =
          view->model()->index(1, PriceSheet::kLastPrice).data(Qt::ToolTipRole).toString();
      QCOMPARE(sheet.Precos.CellText(2, PriceSheet::kUnitPrice), std::string());
      QTest::keyClick(view, Qt::Key_A, Qt::AltModifier);  // "Preços &Anteriores"
      QCOMPARE(sheet.Precos.CellText(2, PriceSheet::kUnitPrice), std::string("4,35"));
      QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
      QTest::keyClick(view, Qt::Key_Down);
      QTest::keyClick(view, Qt::Key_Right);
      QTest::keyClicks(view, QStringLiteral("c"));
      QTest::keyClick(view, Qt::Key_Return);
      QTest::keyClicks(view, QStringLiteral("c"));
      QTest::keyClick(view, Qt::Key_Return);
      QTest::keyClick(view, Qt::Key_Down);
      QTest::keyClicks(view, QStringLiteral("c"));
      QTest::keyClick(view, Qt::Key_Return);
      QTest::keyClick(view, Qt::Key_C, Qt::AltModifier);
    });
    QCOMPARE(lastPrice, QStringLiteral("8,50"));
    QVERIFY2(lastPriceTip.contains(QString::fromUtf8("CONCEIÇÃO DO PARÁ")),
             qPrintable(lastPriceTip));
    QCOMPARE(second, first);
    const QString summary = QString::fromUtf8(
        "Preços anteriores: 3 linhas preenchidas, dos pregões 045/2026 (CONCEIÇÃO DO PARÁ), "
        "012/2008 (SÃO JOSÉ).");
    bool told = false;
    for (const QString& box : robot_->boxes) told = told || box.startsWith(summary);
    QVERIFY2(told, qPrintable(robot_->boxes.join(QStringLiteral(" | "))));
    QCOMPARE(robot_->errors, QStringList{});
    QCOMPARE(robot_->unexpected, QStringList{});
  }

  void historyWindowFindsAsTypedAndSavesTheList() {
    PastBid bid;
    bid.pregao = "045/2026";
    bid.municipality = "CONCEI\xC7\xC3O DO PAR\xC1";
    bid.pregaoDate = MakeDate(2026, 5, 15);
    bid.item = "1";
    bid.code = "000200";
    bid.description = "CAF\xC9 TORRADO E MO\xCD\x44O";
    bid.unit = "PCT";
    bid.quantity = 12;
    bid.brand = "MELITTA";
    bid.status = std::string(kStatusCotou);
    bid.unitPrice = 1234.5;
    bid.totalPrice = 14814;
    bid.recordedOn = MakeDate(2026, 6, 1);
    RecordProposal(*p_->windows.database, {bid});
    const std::string csv = data_.File("lista.csv");
    int rows = -1;
    QString cell;
    QString count;
    TFormHistorico& h = HistoryWindow(p_->app, p_->windows);
    robot_->windows.push_back(
        {&h, [&](QWidget* w) {
           QTRY_COMPARE(QApplication::focusWidget(), p_->desktop.FocusWidgetOf(h.BuscaEdit));
           auto* view = w->findChild<QTableView*>(QStringLiteral("Lista"));
           QCOMPARE(view->model()->rowCount(), 0);
           Keys(QStringLiteral("cafe mo"));  // prefixes, the accent left out
           rows = view->model()->rowCount();
           cell = view->model()->index(0, PastBidList::kDescription).data().toString();
           count = ToQString(h.Quantos.caption);
           robot_->files = {QString::fromStdString(csv)};
           Key(Qt::Key_C, Qt::AltModifier);  // "Salvar &CSV"
           KeyIn(w, Qt::Key_Escape);
         }});
    QTest::keyClick(p_->desktop.FocusWidgetOf(p_->menu.BuscarPregaoBtn), Qt::Key_H,
                    Qt::AltModifier);
    QVERIFY(robot_->windows.empty());
    QCOMPARE(rows, 1);
    QCOMPARE(cell, QString::fromUtf8("CAFÉ TORRADO E MOÍDO"));
    QCOMPARE(count, QStringLiteral("1 lance encontrado."));
    const std::string written = ReadBytes(csv);
    QVERIFY(written.starts_with("\xEF\xBB\xBF"));
    QVERIFY(written.ends_with(
        QString::fromUtf8("15/05/2026;CONCEIÇÃO DO PARÁ;045/2026;1;000200;CAFÉ TORRADO E MOÍDO;"
                          "PCT;MELITTA;1.234,50;COTOU;;\r\n")
            .toStdString()));
    QCOMPARE(robot_->errors, QStringList{});
    QCOMPARE(robot_->unexpected, QStringList{});
  }

 private:
  // One session of the road's files: imported, the proposal window opened and the price sheet
  // from it (Alt+N), where work runs on the sheet's view; then the export into a folder of its
  // own, the save dialogs cancelled. Answers the return proposal file's bytes.
  std::string Session(const std::function<void(QTableView*)>& work) {
    robot_->files = {QString::fromStdString(Fixture("road_pregao.for")),
                     QString::fromStdString(Fixture("road_proposta.for"))};
    QTest::mouseClick(p_->desktop.WidgetOf(p_->menu.ImportarBtn), Qt::LeftButton);
    p_->desktop.WidgetOf(p_->menu)->activateWindow();
    if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; })) return {};
    TCadastro01& proposal = *p_->windows.Cadastro01;
    TPlanilhaPrecos& sheet = *p_->windows.PlanilhaPrecos;
    robot_->windows.push_back({&proposal, [](QWidget* w) {
                                 // From an event of its own, so that the user answers the sheet.
                                 QTimer::singleShot(0, w, [w] {
                                   KeyIn(w, Qt::Key_N, Qt::AltModifier);
                                   KeyIn(w, Qt::Key_Escape);
                                 });
                               }});
    robot_->windows.push_back({&sheet, [&](QWidget* w) {
                                 auto* view = w->findChild<QTableView*>(QStringLiteral("Planilha"));
                                 QTRY_COMPARE(QApplication::focusWidget(), view);
                                 work(view);
                                 QTest::keyClick(view, Qt::Key_Escape);
                               }});
    p_->app.Run([&] { proposal.ShowModal(); });
    if (!robot_->windows.empty()) return "(a window did not come up)";
    const TempDir out;
    {
      InFolder here(PathOf(out.File("")));
      p_->menu.CopiarArquivosBtn.visible = true;
      p_->desktop.Refresh();
      QTest::mouseClick(p_->desktop.WidgetOf(p_->menu.CopiarArquivosBtn), Qt::LeftButton);
    }
    return ReadBytes(out.File("2_Ret_Proposta_045_2026CONCEI\xC3\x87\xC3\x83O DO PAR\xC3\x81"));
  }

  TempDir data_;
  std::unique_ptr<ProgramWindows> p_;
  Robot* robot_ = nullptr;
};

}  // namespace pregao

QTEST_MAIN(pregao::PriceHistoryTest)
#include "price_history_test.moc"
