#pragma once

// Where each picture of the program is kept: the compiled-in resources under ":/pictures/", each
// a PNG at its own size beside one at twice that size; and the program's icon.
#include <QIcon>
#include <QString>

#include "toolkit/pictures.h"

namespace pregao {

// The resource path of a picture at its own size; empty for PictureId::None.
QString PicturePath(PictureId id);

// The path of the same picture at twice its size: "name@2x.png" for "name.png".
QString HighDensityPath(const QString& path);

// The program's icon, in every size it was rendered in.
QIcon ProgramIcon();

}  // namespace pregao
