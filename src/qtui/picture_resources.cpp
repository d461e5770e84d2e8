// The picture ids of the window model mapped to the resources compiled in from resources/pictures,
// and the program's icon from the sizes compiled in beside them.
#include "qtui/picture_resources.h"

#include <QDir>

namespace pregao {

// Maps picture ids to the paths of compiled-in PNG files, derives from such a path the name of its
// double-size companion, and builds the program's icon from the sizes found among the resources.
// The functions share no state and need no order of calls. The two path functions work on text
// alone and open nothing, so a path with no file behind it shows only when the caller loads it.
QString PicturePath(PictureId id) {
  switch (id) {
    case PictureId::None:
      return {};
    case PictureId::Banner:
      return QStringLiteral(":/pictures/banner.png");
    case PictureId::Background:
      return QStringLiteral(":/pictures/background.png");
    case PictureId::Information:
      return QStringLiteral(":/pictures/information.png");
    case PictureId::Question:
      return QStringLiteral(":/pictures/question.png");
    case PictureId::Search:
      return QStringLiteral(":/pictures/search.png");
    case PictureId::First:
      return QStringLiteral(":/pictures/first.png");
    case PictureId::Prior:
      return QStringLiteral(":/pictures/prior.png");
    case PictureId::Next:
      return QStringLiteral(":/pictures/next.png");
    case PictureId::Last:
      return QStringLiteral(":/pictures/last.png");
    case PictureId::Exit:
      return QStringLiteral(":/pictures/exit.png");
    case PictureId::CopyToDevice:
      return QStringLiteral(":/pictures/copy_to_device.png");
    case PictureId::Ok:
      return QStringLiteral(":/pictures/ok.png");
    case PictureId::Cancel:
      return QStringLiteral(":/pictures/cancel.png");
    case PictureId::Close:
      return QStringLiteral(":/pictures/close.png");
    case PictureId::Edit:
      return QStringLiteral(":/pictures/edit.png");
    case PictureId::Import:
      return QStringLiteral(":/pictures/import.png");
    case PictureId::ProposalPdf:
      return QStringLiteral(":/pictures/proposal_pdf.png");
    case PictureId::Sheet:
      return QStringLiteral(":/pictures/sheet.png");
  }
  // Reached only by an id that has no case above; it gets the same empty path as None.
  return {};
}

QString HighDensityPath(const QString& path) {
  const qsizetype dot = path.lastIndexOf(u'.');
  const qsizetype stem = dot > path.lastIndexOf(u'/') ? dot : path.size();
  return path.left(stem) + QStringLiteral("@2x") + path.mid(stem);
}

QIcon ProgramIcon() {
  QIcon icon;
  const QDir pictures(QStringLiteral(":/pictures"));
  // The sizes come from the resource folder at run time, so another one needs only a file whose
  // name fits the pattern. With no match the icon stays null.
  for (const QString& name : pictures.entryList({QStringLiteral("pregao-*.png")}, QDir::Files)) {
    icon.addFile(pictures.filePath(name));
  }
  return icon;
}

}  // namespace pregao
