#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>

#include "platform/printer/page_document.h"

namespace zevaro::printer {

// The printing control: a document of pages in twips that the report and the
// charts draw on through the members below (by name or typed). Lengths are
// numbers in twips or texts with a unit ("20mm", "0.3mm"). Every drawing call is
// recorded as an operation of the current page; the document renders to PDF,
// page images and the system's printer (PageDocument).
class Printer : public QObject {
  Q_OBJECT
  Q_PROPERTY(int Orientation READ Orientation WRITE setOrientation)
  Q_PROPERTY(int PaperSize READ PaperSize WRITE setPaperSize)
  Q_PROPERTY(double PageWidth READ PageWidth)
  Q_PROPERTY(double PageHeight READ PageHeight)
  Q_PROPERTY(QVariant MarginLeft READ marginLeftValue WRITE setMarginLeft)
  Q_PROPERTY(QVariant MarginTop READ marginTopValue WRITE setMarginTop)
  Q_PROPERTY(QVariant MarginRight READ marginRightValue WRITE setMarginRight)
  Q_PROPERTY(QVariant MarginBottom READ marginBottomValue WRITE setMarginBottom)
  Q_PROPERTY(QString fontname READ fontname WRITE setFontname)
  Q_PROPERTY(double fontsize READ fontsize WRITE setFontsize)
  Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
  Q_PROPERTY(bool FontItalic READ FontItalic WRITE setFontItalic)
  Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE setFontUnderline)
  Q_PROPERTY(quint32 TextColor READ TextColor WRITE setTextColor)
  Q_PROPERTY(quint32 PenColor READ PenColor WRITE setPenColor)
  Q_PROPERTY(QVariant PenWidth READ penWidthValue WRITE setPenWidth)
  Q_PROPERTY(int PenStyle READ PenStyle WRITE setPenStyle)
  Q_PROPERTY(quint32 BrushColor READ BrushColor WRITE setBrushColor)
  Q_PROPERTY(int BrushStyle READ BrushStyle WRITE setBrushStyle)
  Q_PROPERTY(QVariant CurrentX READ currentXValue WRITE setCurrentX)
  Q_PROPERTY(QVariant CurrentY READ currentYValue WRITE setCurrentY)
  Q_PROPERTY(QString Text READ Text WRITE setText)
  Q_PROPERTY(int TextAngle READ TextAngle WRITE setTextAngle)
  Q_PROPERTY(QString AbortCaption READ AbortCaption WRITE setAbortCaption)

 public:
  explicit Printer(QObject* parent = nullptr);

  // Document and pages. Drawing outside a document starts one.
  Q_INVOKABLE void StartDoc();
  Q_INVOKABLE void EndDoc();
  Q_INVOKABLE void NewPage();
  bool inDocument() const { return inDocument_; }
  const PageDocument& document() const { return document_; }
  PageDocument& document() { return document_; }
  int pageCount() const { return int(document_.pages.size()); }
  const QList<PageOp>& pageOps(int index) const;

  int Orientation() const { return orientation_; }
  void setOrientation(int orientation);
  int PaperSize() const { return paperSize_; }
  void setPaperSize(int paperSize);
  double PageWidth() const;
  double PageHeight() const;

  double marginLeft() const { return marginLeft_; }
  double marginTop() const { return marginTop_; }
  double marginRight() const { return marginRight_; }
  double marginBottom() const { return marginBottom_; }
  void setMarginLeft(const QVariant& value) { setLength(marginLeft_, value); }
  void setMarginTop(const QVariant& value) { setLength(marginTop_, value); }
  void setMarginRight(const QVariant& value) { setLength(marginRight_, value); }
  void setMarginBottom(const QVariant& value) { setLength(marginBottom_, value); }

  QString fontname() const { return font_.name; }
  void setFontname(const QString& name);
  double fontsize() const { return font_.size; }
  void setFontsize(double size);
  bool FontBold() const { return font_.bold; }
  void setFontBold(bool bold) { font_.bold = bold; }
  bool FontItalic() const { return font_.italic; }
  void setFontItalic(bool italic) { font_.italic = italic; }
  bool FontUnderline() const { return font_.underline; }
  void setFontUnderline(bool underline) { font_.underline = underline; }
  const PageFont& font() const { return font_; }

  quint32 TextColor() const { return textColor_; }
  void setTextColor(quint32 color) { textColor_ = color; }
  quint32 PenColor() const { return penColor_; }
  void setPenColor(quint32 color) { penColor_ = color; }
  double penWidth() const { return penWidth_; }
  void setPenWidth(const QVariant& value) { setLength(penWidth_, value); }
  int PenStyle() const { return penStyle_; }
  void setPenStyle(int style) { penStyle_ = style; }
  quint32 BrushColor() const { return brushColor_; }
  void setBrushColor(quint32 color) { brushColor_ = color; }
  int BrushStyle() const { return brushStyle_; }
  void setBrushStyle(int style) { brushStyle_ = style; }

  double currentX() const { return currentX_; }
  double currentY() const { return currentY_; }
  void setCurrentX(const QVariant& value) { setLength(currentX_, value); }
  void setCurrentY(const QVariant& value) { setLength(currentY_, value); }

  // Assigning a text prints it at the current position (its top-left corner),
  // turned by TextAngle; the position then moves past the text. Further lines of
  // a text start at the left margin.
  QString Text() const { return lastText_; }
  void setText(const QString& text);
  int TextAngle() const { return textAngle_; }
  void setTextAngle(int tenthsOfDegree) { textAngle_ = tenthsOfDegree; }

  QString AbortCaption() const { return abortCaption_; }
  void setAbortCaption(const QString& caption) { abortCaption_ = caption; }

  // Size of a text in the current font, twips.
  Q_INVOKABLE double TextWidth(const QString& text) const;
  Q_INVOKABLE double TextHeight(const QString& text) const;

  Q_INVOKABLE void DrawLine(const QVariant& x1, const QVariant& y1, const QVariant& x2, const QVariant& y2);
  // A rectangle from any two opposite corners: outlined with the pen, filled by
  // the brush.
  Q_INVOKABLE void DrawRectangle(const QVariant& x1, const QVariant& y1, const QVariant& x2,
                                 const QVariant& y2);
  // A circle about (x, y); with a start and an end angle (radians, counter-clockwise
  // from 3 o'clock) the pie sector between them.
  Q_INVOKABLE void DrawCircle(const QVariant& x, const QVariant& y, const QVariant& radius,
                              const QVariant& startAngle = QVariant(), const QVariant& endAngle = QVariant());
  // Draws a picture scaled into the box (left, top, width, height).
  void DrawPicture(const QImage& picture, const QVariant& left, const QVariant& top, const QVariant& width,
                   const QVariant& height);

  // Saves the document in the page document format; false when it cannot.
  Q_INVOKABLE bool SaveDoc(const QString& path);

 private:
  QVariant marginLeftValue() const { return marginLeft_; }
  QVariant marginTopValue() const { return marginTop_; }
  QVariant marginRightValue() const { return marginRight_; }
  QVariant marginBottomValue() const { return marginBottom_; }
  QVariant penWidthValue() const { return penWidth_; }
  QVariant currentXValue() const { return currentX_; }
  QVariant currentYValue() const { return currentY_; }

  // Stores a length; an unreadable one is refused with the invalid-value error.
  bool setLength(double& target, const QVariant& value);
  bool readLengths(std::initializer_list<const QVariant*> values, double* out);
  Page& currentPage();
  Page newPageWithSettings() const;
  PageOp makeOp(PageOp::Kind kind) const;
  void addOp(PageOp op);

  PageDocument document_;
  bool inDocument_ = false;
  int orientation_ = kPortrait;
  int paperSize_ = kPaperA4;
  double marginLeft_ = 1440;
  double marginTop_ = 1440;
  double marginRight_ = 1440;
  double marginBottom_ = 1440;
  PageFont font_;
  quint32 textColor_ = 0;
  quint32 penColor_ = 0;
  double penWidth_ = 0;
  int penStyle_ = kPenSolid;
  quint32 brushColor_ = 0x00FFFFFF;
  int brushStyle_ = kBrushSolid;
  double currentX_ = 1440;
  double currentY_ = 1440;
  QString lastText_;
  int textAngle_ = 0;
  QString abortCaption_;
};

}  // namespace zevaro::printer
