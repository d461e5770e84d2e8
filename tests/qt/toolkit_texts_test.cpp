// Qt's own texts in Portuguese, as the program installs them at start-up: the file dialog that the
// import opens, and the buttons of the boxes.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "qtui/qt_desktop.h"
#include "qtui/translations.h"
#include "toolkit/application.h"

namespace pregao {

namespace {

// Runs read on the first modal window that comes up, then closes it.
void WhenAModalWindowShows(const std::function<void(QWidget*)>& read) {
  auto* timer = new QTimer(QApplication::instance());
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, read] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    timer->stop();
    timer->deleteLater();
    read(modal);
    modal->close();
  });
  timer->start();
}

QString ButtonText(QWidget* window, QDialogButtonBox::StandardButton which) {
  auto* box = window->findChild<QDialogButtonBox*>();
  return box != nullptr && box->button(which) != nullptr ? box->button(which)->text() : QString();
}

}  // namespace

class ToolkitTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(InstallToolkitTranslations()); }

  // The open dialog of "Importar" says "Procurar em:", "&Nome do arquivo:" and "Cancelar"; the save
  // dialog of the export, which has no title of its own, is Qt's "Salvar como".
  void theFileDialogsSpeakPortuguese() {
    QtDesktop desktop;
    Application app(desktop);
    desktop.SetApplication(app);
    FileDialog open{"Selecione o Arquivo INI", "Arquivos de Fornecedores", "*.for", "*.for", ""};
    QString lookIn, fileName, cancel, title;
    WhenAModalWindowShows([&](QWidget* dialog) {
      lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
      fileName = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
      cancel = ButtonText(dialog, QDialogButtonBox::Cancel);
    });
    QCOMPARE(desktop.RunOpenDialog(open), DialogResult::Cancelled);
    QCOMPARE(lookIn, QStringLiteral("Procurar em:"));
    QCOMPARE(fileName, QStringLiteral("&Nome do arquivo:"));
    QCOMPARE(cancel, QStringLiteral("Cancelar"));

    FileDialog save{"", "Arquivos de Fornecedores", "*.for", "*.for", ""};
    WhenAModalWindowShows([&](QWidget* dialog) { title = dialog->windowTitle(); });
    QCOMPARE(desktop.RunSaveDialog(save), DialogResult::Cancelled);
    QCOMPARE(title, QStringLiteral("Salvar como"));
  }
};

}  // namespace pregao

QTEST_MAIN(pregao::ToolkitTextsTest)
#include "toolkit_texts_test.moc"
