// The boundary between the model's Windows-1252 texts and Qt's Unicode, and the declared fonts
// and colours as Qt's.

#include "qtui/qt_text.h"

#include <QStringList>

#include "common/utf8.h"

namespace pregao {

// Carries texts, typed characters, fonts and colours between the model and Qt. Texts pass through
// UTF-8 on the way, strictly where the result is kept and with "?" where it is only shown. Fonts
// and colours go one way, from the model's declarations to Qt's types, and the font substitutes
// are registered once per process.
QString ToQString(std::string_view cp1252) {
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::optional<std::string> FromQString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::string FromQStringAsBestItCan(const QString& text) {
  std::string out;
  // Whole code points, not UTF-16 units: a character outside the basic plane gives one "?" instead
  // of two.
  for (const uint code : text.toUcs4())
    out += UnicodeTo1252(static_cast<char32_t>(code)).value_or('?');
  return out;
}

std::optional<char> CharFrom(const QString& typed) {
  const QList<uint> codes = typed.toUcs4();
  // Keys that type no text give zero codes, and a letter followed by a combining mark gives two;
  // both are refused.
  if (codes.size() != 1) return std::nullopt;
  return UnicodeTo1252(static_cast<char32_t>(codes.front()));
}

QFont ToQFont(const Font& font) {
  QFont f(ToQString(font.name));
  // Qt takes no pixel size of zero or less, so such a declaration gets 11.
  f.setPixelSize(font.pixels > 0 ? font.pixels : 11);
  f.setBold(font.bold);
  // Whole-pixel advances, as the designs were measured (Courier New 12 px: 7 px a character).
  f.setHintingPreference(QFont::PreferFullHinting);
  // Must follow setBold, which sets the weight too and would undo Black.
  if (font.name == "Arial Black") f.setWeight(QFont::Black);
  if (font.name == "System") f.setBold(true);
  return f;
}

void InstallFontSubstitutes() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  const QStringList sans = {"Liberation Sans", "Arial", "DejaVu Sans", "Helvetica", "sans-serif"};
  const QStringList mono = {"Liberation Mono", "Courier New", "DejaVu Sans Mono", "Courier",
                            "monospace"};
  QFont::insertSubstitutions("MS Sans Serif", sans);
  QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans", "Helvetica"});
  QFont::insertSubstitutions("Arial Black", sans);
  QFont::insertSubstitutions("System", sans);
  QFont::insertSubstitutions("Courier New", mono);
}

QColor ToQColor(const Color& color, const QPalette& palette) {
  using S = Color::System;
  switch (color.system) {
    case S::None:
      return QColor(color.r, color.g, color.b);
    case S::Default:
      // Callers test isValid(): the renderer leaves a window's background alone for this one.
      return QColor();
    case S::Window:
      return palette.color(QPalette::Base);
    case S::WindowText:
      return palette.color(QPalette::WindowText);
    case S::BtnFace:
      return palette.color(QPalette::Button);
    case S::BtnShadow:
      return palette.color(QPalette::Dark);
    case S::BtnHighlight:
      return palette.color(QPalette::Light);
    case S::InfoBk:
      return palette.color(QPalette::ToolTipBase);
  }
  return QColor();
}

}  // namespace pregao
