// Documents on Qt: the pages drawn into a PDF with QPdfWriter and QPainter in the typefaces
// compiled into the program (so the pages come out the same on every system, their fonts
// embedded), and the user's settings in QSettings.

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSettings>
#include <array>

#include "platform/user_settings.h"
#include "qtui/document_fonts.h"
#include "qtui/qt_desktop.h"
#include "qtui/qt_text.h"
#include "regional/run_time_errors.h"

namespace pregao {

namespace {

constexpr std::array<TextStyle, DocumentFonts::kStyles> kAllStyles = {
    TextStyle::Body,   TextStyle::Bold,   TextStyle::Title,
    TextStyle::Small,  TextStyle::Table,  TextStyle::TableBold,
    TextStyle::Digest, TextStyle::Letter, TextStyle::LetterBold};

// The families of the typefaces compiled in, loaded once.
struct Typefaces {
  QString sans = "Liberation Sans";
  QString mono = "Liberation Mono";
  Typefaces() {
    const auto load = [](const char* file, QString& family) {
      const int id = QFontDatabase::addApplicationFont(QString(":/fonts/") + file);
      const QStringList families = QFontDatabase::applicationFontFamilies(id);
      if (!families.isEmpty()) family = families.front();
    };
    load("LiberationSans-Regular.ttf", sans);
    load("LiberationSans-Bold.ttf", sans);
    load("LiberationMono-Regular.ttf", mono);
  }
};

const Typefaces& LoadedTypefaces() {
  static const Typefaces typefaces;
  return typefaces;
}

QFont FontOf(TextStyle style) {
  const StyleFacts facts = StyleOf(style);
  const Typefaces& faces = LoadedTypefaces();
  QFont font(facts.fixedPitch ? faces.mono : faces.sans);
  font.setPointSizeF(facts.points);
  font.setBold(facts.bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  return font;
}

}  // namespace

namespace {

// The user's settings, in the INI file QSettings writes whole to a new file that then takes the
// old one's place; nullopt when the system names no folder for them.
std::optional<QSettings> UserSettings() {
  const std::string file = platform::UserSettingsFile();
  if (file.empty()) return std::nullopt;
  return std::optional<QSettings>(
      std::in_place, QDir::fromNativeSeparators(QString::fromUtf8(file)), QSettings::IniFormat);
}

}  // namespace

DocumentFonts::DocumentFonts() {
  buffer_.open(QIODevice::WriteOnly);
  device_.setResolution(kResolution);
  for (std::size_t i = 0; i < kStyles; ++i) {
    fonts_[i] = FontOf(kAllStyles[i]);
    metrics_[i].emplace(fonts_[i], &device_);
    raw_[i] = QRawFont::fromFont(fonts_[i]);
    raw_[i].setPixelSize(fonts_[i].pointSizeF());  // a point a unit, as on the PDF
    for (int byte = 0; byte < 256; ++byte) {
      const char c = static_cast<char>(byte);
      const QList<quint32> glyph =
          raw_[i].glyphIndexesForString(ToQString(std::string_view(&c, 1))).mid(0, 1);
      if (glyph.isEmpty()) continue;
      glyphs_[i][static_cast<std::size_t>(byte)] = glyph.front();
      advances_[i][static_cast<std::size_t>(byte)] =
          raw_[i].advancesForGlyphIndexes(glyph, QRawFont::UseDesignMetrics).front().x();
    }
  }
}

double DocumentFonts::Width(std::string_view text, TextStyle style) const {
  const std::array<double, 256>& advances = advances_[Index(style)];
  double width = 0;
  for (const char c : text) width += advances[static_cast<unsigned char>(c)];
  return width;
}

double DocumentFonts::ReferenceWidth(std::string_view text, TextStyle style) const {
  const QRawFont& raw = Raw(style);
  double width = 0;
  const QList<quint32> glyphs = raw.glyphIndexesForString(ToQString(text));
  for (const QPointF& advance : raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics)) {
    width += advance.x();
  }
  return width;
}

DocumentFonts& QtDesktop::Fonts() {
  if (documentFonts_ == nullptr) documentFonts_ = std::make_shared<DocumentFonts>();
  return *documentFonts_;
}

const TextMeasure& QtDesktop::DocumentMeasure() {
  return Fonts();
}

std::string QtDesktop::PdfOf(const Document& document) {
  return PdfDrawn(document, TextDrawing::GlyphRuns);
}

std::string QtDesktop::PdfDrawn(const Document& document, TextDrawing drawing) {
  const DocumentFonts& fonts = Fonts();
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(document.pages.size()) * 6144);  // a page's bytes and more
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(DocumentFonts::kResolution);
    writer.setPageSize(QPageSize(QSizeF(document.width, document.height), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(ToQString(document.title));
    writer.setCreator("Pregao");
    QPainter painter;
    if (!painter.begin(&writer)) throw Error("The PDF document could not be made");
    QPen pen(Qt::black);
    pen.setWidthF(0.5);
    painter.setPen(pen);
    TextStyle current = TextStyle::Body;
    painter.setFont(fonts.Font(current));
    // The glyphs of a page's texts that follow one another in one style go in one glyph run,
    // each glyph at its own place on the page: the PDF engine writes a run's glyphs one by one at
    // their positions, and far fewer runs cost it far less.
    QList<quint32> glyphs;
    QList<QPointF> positions;
    QGlyphRun run;
    const auto drawGlyphs = [&] {
      if (glyphs.isEmpty()) return;
      run.setRawFont(fonts.Raw(current));
      run.setGlyphIndexes(glyphs);
      run.setPositions(positions);
      painter.drawGlyphRun(QPointF(0, 0), run);
      glyphs.clear();
      positions.clear();
    };
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
      if (p > 0) writer.newPage();
      const DocumentPage& page = document.pages[p];
      for (const PlacedRule& r : page.rules) painter.drawLine(QLineF(r.x1, r.y1, r.x2, r.y2));
      for (const PlacedText& t : page.texts) {
        if (t.style != current) {
          drawGlyphs();
          current = t.style;
          painter.setFont(fonts.Font(current));
        }
        double x = t.x;
        if (t.align != Align::Left) {
          const double spare = t.width - fonts.Width(t.text, current);
          x += t.align == Align::Right ? spare : spare / 2;
        }
        const double baseline = t.top + fonts.Metrics(current).ascent();
        if (drawing == TextDrawing::Strings) {
          painter.drawText(QPointF(x, baseline), ToQString(t.text));
          continue;
        }
        // Each character's glyph at the sum of the advances before it: no shaping on the way.
        for (const char c : t.text) {
          glyphs.push_back(fonts.Glyph(current, c));
          positions.push_back(QPointF(x, baseline));
          x += fonts.Advance(current, c);
        }
      }
      drawGlyphs();
    }
    painter.end();
  }
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::optional<std::string> QtDesktop::ReadSetting(const std::string& key) {
  const std::optional<QSettings> settings = UserSettings();
  if (!settings) return std::nullopt;
  const QVariant value = settings->value(ToQString(key));
  if (!value.isValid()) return std::nullopt;
  return FromQString(value.toString());
}

void QtDesktop::WriteSetting(const std::string& key, const std::string& value) {
  std::optional<QSettings> settings = UserSettings();
  if (settings) settings->setValue(ToQString(key), ToQString(value));
}

}  // namespace pregao
