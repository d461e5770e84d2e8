#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/control_kinds.h"

namespace pregao {

// The model's texts are Windows-1252 bytes; Qt's are Unicode.
QString ToQString(std::string_view cp1252);
// Nullopt when a character has no Windows-1252 byte.
std::optional<std::string> FromQString(const QString& text);
// For showing only: "?" for each character that has no Windows-1252 byte.
std::string FromQStringAsBestItCan(const QString& text);
// One typed character as its Windows-1252 byte; nullopt when it has none.
std::optional<char> CharFrom(const QString& typed);

// The declared font on this machine; a family it lacks falls back to a similar one.
QFont ToQFont(const Font& font);
// Teaches Qt the families to use for the designs' fonts where the machine lacks them. The Qt
// desktop does it when it is made; only the first call of a process has an effect.
void InstallFontSubstitutes();

// A declared colour; an invalid QColor for Color::System::Default.
QColor ToQColor(const Color& color, const QPalette& palette);

}  // namespace pregao
