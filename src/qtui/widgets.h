#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <vector>

namespace pregao {

// A declared window's top-level widget; screen readers see a window, or a dialog for the windows
// with a dialog frame, called by its caption.
class FormWidget : public QWidget {
  Q_OBJECT

 public:
  FormWidget(Qt::WindowFlags flags, bool dialog) : QWidget(nullptr, flags), dialog_(dialog) {}
  bool IsDialog() const { return dialog_; }

 private:
  bool dialog_;
};

// An edit box. Screen readers read its text as it is shown, a masked box's untyped positions
// included (Qt's own reading drops them: an empty CPF box would read "..-").
class BoxLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit BoxLineEdit(QWidget* parent) : QLineEdit(parent) {}
};

// A picture at a given size for a screen of the given pixel density: its file as it is when that
// has exactly the pixels needed, else the file at twice its size beside it ("name@2x.png" for
// "name.png"; the file itself when there is none), scaled smoothly to fit. Null when the picture
// cannot be read.
QPixmap RenderPicture(const QString& name, QSize size, qreal devicePixelRatio);

// A picture rendered for one place, kept until the place's size or pixel density changes.
class RenderedPicture {
 public:
  void SetName(const QString& name);
  const QString& Name() const { return name_; }
  // The picture at that size and density; null without a name or when it cannot be read.
  const QPixmap& At(QSize size, qreal devicePixelRatio);

 private:
  QString name_;
  QSize size_;  // what pixmap_ was rendered for
  qreal devicePixelRatio_ = 0;
  QPixmap pixmap_;
};

// A picture from the resources, stretched to the widget or at its own size in the top-left
// corner; sharp on high-density screens.
class PictureWidget : public QWidget {
 public:
  explicit PictureWidget(QWidget* parent);
  void SetPicture(const QString& name, bool stretch);
  const QString& PictureName() const { return picture_.Name(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  RenderedPicture picture_;
  QSize ownSize_;
  bool stretch_ = false;
};

// Text drawn three times for lightly raised letters: one pixel down and right in the shadow
// colour, one pixel up and left in the highlight colour, then in place in its own colour.
class Label3DWidget : public QWidget {
  Q_OBJECT

 public:
  explicit Label3DWidget(QWidget* parent);
  void SetText(const QString& text);
  const QString& Text() const { return text_; }
  // The size the text needs, one line per line of text.
  QSize TextSize() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

// A button with a picture beside its caption; the caption wraps when it is wider than the
// button, keeps its blanks and underlines its access letter. Flat buttons draw a thin frame.
class ButtonWidget : public QPushButton {
 public:
  explicit ButtonWidget(QWidget* parent);
  void SetCaption(const QString& caption);  // with "&" marks
  const QString& Caption() const { return caption_; }
  void SetGlyph(const QString& name);
  const QString& GlyphName() const { return glyph_.Name(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int GlyphSize() const;
  QString caption_;
  RenderedPicture glyph_;
};

// A container with an optional bevel and a centred caption.
class PanelWidget : public QFrame {
  Q_OBJECT

 public:
  explicit PanelWidget(QWidget* parent);
  void SetCaption(const QString& caption);
  const QString& Caption() const { return caption_; }
  // Where the caption stands across the panel: Qt::AlignLeft, AlignHCenter or AlignRight.
  void SetAlignment(Qt::Alignment alignment);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  Qt::Alignment alignment_ = Qt::AlignHCenter;
};

// A status bar of panels of fixed widths (the last one takes the rest), each sunken, its text
// left-aligned or centred; with no panels, one simple text.
class StatusBarWidget : public QWidget {
  Q_OBJECT

 public:
  struct Part {
    int width = 50;
    bool centered = false;
    QString text;
    bool operator==(const Part&) const = default;
  };
  explicit StatusBarWidget(QWidget* parent);
  void SetParts(std::vector<Part> parts);
  const std::vector<Part>& Parts() const { return parts_; }
  void SetSimpleText(const QString& text);
  const QString& SimpleText() const { return simple_; }
  // The cells as drawn: the panels, or the one simple text when there are none.
  int CellCount() const;
  QString CellText(int index) const;
  QRect CellRect(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<Part> parts_;
  QString simple_;
};

}  // namespace pregao
