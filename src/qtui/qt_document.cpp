// Documents on Qt: the pages drawn into a PDF with QPdfWriter and QPainter in the typefaces
// compiled into the program (so the pages come out the same on every system, their fonts
// embedded), the digests of QCryptographicHash, and the user's settings in QSettings.

#include <QBuffer>
#include <QCryptographicHash>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSettings>
#include <array>

#include "qtui/qt_desktop.h"
#include "qtui/qt_text.h"
#include "regional/errors.h"

namespace pregao {

namespace {

constexpr int kPdfResolution = 72;  // one unit of the painter is one point

constexpr std::array<TextStyle, 7> kStyles = {
    TextStyle::Body,  TextStyle::Bold,      TextStyle::Title, TextStyle::Small,
    TextStyle::Table, TextStyle::TableBold, TextStyle::Digest};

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
  return font;
}

class QtSha256 : public Sha256 {
 public:
  void Add(std::string_view bytes) override {
    hash_.addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  }
  std::string Hex() override { return hash_.result().toHex().toStdString(); }

 private:
  QCryptographicHash hash_{QCryptographicHash::Sha256};
};

QSettings UserSettings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, "pregao", "pregao");
}

}  // namespace

// The measure of the fonts as a PDF of the same resolution lays them out.
class QtDesktop::DocumentFonts : public TextMeasure {
 public:
  DocumentFonts() {
    buffer_.open(QIODevice::WriteOnly);
    device_.setResolution(kPdfResolution);
    for (std::size_t i = 0; i < kStyles.size(); ++i) {
      fonts_[i] = FontOf(kStyles[i]);
      metrics_[i].emplace(fonts_[i], &device_);
    }
  }
  double Width(std::string_view text, TextStyle style) const override {
    return Metrics(style).horizontalAdvance(ToQString(text));
  }
  double LineHeight(TextStyle style) const override { return Metrics(style).lineSpacing(); }
  const QFont& Font(TextStyle style) const { return fonts_[Index(style)]; }
  const QFontMetricsF& Metrics(TextStyle style) const { return *metrics_[Index(style)]; }

 private:
  static std::size_t Index(TextStyle style) { return static_cast<std::size_t>(style); }
  QBuffer buffer_;
  QPdfWriter device_{&buffer_};
  std::array<QFont, kStyles.size()> fonts_;
  std::array<std::optional<QFontMetricsF>, kStyles.size()> metrics_;
};

QtDesktop::DocumentFonts& QtDesktop::Fonts() {
  if (documentFonts_ == nullptr) documentFonts_ = std::make_shared<DocumentFonts>();
  return *documentFonts_;
}

const TextMeasure& QtDesktop::DocumentMeasure() {
  return Fonts();
}

std::string QtDesktop::PdfOf(const Document& document) {
  const DocumentFonts& fonts = Fonts();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfResolution);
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
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
      if (p > 0) writer.newPage();
      const DocumentPage& page = document.pages[p];
      for (const PlacedRule& r : page.rules) painter.drawLine(QLineF(r.x1, r.y1, r.x2, r.y2));
      for (const PlacedText& t : page.texts) {
        if (t.style != current) {
          current = t.style;
          painter.setFont(fonts.Font(current));
        }
        const QFontMetricsF& metrics = fonts.Metrics(current);
        const QString text = ToQString(t.text);
        double x = t.x;
        if (t.align != Align::Left) {
          const double spare = t.width - metrics.horizontalAdvance(text);
          x += t.align == Align::Right ? spare : spare / 2;
        }
        painter.drawText(QPointF(x, t.top + metrics.ascent()), text);
      }
    }
    painter.end();
  }
  const QByteArray& bytes = buffer.data();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::unique_ptr<Sha256> QtDesktop::NewSha256() {
  return std::make_unique<QtSha256>();
}

std::optional<std::string> QtDesktop::ReadSetting(const std::string& key) {
  const QVariant value = UserSettings().value(ToQString(key));
  if (!value.isValid()) return std::nullopt;
  return FromQString(value.toString());
}

void QtDesktop::WriteSetting(const std::string& key, const std::string& value) {
  UserSettings().setValue(ToQString(key), ToQString(value));
}

}  // namespace pregao
