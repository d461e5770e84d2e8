// Our own widgets: pictures from the resources, raised texts, buttons with a picture beside the
// caption, panels with a caption, the status bar's panels, and the top-level and edit widgets
// that screen readers read in their own way.

#include "qtui/widgets.h"

#include <qdrawutil.h>

#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QSvgRenderer>

namespace pregao {

namespace {

bool IsSvg(const QString& name) {
  return name.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

constexpr int kTextFlags = Qt::TextShowMnemonic | Qt::TextWordWrap | Qt::TextIncludeTrailingSpaces;

}  // namespace

QPixmap RenderPicture(const QString& name, QSize size) {
  if (name.isEmpty() || size.isEmpty()) return {};
  if (IsSvg(name)) {
    QSvgRenderer svg(name);
    if (!svg.isValid()) return {};
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
  }
  QPixmap pixmap(name);
  if (pixmap.isNull()) return {};
  return pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// --- PictureWidget -------------------------------------------------------------------------

PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent) {}
PictureWidget::~PictureWidget() = default;

void PictureWidget::SetPicture(const QString& name, bool stretch) {
  if (name == name_ && stretch == stretch_) return;
  name_ = name;
  stretch_ = stretch;
  svg_.reset();
  pixmap_ = QPixmap();
  if (IsSvg(name)) {
    svg_ = std::make_unique<QSvgRenderer>(name);
    if (!svg_->isValid()) svg_.reset();
  } else if (!name.isEmpty()) {
    pixmap_ = QPixmap(name);
  }
  update();
}

void PictureWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (svg_) {
    const QRectF target = stretch_ ? QRectF(rect()) : QRectF(QPointF(0, 0), svg_->defaultSize());
    svg_->render(&p, target);
  } else if (!pixmap_.isNull()) {
    if (stretch_) {
      p.drawPixmap(rect(), pixmap_);
    } else {
      p.drawPixmap(0, 0, pixmap_);
    }
  }
}

// --- Label3DWidget -------------------------------------------------------------------------

Label3DWidget::Label3DWidget(QWidget* parent) : QWidget(parent) {}

void Label3DWidget::SetText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  update();
}

QSize Label3DWidget::TextSize() const {
  const QRect r = fontMetrics().boundingRect(
      QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, text_);
  return QSize(r.width() + 2, std::max(r.height(), fontMetrics().height()) + 2);
}

void Label3DWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  const QRect r = rect().adjusted(1, 1, -1, -1);
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
  p.setPen(palette().color(QPalette::Dark));
  p.drawText(r.translated(1, 1), flags, text_);
  p.setPen(palette().color(QPalette::Light));
  p.drawText(r.translated(-1, -1), flags, text_);
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(r, flags, text_);
}

// --- ButtonWidget --------------------------------------------------------------------------

ButtonWidget::ButtonWidget(QWidget* parent) : QPushButton(parent) {}

void ButtonWidget::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  update();
}

int ButtonWidget::GlyphSize() const {
  if (height() < 38) return 16;
  if (height() < 60) return 24;
  return 32;
}

void ButtonWidget::SetGlyph(const QString& name) {
  if (name == glyphName_ && (glyph_.isNull() || glyph_.width() == GlyphSize())) return;
  glyphName_ = name;
  glyph_ = RenderPicture(name, QSize(GlyphSize(), GlyphSize()));
  update();
}

void ButtonWidget::resizeEvent(QResizeEvent* event) {
  QPushButton::resizeEvent(event);
  if (!glyphName_.isEmpty() && glyph_.width() != GlyphSize()) {
    glyph_ = RenderPicture(glyphName_, QSize(GlyphSize(), GlyphSize()));
  }
}

void ButtonWidget::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  opt.text.clear();
  opt.icon = QIcon();
  const bool down = isDown();
  if (isFlat()) {
    qDrawShadePanel(&p, rect(), palette(), down, 1);
  } else {
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
  }

  QRect area = rect().adjusted(3, 3, -3, -3);
  if (down) area.translate(1, 1);
  const int glyphSide = glyph_.isNull() ? 0 : GlyphSize();
  const int spacing = glyphSide > 0 && !caption_.isEmpty() ? 4 : 0;
  const int avail = std::max(1, area.width() - glyphSide - spacing);
  const QRect textBounds =
      caption_.isEmpty()
          ? QRect()
          : p.fontMetrics().boundingRect(QRect(0, 0, avail, 100000), kTextFlags, caption_);
  const int textWidth = std::min(avail, textBounds.width());
  const int blockWidth = glyphSide + spacing + textWidth;
  const int x0 = area.left() + std::max(0, (area.width() - blockWidth) / 2);
  if (glyphSide > 0) {
    QPixmap glyph = glyph_;
    if (!isEnabled()) glyph = style()->generatedIconPixmap(QIcon::Disabled, glyph_, &opt);
    p.drawPixmap(x0, area.center().y() - glyphSide / 2 + 1, glyph);
  }
  if (!caption_.isEmpty()) {
    const QRect textRect(x0 + glyphSide + spacing, area.top(), textWidth, area.height());
    if (isEnabled()) {
      p.setPen(palette().color(QPalette::ButtonText));
      p.drawText(textRect, Qt::AlignCenter | kTextFlags, caption_);
    } else {
      p.setPen(palette().color(QPalette::Light));
      p.drawText(textRect.translated(1, 1), Qt::AlignCenter | kTextFlags, caption_);
      p.setPen(palette().color(QPalette::Disabled, QPalette::ButtonText));
      p.drawText(textRect, Qt::AlignCenter | kTextFlags, caption_);
    }
  }
  if (hasFocus()) {
    QPen pen(palette().color(QPalette::Active, QPalette::ButtonText));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(3, 3, -4, -4));
  }
}

// --- PanelWidget ---------------------------------------------------------------------------

PanelWidget::PanelWidget(QWidget* parent) : QFrame(parent) {}

void PanelWidget::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  update();
}

void PanelWidget::SetAlignment(Qt::Alignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  update();
}

void PanelWidget::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (caption_.trimmed().isEmpty()) return;
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  // A caption at a side keeps a little off the edge.
  p.drawText(contentsRect().adjusted(2, 0, -2, 0), alignment_ | Qt::AlignVCenter, caption_);
}

// --- StatusBarWidget -----------------------------------------------------------------------

StatusBarWidget::StatusBarWidget(QWidget* parent) : QWidget(parent) {}

void StatusBarWidget::SetParts(std::vector<Part> parts) {
  if (parts == parts_) return;
  parts_ = std::move(parts);
  update();
}

void StatusBarWidget::SetSimpleText(const QString& text) {
  if (text == simple_) return;
  simple_ = text;
  update();
}

int StatusBarWidget::CellCount() const {
  return parts_.empty() ? 1 : static_cast<int>(parts_.size());
}

QString StatusBarWidget::CellText(int index) const {
  if (parts_.empty()) return index == 0 ? simple_ : QString();
  if (index < 0 || index >= CellCount()) return {};
  return parts_[static_cast<std::size_t>(index)].text;
}

QRect StatusBarWidget::CellRect(int index) const {
  const QRect bar = rect().adjusted(0, 2, 0, 0);
  if (parts_.empty()) return index == 0 ? bar : QRect();
  if (index < 0 || index >= CellCount()) return {};
  int x = 0;
  for (int i = 0; i < index; ++i) x += parts_[static_cast<std::size_t>(i)].width;
  const bool last = index + 1 == CellCount();
  const int w = last ? std::max(0, width() - x) : parts_[static_cast<std::size_t>(index)].width;
  return QRect(x, bar.top(), std::max(0, w - 2), bar.height());
}

void StatusBarWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  const QFontMetrics fm(font());
  for (int i = 0; i < CellCount(); ++i) {
    const QRect cell = CellRect(i);
    const bool centered = !parts_.empty() && parts_[static_cast<std::size_t>(i)].centered;
    qDrawShadePanel(&p, cell, palette(), true, 1);
    const QRect inner = cell.adjusted(3, 1, -3, -1);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(inner, (centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
               fm.elidedText(CellText(i), Qt::ElideRight, inner.width()));
  }
}

}  // namespace pregao
