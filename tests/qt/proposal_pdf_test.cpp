// The proposal in PDF on the real windows: the button beside the export button, the window of the
// conditions answered from the keyboard, the save dialog, and the file read back with pdftotext
// (where the machine has it: under Wine the file is only checked to be a PDF).
#include "app/proposal_pdf.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/proposal_document.h"
#include "keyboard.h"
#include "pdf_text.h"
#include "platform/user_settings.h"
#include "program_windows.h"
#include "qtui/document_fonts.h"
#include "regional/regional.h"
#include "robot.h"
#include "support/proposal_rows.h"

namespace pregao {

namespace {

// Where the user's settings go: under the test's own configuration folder.
#ifdef Q_OS_WIN
constexpr const char* kConfigFolder = "APPDATA";
#else
constexpr const char* kConfigFolder = "XDG_CONFIG_HOME";
#endif

// The file of the user's settings, as Qt names it.
QString SettingsFile() {
  return QDir::fromNativeSeparators(QString::fromUtf8(platform::UserSettingsFile()));
}

struct Geometry {
  QRect rect;
  bool visible;
  bool operator==(const Geometry&) const = default;
};

}  // namespace

class ProposalPdfTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    SetTodayProvider([] { return MakeDate(2026, 12, 17); });
    p_ = std::make_unique<ProgramWindows>();
    QVERIFY(p_->ShowMenu());
    robot_ = &p_->StartRobot();
    Session& s = p_->windows.session;
    rows_ = std::make_unique<ProposalRows>(ProposalRows{s.IBpregao, s.IBProposta, s.IBFornecedor});
    rows_->Open();
    rows_->Pregao("012/2008", MakeDate(2008, 3, 5), "CIDADE", "76105675000167");
    rows_->Supplier("012/2008");
    rows_->Add({.item = "1", .description = "CANETA ESFEROGRAFICA AZUL"});
    rows_->Add({.item = "2",
                .description = "PAPEL A4",
                .quantity = 50,
                .unitPrice = 24.71,
                .total = 1235.5});
    rows_->Add({.item = "3", .brand = "", .unitPrice = 2, .total = 20});
  }
  void cleanup() {
    rows_.reset();
    p_.reset();
    SetTodayProvider({});
    QFile::remove(SettingsFile());
  }

  // The button comes with the export button, in free space: every other control stays where it
  // was, and it follows the export button in the tab order, with an access letter of its own.
  void buttonKeepsEveryControlWhereItWas() {
    Tmenuprincipal& m = p_->menu;
    std::map<std::string, Geometry> before;
    for (const auto& c : m.Controls()) {
      QWidget* w = p_->desktop.WidgetOf(*c);
      before[c->Name()] = {w->geometry(), w->isVisible()};
    }
    std::vector<Control*> order = m.TabOrderList();
    QVERIFY(!p_->desktop.WidgetOf(m.PropostaPdfBtn)->isVisible());

    m.ShowExportButton();
    p_->desktop.Refresh();
    QWidget* pdf = p_->desktop.WidgetOf(m.PropostaPdfBtn);
    QVERIFY(pdf->isVisible());
    QCOMPARE(QApplication::focusWidget(), p_->desktop.WidgetOf(m.CopiarArquivosBtn));
    for (const auto& c : m.Controls()) {
      if (c.get() == &m.PropostaPdfBtn) continue;
      QWidget* w = p_->desktop.WidgetOf(*c);
      const Geometry now{w->geometry(), w->isVisible()};
      const bool shownWithIt = c.get() == &m.CopiarArquivosBtn;
      QCOMPARE(now.rect, before[c->Name()].rect);
      QCOMPARE(now.visible, before[c->Name()].visible || shownWithIt);
      // No control of the window under it, edcnpj (shown by a double click) included.
      if (c->Kind() != ControlKind::Picture) {
        QVERIFY2(!w->geometry().intersects(pdf->geometry()), c->Name().c_str());
      }
    }
    QVERIFY(QRect(0, 0, m.clientWidth, m.clientHeight).contains(pdf->geometry()));
    QVERIFY(m.TabOrderList() == order);
    const auto at = std::find(order.begin(), order.end(), &m.CopiarArquivosBtn);
    QVERIFY(at + 1 < order.end() && *(at + 1) == &m.PropostaPdfBtn);
    QCOMPARE(m.PropostaPdfBtn.tabOrder, m.CopiarArquivosBtn.tabOrder);
    for (const auto& c : m.Controls()) {
      if (c.get() != &m.PropostaPdfBtn) QVERIFY(c->AccessKey() != m.PropostaPdfBtn.AccessKey());
    }
    QCOMPARE(m.PropostaPdfBtn.AccessKey(), 'D');
    QCOMPARE(pdf->accessibleName(), QStringLiteral("Proposta em PDF"));
  }

  // Pressed from the keyboard: the window answered with Enter from box to box, the save dialog
  // given a name; the PDF holds the proposal. Pressed again, the window shows the last answers.
  void pressedAnsweredAndSaved() {
    QTemporaryDir out;
    Tmenuprincipal& m = p_->menu;
    m.ShowExportButton();
    TFormDadosProposta& window = ProposalDataWindow(p_->app, p_->windows);
    robot_->windows.push_back({&window, [](QWidget*) {
                                 Keys(QStringLiteral("Curitiba/PR"));
                                 Key(Qt::Key_Return);
                                 Key(Qt::Key_Return);  // today's date stays
                                 Key(Qt::Key_Return);  // 60 days stay
                                 Keys(QStringLiteral("10 dias"));
                                 Key(Qt::Key_Return);
                                 Keys(QString::fromUtf8("30 dias após a entrega"));
                                 Key(Qt::Key_Return);
                                 Keys(QStringLiteral("Banco do Brasil"));
                                 Key(Qt::Key_Return);
                                 Keys(QStringLiteral("1234-5"));
                                 Key(Qt::Key_Return);
                                 Keys(QStringLiteral("98765-0"));
                                 Key(Qt::Key_Return);  // on to the check box
                                 Key(Qt::Key_Space);   // ticked
                                 Key(Qt::Key_Return);  // on to OK
                                 Key(Qt::Key_Return);  // OK pressed
                               }});
    const QString path = out.filePath(QStringLiteral("proposta.pdf"));
    robot_->files.push_back(path);
    Key(Qt::Key_Tab);  // from the export button to the PDF button
    QCOMPARE(QApplication::focusWidget(), p_->desktop.WidgetOf(m.PropostaPdfBtn));
    Key(Qt::Key_Return);
    QVERIFY(robot_->unexpected.isEmpty());
    QVERIFY(robot_->errors.isEmpty());
    QVERIFY(Bytes(path).startsWith("%PDF-"));
    QCOMPARE(QString::fromStdString(m.SaveDialogPdf.fileName).endsWith("proposta.pdf"), true);

    if (HavePdfToText()) {
      const QString text = PdfText(path);
      for (const char* part : {"PROPOSTA DE PREÇOS",
                               "Pregão nº 012/2008",
                               "Data: 05/03/2008",
                               "CNPJ: 76.105.675/0001-67",
                               "PAPELARIA CENTRAL LTDA",
                               "CNPJ: 11.222.333/0001-81",
                               "Microempresa: Sim",
                               "CANETA ESFEROGRAFICA AZUL",
                               "R$ 1.235,50",
                               "R$ 24,71",
                               "Valor total dos itens cotados: R$ 1.270,50",
                               "(mil duzentos e setenta reais e cinquenta centavos)",
                               "Validade da proposta: 60 dias",
                               "Prazo de entrega: 10 dias",
                               "Condições de pagamento: 30 dias após a entrega",
                               "Agência: 1234-5",
                               "Pontos a conferir",
                               "Item 3: cotado sem marca.",
                               "Curitiba/PR, 17 de dezembro de 2026",
                               "JOSE DA SILVA",
                               "CPF: 111.444.777-35",
                               "Página 1 de 1"}) {
        QVERIFY2(text.contains(QString::fromUtf8(part)), part);
      }
      QVERIFY(!text.contains(QStringLiteral("SHA-256")));  // no return files written
    }

    // Again: the window shows the answers kept in the user's settings; cancelled, nothing is
    // written.
    QFile::remove(path);
    QString shown;
    bool ticked = false;
    robot_->windows.push_back({&window, [&shown, &ticked, &window, this](QWidget*) {
                                 shown = QString::fromLatin1(window.EdLocal.Text());
                                 auto* box = qobject_cast<QCheckBox*>(
                                     p_->desktop.WidgetOf(window.CkNaoCotados));
                                 ticked = box != nullptr && box->isChecked();
                                 Key(Qt::Key_Escape);
                               }});
    QTest::mouseClick(p_->desktop.WidgetOf(m.PropostaPdfBtn), Qt::LeftButton);
    QCOMPARE(shown, QStringLiteral("Curitiba/PR"));
    QVERIFY(ticked);  // the check box remembered
    QCOMPARE(window.EdValidade.Text(), std::string("60"));
    QVERIFY(!QFile::exists(path));
    const QString settings = SettingsFile();
    QVERIFY(settings.startsWith(QDir::fromNativeSeparators(qEnvironmentVariable(kConfigFolder))));
    QVERIFY2(Bytes(settings).contains("Curitiba/PR"), qPrintable(settings));
  }

  // After the export, the paper names the three return files with their SHA-256; once a row
  // changes, the files no longer go with it and are not named.
  void namesTheReturnFilesWrittenInThisRun() {
    QTemporaryDir out;
    Tmenuprincipal& m = p_->menu;
    m.ShowExportButton();
    QStringList files;
    for (const char* name : {"1_Ret.for", "2_Ret.for", "3_Ret.for"}) {
      files << out.filePath(QString::fromLatin1(name));
      robot_->files.push_back(files.back());
    }
    QTest::mouseClick(p_->desktop.WidgetOf(m.CopiarArquivosBtn), Qt::LeftButton);
    QVERIFY(robot_->boxes.contains(QString::fromUtf8("Pregão Transferido.")));

    const auto makePdf = [&](const QString& path) {
      robot_->windows.push_back({&ProposalDataWindow(p_->app, p_->windows),
                                 [](QWidget*) { Key(Qt::Key_O, Qt::AltModifier); }});
      robot_->files.push_back(path);
      QTest::mouseClick(p_->desktop.WidgetOf(m.PropostaPdfBtn), Qt::LeftButton);
      QVERIFY(Bytes(path).startsWith("%PDF-"));
    };
    const QString first = out.filePath(QStringLiteral("first.pdf"));
    makePdf(first);
    const QString changed = out.filePath(QStringLiteral("changed.pdf"));
    Table& items = p_->windows.session.IBProposta;
    items.First();
    items.Edit();
    items.SetText(items.FieldIndex("MARCA"), "FABER");
    items.Post();
    makePdf(changed);
    QVERIFY(robot_->errors.isEmpty());
    if (!HavePdfToText()) QSKIP("pdftotext is not here: the PDFs' texts are not read");
    const QString text = PdfText(first);
    QVERIFY(text.contains(QStringLiteral("SHA-256")));
    for (const QString& file : files) {
      const QByteArray digest =
          QCryptographicHash::hash(Bytes(file), QCryptographicHash::Sha256).toHex();
      QVERIFY2(text.contains(QFileInfo(file).fileName()), qPrintable(file));
      QVERIFY2(text.contains(QString::fromLatin1(digest)), qPrintable(file));
    }
    QVERIFY(!PdfText(changed).contains(QStringLiteral("SHA-256")));
  }

  // The check box of the items not quoted sits in free space: no other control of the window
  // under it, inside the window, after the last box and before OK in the tab order; a click
  // turns it over.
  void checkBoxInFreeSpace() {
    TFormDadosProposta& window = ProposalDataWindow(p_->app, p_->windows);
    bool clicked = false;
    robot_->windows.push_back(
        {&window, [&](QWidget*) {
           QWidget* box = p_->desktop.WidgetOf(window.CkNaoCotados);
           for (const auto& c : window.Controls()) {
             if (c.get() == &window.CkNaoCotados) continue;
             QWidget* w = p_->desktop.WidgetOf(*c);
             QVERIFY2(!w->geometry().intersects(box->geometry()), c->Name().c_str());
           }
           QVERIFY(QRect(0, 0, window.clientWidth, window.clientHeight).contains(box->geometry()));
           const std::vector<Control*> order = window.TabOrderList();
           const auto at = std::find(order.begin(), order.end(), &window.CkNaoCotados);
           QVERIFY(at != order.begin() && at + 1 < order.end());
           QVERIFY(*(at - 1) == &window.EdConta);
           QVERIFY(*(at + 1) == &window.OkBtn);
           const bool before = window.CkNaoCotados.checked;
           QTest::mouseClick(box, Qt::LeftButton);
           clicked = window.CkNaoCotados.checked != before &&
                     qobject_cast<QCheckBox*>(box)->isChecked() == window.CkNaoCotados.checked;
           QCOMPARE(QApplication::focusWidget(), box);
           Key(Qt::Key_Escape);
         }});
    p_->menu.ShowExportButton();
    QTest::mouseClick(p_->desktop.WidgetOf(p_->menu.PropostaPdfBtn), Qt::LeftButton);
    QVERIFY(clicked);
    QVERIFY(robot_->unexpected.isEmpty());
  }

  // The layout's measure, each character's advance looked up once and added up, against the whole
  // text's glyphs and advances as Qt finds them.
  void measureAddsUpTheCharacters() {
    const DocumentFonts& fonts = p_->desktop.Fonts();
    for (const TextStyle style :
         {TextStyle::Body, TextStyle::Bold, TextStyle::Title, TextStyle::Small, TextStyle::Table,
          TextStyle::TableBold, TextStyle::Digest}) {
      for (const char* text :
           {"PROPOSTA DE PRE\xC7OS", "R$ 1.234.567,89", "Preg\xE3o n\xBA 012/2008",
            "CANETA ESFEROGR\xC1"
            "FICA AZUL  (caixa com 50)",
            "P\xE1gina 12 de 596",
            "Condi\xE7\xF5"
            "es de pagamento: 30 dias ap\xF3s a entrega",
            "AVWAY Tya LTda ffi fl", "", "\x96 \xD7 \xBA \xAA"}) {
        const double fast = fonts.Width(text, style);
        const double reference = fonts.ReferenceWidth(text, style);
        QVERIFY2(qAbs(fast - reference) < 1e-9, text);
        if (*text != 0) QVERIFY2(fast > 0, text);
      }
    }
  }

  // The PDF drawn as glyph runs reads back as the one drawn as strings, word for word, accents and
  // all.
  void glyphRunsReadAsStrings() {
    Session& s = p_->windows.session;
    ProposalConditions c;
    c.place = "S\xE3o Jos\xE9 dos Pinhais/PR";
    c.paymentTerms = "30 dias ap\xF3s a entrega \x96 boleto";
    const Document doc =
        BuildProposalDocument(s.IBpregao, s.IBProposta, s.IBFornecedor, c,
                              {{{"1_Ret_Pregao_012_2008CIDADE", std::string(64, 'e')}}, false},
                              p_->desktop.DocumentMeasure());
    QTemporaryDir out;
    QStringList texts;
    for (const auto drawing :
         {QtDesktop::TextDrawing::GlyphRuns, QtDesktop::TextDrawing::Strings}) {
      const std::string bytes = p_->desktop.PdfDrawn(doc, drawing);
      const QString path = out.filePath(QString::number(texts.size()) + ".pdf");
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes.data(), static_cast<qint64>(bytes.size()));
      f.close();
      QVERIFY(Bytes(path).startsWith("%PDF-"));
      texts << PdfText(path).simplified();
    }
    if (!HavePdfToText()) QSKIP("pdftotext is not here: the PDFs' texts are not read");
    QVERIFY(texts[0].contains(QString::fromUtf8("São José dos Pinhais/PR")));
    // Word for word; pdftotext may read the cells of the table's heading, which stand close
    // together, in another order.
    QStringList words[2];
    for (int i = 0; i < 2; ++i) {
      words[i] = texts[i].split(QChar(' '));
      words[i].sort();
    }
    QCOMPARE(words[0], words[1]);
  }

  // A pregão of 2,000 items of which one is quoted: on one page by default, and with the items
  // not quoted, their one shared point in one line after the one item's own.
  void oneQuotedItemOfTwoThousand() {
    rows_->Open();
    rows_->Pregao("99/2026", MakeDate(2026, 6, 1), "CIDADE GRANDE", "");
    rows_->Supplier("99/2026");
    const std::string description =
        "CANETA ESFEROGRAFICA AZUL PONTA MEDIA 1,0 MM CORPO TRANSPARENTE SEXTAVADO CAIXA COM 50";
    for (int i = 1; i <= 2000; ++i) {
      ProposalRows::Item item{.number = "99/2026",
                              .item = std::to_string(i),
                              .description = description + " " + std::to_string(i) + "X",
                              .unitPrice = {},
                              .total = {},
                              .status = ""};
      if (i == 2000) item.unitPrice = 2, item.total = 25, item.status = "COTOU";
      rows_->Add(item);
    }
    Session& s = p_->windows.session;
    QTemporaryDir out;
    const auto pdf = [&](bool all, const QString& name) {
      ProposalConditions c;
      c.includeNotQuoted = all;
      const Document doc = BuildProposalDocument(s.IBpregao, s.IBProposta, s.IBFornecedor, c, {},
                                                 p_->desktop.DocumentMeasure());
      const std::string bytes = p_->desktop.PdfOf(doc);
      const QString path = out.filePath(name);
      QFile f(path);
      if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), static_cast<qint64>(bytes.size()));
      f.close();
      QStringList pages = PdfText(path).split(QChar('\f'));
      if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
      return std::make_pair(doc.pages.size(), pages);
    };
    const auto [quotedCount, quoted] = pdf(false, QStringLiteral("quoted.pdf"));
    QCOMPARE(quotedCount, std::size_t{1});
    const auto [allCount, all] = pdf(true, QStringLiteral("all.pdf"));
    QVERIFY(allCount > 20);
    if (!HavePdfToText()) QSKIP("pdftotext is not here: the PDFs' texts are not read");
    QCOMPARE(quoted.size(), 1);
    const QString page = quoted[0].simplified();
    QVERIFY(page.contains(QStringLiteral("Página 1 de 1")));
    QVERIFY(page.contains(QStringLiteral("2000X")));
    QVERIFY(!page.contains(QStringLiteral("1999X")));
    QVERIFY(
        page.contains(QString::fromUtf8("Item 2000: total difere de quantidade × preço "
                                        "unitário.")));
    QVERIFY(!page.contains(QStringLiteral("Sem status")));
    QVERIFY(page.contains(QStringLiteral("Valor total dos itens cotados: R$ 25,00")));

    QCOMPARE(static_cast<std::size_t>(all.size()), allCount);
    const QString last = (all[all.size() - 2] + all.back()).simplified();
    const QString single = QString::fromUtf8(
        "Item 2000: total difere de quantidade × preço "
        "unitário.");
    const QString grouped = QString::fromUtf8("Sem status: itens 1–1.999 (1.999 itens).");
    QVERIFY2(last.contains(grouped), qPrintable(last));
    QVERIFY(last.contains(single));
    QVERIFY(last.indexOf(single) < last.indexOf(grouped));
    QVERIFY(all.back().contains(QStringLiteral("Página %1 de %1").arg(all.size())));
  }

  // 2,000 items over many pages: each page numbered among all, the table's heading on each page
  // it runs over, and each item whole on one page.
  void manyItemsReadBack() {
    rows_->Open();
    rows_->Pregao("99/2026", MakeDate(2026, 6, 1), "CIDADE GRANDE", "");
    rows_->Supplier("99/2026");
    constexpr int kItems = 2000;
    rows_->ManyItems("99/2026", kItems);
    Session& s = p_->windows.session;
    const Document doc = BuildProposalDocument(s.IBpregao, s.IBProposta, s.IBFornecedor, {}, {},
                                               p_->desktop.DocumentMeasure());
    const std::string bytes = p_->desktop.PdfOf(doc);
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("many.pdf"));
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    QVERIFY(Bytes(path).startsWith("%PDF-"));
    if (!HavePdfToText()) QSKIP("pdftotext is not here: the PDF's text is not read");
    QStringList pages = PdfText(path).split(QChar('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    const auto count = static_cast<qsizetype>(doc.pages.size());
    QCOMPARE(pages.size(), count);
    QVERIFY(count > 20);
    std::map<int, qsizetype> pageOf;
    const QRegularExpression open(QStringLiteral("<(\\d+)>"));
    const QRegularExpression close(QStringLiteral("</(\\d+)>"));
    for (qsizetype p = 0; p < count; ++p) {
      const QString& page = pages[p];
      QVERIFY2(page.contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(count)),
               qPrintable(QString::number(p)));
      QVERIFY(page.contains(QString::fromUtf8("Pregão nº 99/2026")));
      if (p + 1 < count) QVERIFY(page.contains(QString::fromUtf8("Descrição")));
      for (auto it = open.globalMatch(page); it.hasNext();) {
        const int n = it.next().captured(1).toInt();
        QVERIFY(pageOf.emplace(n, p).second);
      }
      for (auto it = close.globalMatch(page); it.hasNext();) {
        const int n = it.next().captured(1).toInt();
        QVERIFY2(pageOf.count(n) && pageOf[n] == p, qPrintable(QString::number(n)));
      }
    }
    QCOMPARE(pageOf.size(), static_cast<std::size_t>(kItems));
    QVERIFY(pages.back().contains(QStringLiteral("(duzentos reais)")));
  }

 private:
  std::unique_ptr<ProgramWindows> p_;
  Robot* robot_ = nullptr;
  std::unique_ptr<ProposalRows> rows_;
};

}  // namespace pregao

QTEST_MAIN(pregao::ProposalPdfTest)
#include "proposal_pdf_test.moc"
