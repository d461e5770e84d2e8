/*
 * Switches Qt's own texts and locale formats to Brazilian Portuguese; it needs a running
 * application object, which becomes the translator's parent.
 */
#include "qtui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pregao {

bool InstallToolkitTranslations() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
  // Set before the load, so the locale stays in force even when no translation is found.
  QLocale::setDefault(brazil);
  auto* translator = new QTranslator(app);
  if (!translator->load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace pregao
