#pragma once

// The typefaces a document is drawn in and their measure.
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QRawFont>
#include <array>
#include <optional>
#include <string_view>

#include "document/page_model.h"

namespace pregao {

// The fonts of each text style, in the typefaces compiled into the program, at one pixel a point
// (the PDF's unit), measured by the typeface's own design: a text is as wide as its characters'
// advances added up, kerning off and no ligature.
class DocumentFonts : public TextMeasure {
 public:
  static constexpr int kResolution = 72;  // one unit of a painter on the PDF is one point
  static constexpr std::size_t kStyles = 9;

  DocumentFonts();
  // The sum of the characters' advances, each looked up once: the layout's measure, and where
  // PdfOf places each glyph.
  double Width(std::string_view text, TextStyle style) const override;
  // The whole text's glyphs and advances as Qt finds them, which Width stands for.
  double ReferenceWidth(std::string_view text, TextStyle style) const;
  double LineHeight(TextStyle style) const override { return Metrics(style).lineSpacing(); }
  const QFont& Font(TextStyle style) const { return fonts_[Index(style)]; }
  const QFontMetricsF& Metrics(TextStyle style) const { return *metrics_[Index(style)]; }
  // The same font as raw glyphs: a character's glyph and advance, by its Windows-1252 byte.
  const QRawFont& Raw(TextStyle style) const { return raw_[Index(style)]; }
  quint32 Glyph(TextStyle style, char c) const {
    return glyphs_[Index(style)][static_cast<unsigned char>(c)];
  }
  double Advance(TextStyle style, char c) const {
    return advances_[Index(style)][static_cast<unsigned char>(c)];
  }

 private:
  static std::size_t Index(TextStyle style) { return static_cast<std::size_t>(style); }
  QBuffer buffer_;
  QPdfWriter device_{&buffer_};
  std::array<QFont, kStyles> fonts_;
  std::array<std::optional<QFontMetricsF>, kStyles> metrics_;
  std::array<QRawFont, kStyles> raw_;
  std::array<std::array<double, 256>, kStyles> advances_{};  // by Windows-1252 byte
  std::array<std::array<quint32, 256>, kStyles> glyphs_{};
};

}  // namespace pregao
