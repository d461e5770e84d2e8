#pragma once

namespace pregao {

// Qt's own texts in Brazilian Portuguese, as the program's own are: the file dialogs, the buttons
// of the message boxes, the context menus of the edit boxes, the command line's help. Installs
// Qt's translation into the running application, which owns it from then on, and makes Brazilian
// Portuguese the default locale of Qt's widgets (the dates and sizes of the file dialogs). Answers
// whether the translation was found; without it Qt speaks English.
bool InstallToolkitTranslations();

}  // namespace pregao
