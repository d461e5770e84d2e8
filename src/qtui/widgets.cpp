// Our own widgets: pictures from the resources, raised texts, buttons with a picture beside the
// caption, panels with a caption, the status bar's panels, and the top-level and edit widgets
// that screen readers read in their own way.

#include "qtui/widgets.h"

#include <qdrawutil.h>

#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "qtui/picture_resources.h"

namespace pregao {

namespace {

// Shared by the measuring and the drawing of a button's caption: with different flags the lines
// could wrap differently from the space worked out for them.
constexpr int kTextFlags = Qt::TextShowMnemonic | Qt::TextWordWrap | Qt::TextIncludeTrailingSpaces;

}  // namespace

// The size is in logical pixels: 16 by 16 at a ratio of 1.5 is rendered as 24 by 24 real ones. An
// empty name, an empty size or an unreadable picture gives a null pixmap, which the callers test
// before drawing.
QPixmap RenderPicture(const QString& name, QSize size, qreal devicePixelRatio) {
  if (name.isEmpty() || size.isEmpty()) return {};
  const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
  const QSize own = QImageReader(name).size();
  if (!own.isValid()) return {};
  // The picture at twice its size gives finer detail to every size but its own.
  QPixmap source(own == pixels ? name : HighDensityPath(name));
  // Without a loadable finer picture, the plain one is scaled instead.
  if (source.isNull() && !source.load(name)) return {};
  QPixmap pixmap = source.size() == pixels
                       ? source
                       : source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // Set after the scaling, which works in real pixels; from here on the 24 pixels of the example
  // count as 16 again.
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

// --- RenderedPicture -----------------------------------------------------------------------

void RenderedPicture::SetName(const QString& name) {
  if (name == name_) return;
  name_ = name;
  // The invalid size matches no real request, so the next At renders the new picture.
  size_ = QSize();
  pixmap_ = QPixmap();
}

// Keeps one rendering, for the last size and ratio asked for, so repeated paints don't decode and
// scale again. A failed rendering is kept too. The reference is to the member: a later call with
// another size or ratio changes what it shows.
const QPixmap& RenderedPicture::At(QSize size, qreal devicePixelRatio) {
  if (size != size_ || devicePixelRatio != devicePixelRatio_) {
    size_ = size;
    devicePixelRatio_ = devicePixelRatio;
    pixmap_ = RenderPicture(name_, size, devicePixelRatio);
  }
  return pixmap_;
}

// --- PictureWidget -------------------------------------------------------------------------

PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent) {}

void PictureWidget::SetPicture(const QString& name, bool stretch) {
  if (name == picture_.Name() && stretch == stretch_) return;
  picture_.SetName(name);
  // An unreadable picture has an invalid size here, and painting it then draws nothing.
  ownSize_ = name.isEmpty() ? QSize() : QImageReader(name).size();
  stretch_ = stretch;
  update();
}

void PictureWidget::paintEvent(QPaintEvent*) {
  // Unstretched, the picture keeps its own size at the top left corner, whatever the widget's
  // size.
  const QSize size = stretch_ ? this->size() : ownSize_;
  const QPixmap& pixmap = picture_.At(size, devicePixelRatioF());
  if (pixmap.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawPixmap(QRect(QPoint(0, 0), size), pixmap);
}

// --- Label3DWidget -------------------------------------------------------------------------

Label3DWidget::Label3DWidget(QWidget* parent) : QWidget(parent) {}

void Label3DWidget::SetText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  update();
}

// The two extra pixels each way are the one-pixel margin that paintEvent leaves around the text
// for its shifted copies: a text of 40 by 15 asks for 42 by 17. An empty text still gets the
// height of one line.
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
  // The dark copy goes one pixel down and right, the light one up and left; the text itself comes
  // last, so that it covers both.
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

// The glyph's side follows the button's height: 37 gives 16, 38 gives 24, 60 gives 32.
int ButtonWidget::GlyphSize() const {
  if (height() < 38) return 16;
  if (height() < 60) return 24;
  return 32;
}

void ButtonWidget::SetGlyph(const QString& name) {
  if (name == glyph_.Name()) return;
  glyph_.SetName(name);
  update();
}

void ButtonWidget::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  // The style draws the bevel alone; glyph and caption are laid out and drawn below.
  opt.text.clear();
  opt.icon = QIcon();
  const bool down = isDown();
  if (isFlat()) {
    qDrawShadePanel(&p, rect(), palette(), down, 1);
  } else {
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
  }

  QRect area = rect().adjusted(3, 3, -3, -3);
  // The contents move with the pressed button; everything below is placed from this area.
  if (down) area.translate(1, 1);
  const QPixmap& glyphPixmap = glyph_.At(QSize(GlyphSize(), GlyphSize()), devicePixelRatioF());
  const int glyphSide = glyphPixmap.isNull() ? 0 : GlyphSize();
  const int spacing = glyphSide > 0 && !caption_.isEmpty() ? 4 : 0;
  // At least 1, so that a button narrower than its glyph still has a valid width to wrap in.
  const int avail = std::max(1, area.width() - glyphSide - spacing);
  const QRect textBounds =
      caption_.isEmpty()
          ? QRect()
          : p.fontMetrics().boundingRect(QRect(0, 0, avail, 100000), kTextFlags, caption_);
  const int textWidth = std::min(avail, textBounds.width() + 2);
  const int blockWidth = glyphSide + spacing + textWidth;
  // Glyph and caption are centred as one block. A button 100 wide and 30 high has an area of 94, a
  // glyph of 16 and a gap of 4, leaving 74; a caption measured at 40 takes 42, the block 62, so
  // the glyph starts at 3 + 16 = 19 and the caption at 39. A block too wide starts at the area's
  // left edge.
  const int x0 = area.left() + std::max(0, (area.width() - blockWidth) / 2);
  if (glyphSide > 0) {
    QPixmap glyph = glyphPixmap;
    if (!isEnabled()) glyph = style()->generatedIconPixmap(QIcon::Disabled, glyphPixmap, &opt);
    // The 1 makes up for center() rounding down: an area 24 high from y 3 has its centre at 14, so
    // a glyph of 16 covers 7 to 22, with 4 pixels free above and below.
    p.drawPixmap(QRect(x0, area.center().y() - glyphSide / 2 + 1, glyphSide, glyphSide), glyph);
  }
  if (!caption_.isEmpty()) {
    const QRect textRect(x0 + glyphSide + spacing, area.top(), textWidth, area.height());
    if (isEnabled()) {
      p.setPen(palette().color(QPalette::ButtonText));
      p.drawText(textRect, Qt::AlignCenter | kTextFlags, caption_);
    } else {
      // A disabled caption looks engraved: a light copy one pixel down and right, then the grey
      // text over it.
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
    // An outline reaches one pixel beyond its rectangle at the right and bottom, hence 4 there:
    // the dots run 3 pixels inside every edge.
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
  // A caption of blanks alone counts as none.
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
  // Without parts the bar is a single cell showing the simple text; once there are parts, that
  // text is kept but not shown.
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
  // Parts of 100, 50 and 80 in a bar 300 wide start at 0, 100 and 150. The last one ignores its
  // own width and takes the remaining 150; each cell then gives up 2 pixels as a gap, leaving 98,
  // 48 and 148.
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
    // The single cell of the simple text has no part to look up, so the empty check must come
    // first.
    const bool centered = !parts_.empty() && parts_[static_cast<std::size_t>(i)].centered;
    qDrawShadePanel(&p, cell, palette(), true, 1);
    const QRect inner = cell.adjusted(3, 1, -3, -1);
    p.setPen(palette().color(QPalette::WindowText));
    // Shortened to the cell's inner width, so a long text ends in an ellipsis and doesn't run into
    // the next cell.
    p.drawText(inner, (centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
               fm.elidedText(CellText(i), Qt::ElideRight, inner.width()));
  }
}

}  // namespace pregao
