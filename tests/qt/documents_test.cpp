// The envelope's documents on the real windows: a model edited in its editor from the keyboard and
// a double click on a field, a field that does not exist refused, the window "Documentos do Pregão"
// from Alt+O, and the PDF read back with pdftotext (where the machine has it: under Wine the file
// is only checked to be a PDF), each chosen document on a page of its own with the edited text.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <string>

#include "app/documents_window.h"
#include "app/window_set.h"
#include "keyboard.h"
#include "pdf_text.h"
#include "platform/user_settings.h"
#include "program_windows.h"
#include "regional/regional.h"
#include "robot.h"
#include "store/company_profile.h"
#include "store/document_models.h"
#include "support/proposal_rows.h"
#include "support/sample_company.h"
#include "support/temp_dir.h"

namespace pregao {

namespace {

// Not a small company, and no issuing body of its representative's RG kept.
CompanyProfile Company() {
  CompanyProfile c = SampleCompany();
  c.microempresa = false;
  c.representatives.front().rgIssuer.clear();
  return c;
}

}  // namespace

class DocumentsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    SetTodayProvider([] { return MakeDate(2026, 12, 17); });
    p_ = std::make_unique<ProgramWindows>();
    QVERIFY(p_->ShowMenu());
    StoreOpening opening = Database::Open(data_.File("pregao"));
    QVERIFY(opening.database != nullptr);
    p_->windows.database = std::move(opening.database);
    robot_ = &p_->StartRobot();
    Session& s = p_->windows.session;
    rows_ = std::make_unique<ProposalRows>(ProposalRows{s.IBpregao, s.IBProposta, s.IBFornecedor});
    rows_->Open();
    rows_->Pregao("012/2008", MakeDate(2008, 3, 5), "CIDADE", "76105675000167");
    rows_->Supplier("012/2008");
  }
  void cleanup() {
    rows_.reset();
    p_.reset();
    SetTodayProvider({});
    QFile::remove(QString::fromUtf8(platform::UserSettingsFile()));
  }

  void buttonInFreeSpace() {
    Tmenuprincipal& m = p_->menu;
    QCOMPARE(m.DocumentosBtn.AccessKey(), 'O');
    QVERIFY(!m.DocumentosBtn.tabStop);
    const QRect mine(m.DocumentosBtn.left, m.DocumentosBtn.top, m.DocumentosBtn.width,
                     m.DocumentosBtn.height);
    for (const auto& c : m.Controls()) {
      if (c.get() == &m.DocumentosBtn || c->Parent() != nullptr || c->width == 0) continue;
      if (c->Kind() == ControlKind::Picture) continue;  // the banner behind everything
      QVERIFY2(!mine.intersects(QRect(c->left, c->top, c->width, c->height)), c->Name().c_str());
    }
  }

  void editedModelReachesThePdf() {
    StoreCompanyProfile(*p_->windows.database, Company());
    TFormDocumentos& documents = DocumentsWindow(p_->app, p_->windows);
    TFormModeloDocumento& editor = *p_->windows.FormModeloDocumento;
    const DeclarationModel& carta = DeclarationModels()[0];

    // The carta's model edited: a field that does not exist refused by name, then a field of the
    // list inserted by a double click where the caret stands.
    robot_->windows.push_back(
        {&editor, [&editor, this](QWidget*) {
           QTRY_COMPARE(QApplication::focusWidget(), p_->desktop.FocusWidgetOf(editor.EdTexto));
           Key(Qt::Key_End, Qt::ControlModifier);
           Key(Qt::Key_Return);
           Key(Qt::Key_Return);
           Keys(QStringLiteral("{NADA}"));
           Key(Qt::Key_S, Qt::AltModifier);
           QVERIFY(editor.Visible());
           // The message read, the focus comes back to the text.
           QTRY_COMPARE(QApplication::focusWidget(), p_->desktop.FocusWidgetOf(editor.EdTexto));
           for (int i = 0; i < 6; ++i) Key(Qt::Key_Backspace);
           Keys(QStringLiteral("Texto novo de "));
           auto* list = qobject_cast<QPlainTextEdit*>(p_->desktop.FocusWidgetOf(editor.LbCampos));
           QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                              QPoint(20, list->cursorRect().center().y()));
           QTRY_COMPARE(QApplication::focusWidget(), p_->desktop.FocusWidgetOf(editor.EdTexto));
           Keys(QStringLiteral(" com marca."));
           Key(Qt::Key_S, Qt::AltModifier);
         }});
    bool kept = false;
    p_->app.Run([&] { kept = editor.Edit(carta); });
    QVERIFY(kept);
    QVERIFY(robot_->unexpected.isEmpty());
    QVERIFY(robot_->errors.isEmpty());
    QCOMPARE(robot_->boxes.size(), 1);
    QVERIFY2(robot_->boxes[0].contains(QStringLiteral("{NADA}")), qPrintable(robot_->boxes[0]));
    const std::optional<std::string> text = ReadDocumentModel(*p_->windows.database, carta.key);
    QVERIFY(text.has_value());
    QVERIFY2(text->ends_with("\n\nTexto novo de {RAZAO_SOCIAL} com marca."), text->c_str());

    // The documents from Alt+O: the ME/EPP declaration not offered to this company, what is
    // missing listed, and the PDF saved.
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("documentos.pdf"));
    robot_->files.push_back(path);
    QString missing;
    bool meEppOffered = true;
    robot_->windows.push_back({&documents, [&](QWidget*) {
                                 missing = QString::fromLatin1(documents.MemoFaltando.Text());
                                 meEppOffered = documents.Documentos[2]->enabled;
                                 QTRY_VERIFY(QApplication::focusWidget() != nullptr);
                                 Key(Qt::Key_G, Qt::AltModifier);
                                 // The file saved, back to the window.
                                 QWidget* window = p_->desktop.WidgetOf(documents);
                                 window->activateWindow();
                                 QTRY_COMPARE(QApplication::activeWindow(), window);
                                 QTRY_VERIFY(QApplication::focusWidget() != nullptr);
                                 Key(Qt::Key_Escape);
                               }});
    // The place is the one the proposal's window keeps.
    p_->desktop.WriteSetting("proposta/local", "Curitiba/PR");
    QWidget* menu = p_->desktop.WidgetOf(p_->menu);
    menu->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), menu);
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    Key(Qt::Key_O, Qt::AltModifier);
    QVERIFY(!missing.isEmpty());  // the window came up and was answered
    QVERIFY(robot_->unexpected.isEmpty());
    QVERIFY2(robot_->errors.isEmpty(), qPrintable(robot_->errors.join('\n')));
    QVERIFY(!meEppOffered);
    QVERIFY2(
        missing.startsWith(QStringLiteral("Carta de credenciamento: {ORGAO_RG_REPRESENTANTE}")),
        qPrintable(missing));
    QVERIFY(QString::fromStdString(documents.SaveDialogPdf.fileName)
                .endsWith(QStringLiteral("documentos.pdf")));
    QVERIFY(Bytes(path).startsWith("%PDF-"));
    QVERIFY(!documents.Visible());

    const QString pdf = PdfText(path);
    if (pdf.isEmpty()) return;  // no pdftotext on this machine
    const QStringList pages = pdf.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 6);  // the seven documents less the ME/EPP one, a page each
    const char* titles[] = {
        "CARTA DE CREDENCIAMENTO", "PLENO ATENDIMENTO AOS REQUISITOS DE HABILITAÇÃO",
        "NÃO EMPREGA MENOR",       "INEXISTÊNCIA DE FATO IMPEDITIVO",
        "RESERVA DE CARGOS",       "ELABORAÇÃO INDEPENDENTE DE PROPOSTA"};
    for (int i = 0; i < pages.size(); ++i) {
      const QString& page = pages[i];
      for (const char* part : {"Pregão nº 012/2008 – CIDADE – 05/03/2008", "Página 1 de 1",
                               "PAPELARIA CENTRAL LTDA", "CNPJ: 11.222.333/0001-81",
                               "Rua das Flores, 100, Sala 2 – Centro – Curitiba/PR – CEP 80000-000",
                               "MARIA SOUZA", "Sócia-administradora", "CPF: 529.982.247-25",
                               "Curitiba/PR, 17 de dezembro de 2026."}) {
        QVERIFY2(page.contains(QString::fromUtf8(part)), part);
      }
      QVERIFY2(page.contains(QString::fromUtf8(titles[i])), titles[i]);
    }
    QVERIFY(pages[0].contains(QStringLiteral("Texto novo de PAPELARIA CENTRAL LTDA com marca.")));
    QVERIFY(pages[0].contains(QStringLiteral("CPF nº 111.444.777-35")));  // the representative
    QVERIFY(pages[0].contains(QStringLiteral("________________")));       // no RG issuing body
  }

 private:
  TempDir data_;
  std::unique_ptr<ProgramWindows> p_;
  Robot* robot_ = nullptr;
  std::unique_ptr<ProposalRows> rows_;
};

}  // namespace pregao

QTEST_MAIN(pregao::DocumentsTest)
#include "documents_test.moc"
