#pragma once

// Where each picture of the program is kept: the compiled-in resources under ":/pictures/".
#include <QString>

#include "toolkit/pictures.h"

namespace pregao {

// The resource path of a picture; empty for PictureId::None.
QString PicturePath(PictureId id);

}  // namespace pregao
