// The picture ids of the window model mapped to the resources compiled in from resources/pictures.
#include "qtui/pictures.h"

namespace pregao {

// Maps picture ids to the paths of compiled-in SVG files through one switch. It keeps no state and
// opens nothing, so a misspelt path shows only when the caller loads the picture. A new id needs
// both a case here and a file of that name among the resources.
QString PicturePath(PictureId id) {
  switch (id) {
    // An empty path means there is no picture to load, so callers can test for it.
    case PictureId::None:
      return {};
    case PictureId::Banner:
      return QStringLiteral(":/pictures/banner.svg");
    case PictureId::Background:
      return QStringLiteral(":/pictures/background.svg");
    case PictureId::Information:
      return QStringLiteral(":/pictures/information.svg");
    case PictureId::Question:
      return QStringLiteral(":/pictures/question.svg");
    case PictureId::Search:
      return QStringLiteral(":/pictures/search.svg");
    case PictureId::First:
      return QStringLiteral(":/pictures/first.svg");
    case PictureId::Prior:
      return QStringLiteral(":/pictures/prior.svg");
    case PictureId::Next:
      return QStringLiteral(":/pictures/next.svg");
    case PictureId::Last:
      return QStringLiteral(":/pictures/last.svg");
    case PictureId::Exit:
      return QStringLiteral(":/pictures/exit.svg");
    case PictureId::CopyToDevice:
      return QStringLiteral(":/pictures/copy_to_device.svg");
    case PictureId::Ok:
      return QStringLiteral(":/pictures/ok.svg");
    case PictureId::Cancel:
      return QStringLiteral(":/pictures/cancel.svg");
    case PictureId::Close:
      return QStringLiteral(":/pictures/close.svg");
    case PictureId::Edit:
      return QStringLiteral(":/pictures/edit.svg");
    case PictureId::Import:
      return QStringLiteral(":/pictures/import.svg");
  }
  // An id without a case above ends here and looks to the caller just like None.
  return {};
}

}  // namespace pregao
