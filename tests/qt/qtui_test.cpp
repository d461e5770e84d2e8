// The real widgets wired to the model, on the offscreen platform: keys, clicks and edits reach the
// model, and what the model decides (texts, focus, current row) comes back into the widgets.
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "qtui/picture_resources.h"
#include "qtui/qt_desktop.h"
#include "qtui/renderer.h"
#include "qtui/widgets.h"
#include "tables/table.h"
#include "toolkit/application.h"
#include "toolkit/form_model.h"
#include "toolkit/sheet.h"

namespace pregao {

namespace {

// The mean difference of two pictures of the same size, over every channel of every pixel.
double MeanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
    }
  }
  return sum / (4.0 * a.width() * a.height());
}

std::vector<FieldDef> TestFields() {
  return {
      FieldDef{"NOME", FieldKind::String, 20, "Nome", "", ""},
      FieldDef{"CPF", FieldKind::String, 14, "CPF", "", "999.999.999-99;1;_"},
      FieldDef{"DATA", FieldKind::Date, 0, "Data", "", ""},
  };
}

// The cells of a sheet of three rows: a read-only code, a brand in capitals of up to 10
// characters, a price of digits and a comma.
class TestCells : public SheetData {
 public:
  TestCells() {
    columns_.resize(3);
    columns_[0].title =
        "C\xF3"
        "digo";
    columns_[1].title = "Marca";
    columns_[1].width = 150;
    columns_[1].editable = true;
    columns_[1].upperCase = true;
    columns_[1].maxLength = 10;
    columns_[2].title = "Pre\xE7o";
    columns_[2].editable = true;
    columns_[2].number = true;
    columns_[2].keys = "0123456789,";
  }
  std::vector<std::vector<std::string>> cells{{"1", "", ""}, {"2", "", ""}, {"3", "", ""}};

  const std::vector<SheetColumn>& Columns() const override { return columns_; }
  std::size_t RowCount() const override { return cells.size(); }
  std::string CellText(std::size_t row, int column) const override {
    return cells[row][static_cast<std::size_t>(column)];
  }
  std::string EditText(std::size_t row, int column) const override { return CellText(row, column); }
  bool StoreCell(std::size_t row, int column, std::string_view text) override {
    cells[row][static_cast<std::size_t>(column)] = std::string(text);
    return true;
  }
  void Paste(std::size_t row, int column, std::string_view text, bool spellable) override {
    (void)spellable;
    cells[row][static_cast<std::size_t>(column)] = "BLOCK " + std::string(text);
  }
  void Undo() override {}

 private:
  std::vector<SheetColumn> columns_;
};

// A window of two boxes, a masked box bound to a table, a button with an access key and a grid
// over the same table of three rows; Enter acts as Tab. A sheet, hidden, takes the grid's place
// when a test shows it.
struct Fixture {
  QtDesktop desktop;
  Application app{desktop};
  Table table{"IBtest", TestFields()};
  DataLink link{"Datatest", table};
  Form form{app, "TTestWindow"};
  EditBox& name = form.Add<EditBox>("EdName");
  EditBox& other = form.Add<EditBox>("EdOther");
  EditBox& cpf = form.Add<EditBox>("EdCpf");
  Button& ok = form.Add<Button>("OkBtn");
  Grid& grid = form.Add<Grid>("Grid1");
  ComboBox& status = form.Add<ComboBox>("CbStatus");
  TestCells cells;
  Sheet& sheet = form.Add<Sheet>("Sheet1");
  int clicks = 0;
  int doubleClicks = 0;
  std::vector<std::string> trace;

  Fixture() {
    desktop.SetApplication(app);
    app.AddForm(form);
    form.clientWidth = 420;
    form.clientHeight = 260;
    form.keyPreview = true;
    form.OnKeyPress = [this](char& key) { form.EnterActsAsTab(key); };

    name.SetBounds(8, 8, 150, 21);
    name.upperCase = true;
    name.tabOrder = 0;
    name.OnExit = [this] { trace.push_back("EdName exit"); };
    other.SetBounds(8, 36, 150, 21);
    other.tabOrder = 1;
    cpf.SetBounds(8, 64, 150, 21);
    cpf.tabOrder = 2;
    cpf.Bind(link, "CPF");
    ok.SetBounds(170, 8, 90, 27);
    ok.caption = "&OK";
    ok.tabOrder = 3;
    ok.OnClick = [this] {
      ++clicks;
      trace.push_back("OkBtn click");
    };
    grid.SetBounds(8, 100, 400, 120);
    grid.tabOrder = 4;
    grid.link = &link;
    grid.OnDblClick = [this] { ++doubleClicks; };
    status.SetBounds(170, 64, 120, 23);
    status.tabOrder = 5;
    status.upperCase = true;
    status.items = {"COTOU", "N\xC3O COTOU"};
    sheet.SetBounds(8, 100, 400, 120);
    sheet.tabOrder = 6;
    sheet.data = &cells;
    sheet.visible = false;

    table.CreateEmpty();
    for (const char* nome : {"ANA", "BRUNO", "CARLA"}) {
      table.Insert();
      table.SetText(0, nome);
      table.SetDate(2, MakeDate(2008, 3, 14));
      table.Post();
    }
  }
  ~Fixture() { desktop.ReleaseForms(); }

  QWidget* Widget(const Control& c) const { return desktop.WidgetOf(c); }
  QLineEdit* Edit(const Control& c) const { return qobject_cast<QLineEdit*>(Widget(c)); }
  QTableView* View() const { return qobject_cast<QTableView*>(Widget(grid)); }
};

// Types text as a keyboard would, accented letters and all (QTest::keyClicks takes ASCII only).
void Type(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    const char16_t upper = ch.toUpper().unicode();
    const auto key = upper <= 0xFF ? static_cast<Qt::Key>(upper) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, widget, key, QString(ch), Qt::NoModifier);
  }
}

}  // namespace

class QtUiTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    f_ = std::make_unique<Fixture>();
    f_->form.Show();
    QWidget* top = f_->desktop.WidgetOf(f_->form);
    QVERIFY(QTest::qWaitForWindowActive(top));
    f_->desktop.Refresh();  // as the event loop's start does
  }
  void cleanup() { f_.reset(); }

  void widgetsCarryTheControlNames() {
    QWidget* top = f_->desktop.WidgetOf(f_->form);
    QCOMPARE(top->objectName(), QStringLiteral("TTestWindow"));
    QCOMPARE(top->findChild<QLineEdit*>(QStringLiteral("EdCpf")), f_->Edit(f_->cpf));
    QCOMPARE(top->findChild<QTableView*>(QStringLiteral("Grid1")), f_->View());
    QCOMPARE(f_->Widget(f_->ok)->geometry(), QRect(170, 8, 90, 27));
    QCOMPARE(top->windowTitle(), QStringLiteral("Pregao"));  // the main window shows the title
  }

  // Typed characters go through the model; its upper case comes back into the widget, and a
  // character without a Windows-1252 byte is refused.
  void typingReachesTheModel() {
    QLineEdit* edit = f_->Edit(f_->name);
    QCOMPARE(QApplication::focusWidget(), edit);
    Type(edit, QStringLiteral("jo\u00e3o"));
    QCOMPARE(f_->name.Text(), std::string("JO\xC3O"));
    QCOMPARE(edit->text(), QStringLiteral("JO\u00c3O"));
    QCOMPARE(edit->cursorPosition(), 4);

    Type(edit, QStringLiteral("\u0142"));  // l with stroke: no Windows-1252 byte
    QCOMPARE(f_->name.Text(), std::string("JO\xC3O"));
    QCOMPARE(edit->text(), QStringLiteral("JO\u00c3O"));

    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(f_->name.Text(), std::string("O\xC3"));
  }

  // Enter and Tab move the model's focus in its tab order, and Qt's focus follows; Enter on the
  // focused button presses it.
  void focusFollowsTheModel() {
    struct Step {
      int key;
      Qt::KeyboardModifiers mods;
      const char* expected;
    };
    const Step steps[] = {
        {Qt::Key_Return, Qt::NoModifier, "EdOther"},     {Qt::Key_Tab, Qt::NoModifier, "EdCpf"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "EdOther"}, {Qt::Key_Enter, Qt::NoModifier, "EdCpf"},
        {Qt::Key_Tab, Qt::NoModifier, "OkBtn"},          {Qt::Key_Tab, Qt::NoModifier, "Grid1"},
        {Qt::Key_Tab, Qt::NoModifier, "CbStatus"},       {Qt::Key_Tab, Qt::NoModifier, "EdName"},
    };
    for (const Step& step : steps) {
      QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(step.key), step.mods);
      QVERIFY(f_->form.ActiveControl() != nullptr);
      QCOMPARE(QString::fromStdString(f_->form.ActiveControl()->Name()),
               QString::fromLatin1(step.expected));
      QCOMPARE(QApplication::focusWidget(), f_->Widget(*f_->form.ActiveControl()));
    }
    QCOMPARE(f_->clicks, 0);
    f_->ok.SetFocus();
    f_->desktop.Refresh();
    QCOMPARE(QApplication::focusWidget(), f_->Widget(f_->ok));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(f_->clicks, 1);
    QCOMPARE(f_->form.ActiveControl(), &f_->ok);
  }

  // Alt + the access letter presses the button through the model; the box keeps the focus and
  // its leave rule does not run.
  void accessKeyPressesTheButton() {
    QLineEdit* edit = f_->Edit(f_->name);
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QTest::keyClick(edit, Qt::Key_O, Qt::AltModifier);
    QCOMPARE(f_->clicks, 1);
    QCOMPARE(f_->trace, std::vector<std::string>{"OkBtn click"});
    QCOMPARE(f_->form.ActiveControl(), &f_->name);
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->text(), QStringLiteral("AB"));       // the letter was not typed
    QTest::keyClick(edit, Qt::Key_X, Qt::AltModifier);  // no button answers
    QCOMPARE(f_->clicks, 1);
    QCOMPARE(edit->text(), QStringLiteral("AB"));
  }

  // A combo box takes typed text through the model (upper case) and list entries picked with
  // the arrow keys.
  void comboTypesAndPicks() {
    auto* combo = qobject_cast<QComboBox*>(f_->Widget(f_->status));
    f_->status.SetFocus();
    f_->desktop.Refresh();
    QCOMPARE(QApplication::focusWidget(), combo);
    Type(combo, QStringLiteral("n\u00e3o"));
    QCOMPARE(f_->status.Text(), std::string("N\xC3O"));
    QCOMPARE(combo->currentText(), QStringLiteral("N\u00c3O"));
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(f_->status.Text(), std::string("COTOU"));
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(f_->status.Text(), std::string("N\xC3O COTOU"));
    QCOMPARE(combo->currentText(), QStringLiteral("N\u00c3O COTOU"));
    QCOMPARE(f_->form.ActiveControl(), &f_->status);
    // The arrow keys go on from the entry that the box shows, whatever was picked before: a text
    // set by the program (another row's) that is no entry starts again from the first one.
    f_->status.SetText("");
    f_->desktop.Refresh();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(f_->status.Text(), std::string("COTOU"));
    f_->status.SetText("N\xC3O COTOU");
    f_->desktop.Refresh();
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(f_->status.Text(), std::string("COTOU"));
  }

  // A masked box shows "_" where nothing was typed and gives the model blanks there; leaving it
  // stores the text, blanks and punctuation included.
  void maskedBoxGivesBlanks() {
    QLineEdit* edit = f_->Edit(f_->cpf);
    QCOMPARE(edit->displayText(), QStringLiteral("___.___.___-__"));
    f_->cpf.SetFocus();
    f_->desktop.Refresh();
    QCOMPARE(QApplication::focusWidget(), edit);
    QTest::keyClicks(edit, QStringLiteral("1234"));
    QCOMPARE(f_->cpf.Text(), std::string("123.4  .   -  "));
    QCOMPARE(edit->displayText(), QStringLiteral("123.4__.___-__"));
    QTest::keyClick(edit, Qt::Key_A);  // no letters in a digit position
    QCOMPARE(f_->cpf.Text(), std::string("123.4  .   -  "));
    QCOMPARE(f_->table.State(), TableState::Edit);  // typing started editing the row
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(f_->form.ActiveControl(), &f_->ok);
    QCOMPARE(std::string(f_->table.AsString(1)), std::string("123.4  .   -  "));
  }

  // The grid shows the table's rows and titles; its current row is the table's cursor, both ways.
  void gridFollowsTheCursor() {
    QTableView* view = f_->View();
    QAbstractItemModel* model = view->model();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    // Each row is placed in front of the one posted before it.
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("CARLA"));
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("ANA"));
    QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("14/03/2008"));
    QCOMPARE(view->currentIndex().row(), 0);

    f_->table.Last();
    f_->desktop.Refresh();
    QCOMPARE(view->currentIndex().row(), 2);

    const QRect row1 = view->visualRect(model->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row1.center());
    QCOMPARE(f_->table.RecNo(), std::size_t{1});
    QCOMPARE(f_->form.ActiveControl(), &f_->grid);
    QCOMPARE(QApplication::focusWidget(), view);
    QCOMPARE(f_->trace, std::vector<std::string>{"EdName exit"});

    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(f_->table.RecNo(), std::size_t{2});

    // A double click: the first click chooses the row, the second one double-clicks it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row1.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row1.center());
    QCOMPARE(f_->doubleClicks, 1);
    QCOMPARE(f_->table.RecNo(), std::size_t{1});
  }

  // A cell is edited in a real text box whose every change goes through the model: typing on a
  // cell opens the box, the caret moves and selects inside it, an accent composed by an input
  // method or carried by a key goes in, the column's capitals and length apply, Enter stores and
  // moves down, Esc drops the edit.
  void sheetCellEditsInATextBox() {
    f_->grid.visible = false;
    f_->sheet.visible = true;
    f_->sheet.SetCell(0, 1);
    f_->sheet.SetFocus();
    f_->desktop.Refresh();
    auto* view = qobject_cast<QTableView*>(f_->Widget(f_->sheet));
    auto* edit = view->findChild<QLineEdit*>(QStringLiteral("Sheet1.edit"));
    QVERIFY(edit != nullptr);
    QCOMPARE(QApplication::focusWidget(), view);
    QVERIFY(!edit->isVisible());

    Type(view, QStringLiteral("a"));  // on the cell: its edit starts with the character
    QVERIFY(edit->isVisible());
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(view->visualRect(view->model()->index(0, 1)).contains(edit->geometry().center()),
             true);
    QCOMPARE(edit->text(), QStringLiteral("A"));
    QCOMPARE(edit->cursorPosition(), 1);
    Type(QApplication::focusWidget(), QStringLiteral("cme"));
    QCOMPARE(edit->text(), QStringLiteral("ACME"));
    QCOMPARE(f_->sheet.EditingText(), std::string("ACME"));
    // Home, then a character: it goes in at the start, and the cell stays where it is.
    QTest::keyClick(edit, Qt::Key_Home);
    QCOMPARE(f_->sheet.EditingCaret(), std::size_t{0});
    Type(edit, QStringLiteral("x"));
    QCOMPARE(edit->text(), QStringLiteral("XACME"));
    QCOMPARE(edit->cursorPosition(), 1);
    QCOMPARE(f_->sheet.Column(), 1);
    // Part of the text selected with Shift+arrows and typed over.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(edit->selectedText(), QStringLiteral("ME"));
    Type(edit, QStringLiteral("b "));
    QCOMPARE(f_->sheet.EditingText(), std::string("XACB "));
    // A dead key's accent: composed by the input method, or carried by the key (Windows).
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("\u00e9"));
    QApplication::sendEvent(edit, &composed);
    Type(edit, QStringLiteral("\u00e1"));
    QCOMPARE(f_->sheet.EditingText(), std::string("XACB \xC9\xC1"));
    QCOMPARE(edit->text(), QStringLiteral("XACB \u00c9\u00c1"));
    // A character the code page lacks, and one past the column's 10, are refused.
    Type(edit, QStringLiteral("\u0142"));
    Type(edit, QStringLiteral("1234"));
    QCOMPARE(f_->sheet.EditingText(), std::string("XACB \xC9\xC1"
                                                  "123"));
    QCOMPARE(edit->text(), QStringLiteral("XACB \u00c9\u00c1"
                                          "123"));
    QCOMPARE(edit->cursorPosition(), 10);
    // Ctrl+Backspace takes the word before the caret.
    QTest::keyClick(edit, Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(f_->sheet.EditingText(), std::string("XACB "));

    // Enter stores the cell and moves down; the box closes and the sheet has Qt's focus back.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(f_->cells.cells[0][1], std::string("XACB "));
    QCOMPARE(f_->sheet.Row(), std::size_t{1});
    QVERIFY(!f_->sheet.Editing());
    QVERIFY(!edit->isVisible());
    QCOMPARE(QApplication::focusWidget(), view);
    QCOMPARE(view->currentIndex(), view->model()->index(1, 1));

    // Esc drops an edit: the cell keeps its text.
    Type(view, QStringLiteral("z"));
    QCOMPARE(edit->text(), QStringLiteral("Z"));
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(!f_->sheet.Editing());
    QVERIFY(!edit->isVisible());
    QCOMPARE(f_->cells.cells[1][1], std::string());
    QCOMPARE(QApplication::focusWidget(), view);

    // An accent composed on a cell that is not being edited starts its edit.
    QInputMethodEvent onCell;
    onCell.setCommitString(QStringLiteral("\u00e9"));
    QApplication::sendEvent(view, &onCell);
    QCOMPARE(f_->sheet.EditingText(), std::string("\xC9"));
    QCOMPARE(edit->text(), QStringLiteral("\u00c9"));
    QTest::keyClick(edit, Qt::Key_Escape);

    // Outside an edit the arrows move between cells; F2 edits the cell's text, the caret at its
    // end; Ctrl+V in the box pastes into its text (a spreadsheet's cell without its line end),
    // Up stores it and moves up.
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(f_->sheet.Row(), std::size_t{0});
    QTest::keyClick(view, Qt::Key_F2);
    QCOMPARE(edit->text(), QStringLiteral("XACB "));
    QCOMPARE(edit->cursorPosition(), 5);
    QGuiApplication::clipboard()->setText(QStringLiteral("bic\r\n"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("XACB BIC"));
    QTest::keyClick(edit, Qt::Key_Right);  // the end of the text: still the same cell
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(f_->cells.cells[0][1], std::string("XACB BIC"));
    QCOMPARE(f_->sheet.Row(), std::size_t{1});
    // A price takes only its keys, on the cell and in the box.
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(f_->sheet.Column(), 2);
    Type(view, QStringLiteral("x"));
    QVERIFY(!f_->sheet.Editing());
    Type(view, QStringLiteral("12a,5"));
    QCOMPARE(edit->text(), QStringLiteral("12,5"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(f_->cells.cells[1][2], std::string("12,5"));
    // A double click edits a cell's text as it stands.
    const QPoint brand = view->visualRect(view->model()->index(0, 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, brand);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, brand);
    QVERIFY(edit->isVisible());
    QCOMPARE(edit->text(), QStringLiteral("XACB BIC"));
    QCOMPARE(QApplication::focusWidget(), edit);
  }

  // A handler that adds many rows, one notification each, costs the view one reset.
  void gridGathersChangesIntoOneReset() {
    QSignalSpy resets(f_->View()->model(), &QAbstractItemModel::modelReset);
    f_->desktop.GetRenderer().Forward(f_->form, [this] {
      for (int i = 0; i < 1000; ++i) {
        f_->table.Insert();
        f_->table.SetText(0, "ROW");
        f_->table.Post();
      }
    });
    QCOMPARE(resets.count(), 1);
    QCOMPARE(f_->View()->model()->rowCount(), 1003);
    QCOMPARE(f_->View()->currentIndex().row(), static_cast<int>(f_->table.RecNo()));
  }

  // A mouse press on a button moves the focus to it first (the box's leave rule runs), then the
  // release over it presses it.
  void mousePressFocusesTheButtonFirst() {
    QWidget* button = f_->Widget(f_->ok);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(f_->trace, (std::vector<std::string>{"EdName exit", "OkBtn click"}));
    QCOMPARE(f_->form.ActiveControl(), &f_->ok);
    QCOMPARE(QApplication::focusWidget(), button);
  }

  // A press whose focus move shows a window modally (a leave rule) and still leaves the focus on
  // the button acts once that window has closed: the window took the press's release.
  void pressThatShowsAWindowActsWhenItCloses() {
    Form dialog(f_->app, "TDialog");
    dialog.border = BorderStyle::Dialog;
    dialog.clientWidth = 120;
    dialog.clientHeight = 60;
    bool shown = false;
    f_->name.OnExit = [&] {
      QTimer::singleShot(0, [&] {
        shown = f_->desktop.WidgetOf(dialog)->isVisible();
        dialog.Close();
      });
      dialog.ShowModal();
    };
    QTest::mouseClick(f_->Widget(f_->ok), Qt::LeftButton);
    QVERIFY(shown);
    QCOMPARE(f_->clicks, 1);
    QCOMPARE(f_->form.ActiveControl(), &f_->ok);
    QVERIFY(QTest::qWaitForWindowActive(f_->desktop.WidgetOf(f_->form)));
    QCOMPARE(QApplication::focusWidget(), f_->Widget(f_->ok));
    QTest::mouseClick(f_->Widget(f_->ok), Qt::LeftButton);  // the next press acts once more
    QCOMPARE(f_->clicks, 2);
    f_->desktop.ReleaseForms();  // before the dialog goes
  }

  // While a window is shown modally, keys and clicks sent to a window beneath it reach nothing,
  // whichever widget Qt handed them to.
  void windowBeneathAModalOneTakesNoInput() {
    Form dialog(f_->app, "TDialog");
    dialog.border = BorderStyle::Dialog;
    dialog.clientWidth = 120;
    dialog.clientHeight = 60;
    QTimer::singleShot(0, [&] {
      QTest::keyClicks(f_->Widget(f_->name), QStringLiteral("ab"));
      QTest::keyClick(f_->Widget(f_->name), Qt::Key_Return);
      QTest::keyClick(f_->Widget(f_->name), Qt::Key_O, Qt::AltModifier);
      QTest::mouseClick(f_->Widget(f_->ok), Qt::LeftButton);
      dialog.Close();
    });
    dialog.ShowModal();
    QCOMPARE(f_->clicks, 0);
    QCOMPARE(f_->form.ActiveControl(), &f_->name);
    QCOMPARE(f_->name.Text(), std::string());
    QVERIFY(f_->trace.empty());
    QTest::keyClick(f_->Widget(f_->name), Qt::Key_O, Qt::AltModifier);  // once it has gone
    QCOMPARE(f_->clicks, 1);
    f_->desktop.ReleaseForms();  // before the dialog goes
  }

  // A second window shown modally runs until the model hides it; its close box goes to the
  // model's Close, and the focus comes back to the main window's control.
  void modalWindowAndCloseBox() {
    Form dialog(f_->app, "TDialog");
    dialog.caption = "Mensagem";
    dialog.border = BorderStyle::Dialog;
    dialog.position = FormPosition::ScreenCenter;
    dialog.clientWidth = 200;
    dialog.clientHeight = 80;
    Button& close = dialog.Add<Button>("BtnOk");
    close.caption = "&OK";
    close.SetBounds(60, 40, 75, 25);
    int closed = 0;
    dialog.OnClose = [&closed] { ++closed; };

    bool active = false;
    QString title;
    QWidget* focused = nullptr;
    QTimer::singleShot(0, [&] {
      QWidget* top = f_->desktop.WidgetOf(dialog);
      active = QTest::qWaitForWindowActive(top);
      title = top->windowTitle();
      focused = QApplication::focusWidget();
      QCloseEvent event;
      QApplication::sendEvent(top, &event);
    });
    dialog.ShowModal();
    QVERIFY(active);
    QCOMPARE(title, QStringLiteral("Mensagem"));
    QCOMPARE(focused, f_->desktop.WidgetOf(close));
    QCOMPARE(closed, 1);
    QVERIFY(!dialog.Visible());
    QVERIFY(!f_->desktop.WidgetOf(dialog)->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(f_->desktop.WidgetOf(f_->form)));
    QCOMPARE(QApplication::focusWidget(), f_->Widget(f_->name));
    f_->desktop.ReleaseForms();  // before the dialog goes
  }

  // A panel draws its caption where its alignment puts it: a left-aligned one from its left edge,
  // a centred one about its middle.
  void panelCaptionFollowsItsAlignment() {
    Form bars(f_->app, "TBars");
    bars.clientWidth = 320;
    bars.clientHeight = 60;
    Panel& left = bars.Add<Panel>("Left");
    Panel& centred = bars.Add<Panel>("Centred");
    left.SetBounds(0, 0, 320, 19);
    left.alignment = TextAlign::Left;
    centred.SetBounds(0, 30, 320, 19);
    for (Panel* p : {&left, &centred}) {
      p->caption = "Mensagem";
      p->color = colors::White;
    }
    bars.Show();
    QVERIFY(QTest::qWaitForWindowExposed(f_->desktop.WidgetOf(bars)));
    f_->desktop.Refresh();
    // The first column, from the left, that holds a dark pixel.
    const auto inkFrom = [this](const Control& panel) {
      const QImage image = f_->Widget(panel)->grab().toImage();
      for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
          if (qGray(image.pixel(x, y)) < 128) return x;
        }
      }
      return -1;
    };
    const int leftInk = inkFrom(left);
    const int centredInk = inkFrom(centred);
    QVERIFY2(leftInk >= 0 && leftInk < 10, qPrintable(QString::number(leftInk)));
    QVERIFY2(centredInk > 100, qPrintable(QString::number(centredInk)));
    f_->desktop.ReleaseForms();  // before the window goes
  }

  // Every picture the windows can name is compiled in at its own size and, beside it, at twice
  // that size; both are the same drawing.
  void everyPictureIdNamesAPicture() {
    for (int id = static_cast<int>(PictureId::None) + 1; id <= static_cast<int>(PictureId::Import);
         ++id) {
      const QString path = PicturePath(static_cast<PictureId>(id));
      QVERIFY2(path.startsWith(QStringLiteral(":/pictures/")), qPrintable(path));
      const QImage own = QImage(path).convertToFormat(QImage::Format_ARGB32);
      const QImage twice = QImage(HighDensityPath(path)).convertToFormat(QImage::Format_ARGB32);
      QVERIFY2(!own.isNull() && !twice.isNull(), qPrintable(path));
      QCOMPARE(twice.size(), own.size() * 2);
      QVERIFY2(
          MeanDifference(twice.scaled(own.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                         own) < 8.0,
          qPrintable(path));
    }
    QVERIFY(PicturePath(PictureId::None).isEmpty());
  }

  // A picture is drawn from the file whose pixels fit: its own file as it is at its own size, the
  // one at twice the size as it is on a screen of twice the density, and that one scaled for any
  // other size; a picture without the larger file beside it is scaled from its own.
  void picturesAreDrawnFromTheFileThatFits() {
    const QString path = PicturePath(PictureId::Ok);
    const QImage own = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage twice =
        QImage(HighDensityPath(path)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto pixels = [](const QPixmap& pixmap) {
      return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };

    QCOMPARE(pixels(RenderPicture(path, own.size(), 1.0)), own);
    const QPixmap sharp = RenderPicture(path, own.size(), 2.0);
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QCOMPARE(pixels(sharp), twice);
    QCOMPARE(RenderPicture(path, QSize(16, 16), 1.0).size(), QSize(16, 16));
    QCOMPARE(RenderPicture(path, QSize(32, 32), 1.5).size(), QSize(48, 48));
    QVERIFY(RenderPicture(path, QSize(), 1.0).isNull());
    QVERIFY(RenderPicture(QString(), QSize(16, 16), 1.0).isNull());

    QTemporaryDir dir;
    const QString single = dir.filePath(QStringLiteral("single.png"));
    QVERIFY(own.save(single));
    QCOMPARE(RenderPicture(single, own.size() * 2, 1.0).size(), own.size() * 2);
    QVERIFY(RenderPicture(dir.filePath(QStringLiteral("absent.png")), QSize(16, 16), 1.0).isNull());
  }

  // The program's icon is compiled in from 16 to 256 pixels, and its Windows icon file holds the
  // sizes Windows shows, as a reader of such files sees them.
  void programIconInItsSizes() {
    const QIcon icon = ProgramIcon();
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
      QVERIFY2(icon.availableSizes().contains(QSize(side, side)),
               qPrintable(QString::number(side)));
      QCOMPARE(icon.pixmap(QSize(side, side)).size(), QSize(side, side));
    }

    QImageReader ico(QStringLiteral(PREGAO_ICO));
    QCOMPARE(ico.format(), QByteArray("ico"));
    QCOMPARE(ico.imageCount(), 6);
    QList<int> sides;
    for (int i = 0; i < ico.imageCount(); ++i) {
      QVERIFY(ico.jumpToImage(i));
      const QImage image = ico.read();
      QVERIFY2(!image.isNull(), qPrintable(ico.errorString()));
      QCOMPARE(image.width(), image.height());
      sides.append(image.width());
    }
    QCOMPARE(sides, (QList<int>{16, 24, 32, 48, 64, 256}));
  }

 private:
  std::unique_ptr<Fixture> f_;
};

}  // namespace pregao

QTEST_MAIN(pregao::QtUiTest)
#include "qtui_test.moc"
