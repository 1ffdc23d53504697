#include "record/RecordPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <vector>

#include "fluo/FluoPicture.h"
#include "record/RadiusDiagram.h"

namespace record {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kMarginMm = 15.0;

// Type sizes (points) of the record; the account starts at the first of its sizes and
// takes the next smaller one while the page would not hold it.
constexpr double kTitlePt = 16.0;
constexpr double kSubtitlePt = 11.0;
constexpr double kHeaderPt = 9.0;
constexpr double kEyeTitlePt = 12.0;
constexpr double kSectionPt = 9.0;
constexpr double kValuePt = 8.5;
constexpr std::array<double, 6> kAccountPt{7.0, 6.5, 6.0, 5.5, 5.0, 4.5};

// Room of the parts (millimetres).
constexpr double kColumnGapMm = 8.0;
constexpr double kDiagramMm = 34.0;
// The fluorescein picture at most as wide as an eye's column on an A4 page, also where a
// page is laid out wider to be drawn smaller: so it shrinks with the page.
constexpr double kFluoMaxMm = (210.0 - 2 * kMarginMm - kColumnGapMm) / 2;
constexpr double kGapMm = 3.0;
constexpr double kOrderPadMm = 1.5;
constexpr double kPartGapMm = 6.0;  // between the parts of one page

const QColor kInk(0, 0, 0);
const QColor kMuted(80, 80, 80);
const QColor kRuleColour(150, 150, 150);
const QColor kOrderBackground(238, 238, 238);

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Lays the record out on the page and, when painting, draws it. The same code measures
// and draws, so what was measured is what is drawn.
class Sheet {
 public:
  Sheet(QPainter& painter, bool paint, double accountPt)
      : painter_(painter),
        paint_(paint),
        dotsPerMm_(painter.device()->logicalDpiY() / kMmPerInch),
        accountPt_(accountPt) {}

  // The same sheet, measuring only.
  Sheet Measuring() const { return Sheet(painter_, false, accountPt_); }
  bool Painting() const { return paint_; }
  QPainter& Painter() const { return painter_; }
  double AccountPt() const { return accountPt_; }

  double Mm(double mm) const { return mm * dotsPerMm_; }

  static QFont Font(double pt, bool bold = false, bool italic = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pt);
    f.setBold(bold);
    f.setItalic(italic);
    // A letter spacing of a hair keeps Qt from joining letters into ligatures, so that the
    // text taken from the PDF reads "flach", not "ﬂach".
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.02);
    return f;
  }

  // Text at (x, y) wrapped into width, breaking inside a word only where it must; returns
  // its height.
  double Write(const QString& text, const QFont& font, double x, double y, double width,
               const QColor& colour = kInk, Qt::Alignment align = Qt::AlignLeft) const {
    QTextLayout layout(text, font, painter_.device());
    QTextOption option(align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0.0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(std::max(width, 1.0));
      line.setPosition(QPointF(0.0, height));
      height += line.height();
    }
    layout.endLayout();
    if (paint_) {
      painter_.setPen(colour);
      layout.draw(&painter_, QPointF(x, y));
    }
    return height;
  }

  // Width of a text on one line.
  double Width(const QString& text, const QFont& font) const {
    return QFontMetricsF(font, painter_.device()).horizontalAdvance(text);
  }

  void Rule(double x, double y, double width) const {
    if (!paint_) return;
    painter_.setPen(QPen(kRuleColour, Mm(0.25)));
    painter_.drawLine(QPointF(x, y), QPointF(x + width, y));
  }

 private:
  QPainter& painter_;
  bool paint_;
  double dotsPerMm_;
  double accountPt_;
};

// "7,80 mm"; a value without a number goes without its unit.
QString ValueText(const Entry& entry) {
  if (entry.unit.empty() || entry.value == kNoValueText || entry.value.empty()) return Text(entry.value);
  if (entry.unit == "°") return Text(entry.value + entry.unit);
  return Text(entry.value + " " + entry.unit);
}

double SectionTitle(const Sheet& s, const std::string& title, double x, double y, double width) {
  const double h = s.Write(Text(title), Sheet::Font(kSectionPt, true), x, y, width);
  s.Rule(x, y + h + s.Mm(0.3), width);
  return h + s.Mm(0.8);
}

// Room of the labels of the sections: their widest, at most 60 % of the width.
double LabelWidth(const Sheet& s, const std::vector<const Section*>& sections, double width) {
  double widest = 0.0;
  for (const Section* section : sections)
    for (const Entry& e : section->entries)
      if (!e.label.empty()) widest = std::max(widest, s.Width(Text(e.label), Sheet::Font(kValuePt)));
  return std::min(widest + s.Mm(2.0), width * 0.6);
}

// A titled group of values: labels on the left, values beside them, its remark below.
double WriteSection(const Sheet& s, const Section& section, double x, double y, double width, double labelWidth) {
  const double top = y;
  y += SectionTitle(s, section.title, x, y, width);
  const QFont font = Sheet::Font(kValuePt);
  for (const Entry& e : section.entries) {
    if (e.label.empty()) {
      y += s.Write(ValueText(e), font, x, y, width);
      continue;
    }
    const double label = s.Write(Text(e.label), font, x, y, labelWidth - s.Mm(1.0), kMuted);
    const double value = s.Write(ValueText(e), font, x + labelWidth, y, width - labelWidth);
    y += std::max(label, value);
  }
  // The remark spans the group's width and wraps however long it is.
  if (!section.note.empty()) y += s.Mm(0.8) + s.Write(Text(section.note), font, x, y + s.Mm(0.8), width);
  return y - top;
}

// Sections one below the other, their values in one column.
double WriteSections(const Sheet& s, const std::vector<Section>& sections, double x, double y, double width) {
  std::vector<const Section*> shown;
  for (const Section& section : sections) shown.push_back(&section);
  const double labelWidth = LabelWidth(s, shown, width);
  const double top = y;
  for (const Section* section : shown) {
    if (section != shown.front()) y += s.Mm(2.0);
    y += WriteSection(s, *section, x, y, width, labelWidth);
  }
  return y - top;
}

// The order text on a grey ground, line by line as "Kopieren" copies it.
double WriteOrder(const Sheet& s, const std::vector<std::string>& lines, double x, double y, double width) {
  const double top = y;
  y += SectionTitle(s, "Bestelltext", x, y, width);
  const double pad = s.Mm(kOrderPadMm);
  const QFont font = Sheet::Font(kValuePt);
  auto body = [&](const Sheet& sheet) {
    double h = 0.0;
    for (const auto& line : lines) h += sheet.Write(Text(line), font, x + pad, y + pad + h, width - 2 * pad);
    return h + 2 * pad;
  };
  const double height = body(s.Measuring());
  if (s.Painting()) s.Painter().fillRect(QRectF(x, y, width, height), kOrderBackground);
  body(s);
  return y + height - top;
}

double WriteDiagram(const Sheet& s, const DiagramValues& values, char separator, double x, double y,
                    double width) {
  const double height = width * kDiagramHeight / kDiagramWidth;
  if (s.Painting()) {
    QPainter& p = s.Painter();
    const QRectF box(x, y, width, height);
    // The pages draw the class label in the third wording.
    PaintRadiusDiagram(p, box, {values.axis, values.rfl, values.rst, 2, QString(), false, separator},
                       DiagramLines::Vector);
    p.setPen(QPen(kRuleColour, s.Mm(0.25)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
  }
  return height;
}

// Whether every line of the eye's result box and order text fits on one line when the two
// stand side by side in a column of the width.
bool FitsSideBySide(const Sheet& s, const std::optional<EyeRecord>& eye, double width) {
  if (!eye) return true;
  const double half = (width - s.Mm(kGapMm)) / 2;
  const double labels = LabelWidth(s, {&eye->result}, half);
  const QFont font = Sheet::Font(kValuePt);
  for (const Entry& e : eye->result.entries)
    if (s.Width(ValueText(e), font) > half - (e.label.empty() ? 0.0 : labels)) return false;
  for (const auto& line : eye->orderLines)
    if (s.Width(Text(line), font) > half - 2 * s.Mm(kOrderPadMm)) return false;
  return true;
}

double WriteEye(const Sheet& s, const FittingRecord& record, const RecordPart& part, bool rightEye, bool sideBySide,
                double x, double y, double width) {
  const double top = y;
  const std::optional<EyeRecord>& eye = rightEye ? part.right : part.left;
  const double h = s.Write(Text(EyeTitle(rightEye)), Sheet::Font(kEyeTitlePt, true), x, y, width);
  s.Rule(x, y + h + s.Mm(0.5), width);
  y += h + s.Mm(2.0);
  if (!eye) {
    y += s.Write(Text(NoResultText(rightEye)), Sheet::Font(kValuePt + 1, false, true), x, y, width, kMuted);
    return y - top;
  }

  // Inputs, beside them the radius diagram.
  const double gap = s.Mm(kGapMm);
  if (eye->diagram) {
    const double diagram = std::min(s.Mm(kDiagramMm), width * 0.45);
    const double inputs = WriteSections(s, eye->inputs, x, y, width - diagram - gap);
    const double picture = WriteDiagram(s, *eye->diagram, record.separator, x + width - diagram, y, diagram);
    y += std::max(inputs, picture);
  } else {
    y += WriteSections(s, eye->inputs, x, y, width);
  }
  y += gap;

  // Result box and order text side by side, or one below the other.
  const double half = (width - gap) / 2;
  if (sideBySide) {
    const double result = WriteSection(s, eye->result, x, y, half, LabelWidth(s, {&eye->result}, half));
    const double order = WriteOrder(s, eye->orderLines, x + half + gap, y, half);
    y += std::max(result, order);
  } else {
    y += WriteSection(s, eye->result, x, y, width, LabelWidth(s, {&eye->result}, width));
    y += gap;
    y += WriteOrder(s, eye->orderLines, x, y, width);
  }

  // The fluorescein picture, as the window draws it, its assumption written with it.
  if (eye->tearLayer) {
    y += gap;
    y += SectionTitle(s, "Fluo-Bild (Simulation)", x, y, width);
    const double pictureWidth = std::min(width, s.Mm(kFluoMaxMm));
    const double height = pictureWidth * fluo::kPictureHeight / fluo::kPictureWidth;
    if (s.Painting())
      fluo::PaintFluoPicture(s.Painter(), QRectF(x, y, pictureWidth, height), fluo::TearLayer(*eye->tearLayer),
                             record.separator);
    y += height;
  }

  if (!eye->account.empty()) {
    y += gap;
    y += SectionTitle(s, "Rechenweg", x, y, width);
    const QFont font = Sheet::Font(s.AccountPt());
    for (const auto& line : eye->account) y += s.Write(Text(line), font, x, y, width, kMuted) + s.Mm(0.4);
  }
  return y - top;
}

// The head of a page: the title, what the record holds, the patient reference, program,
// version, date and time; on a record of several pages also which page it is.
double WriteHeader(const Sheet& s, const FittingRecord& record, const std::vector<const RecordPart*>& parts, int page,
                   int pages, double width) {
  const double right = width * 0.38;
  const double left = width - right - s.Mm(4.0);
  double y = s.Write(QStringLiteral("Anpassprotokoll"), Sheet::Font(kTitlePt, true), 0, 0, left);
  // A page of one part names it here; several parts name themselves.
  if (parts.size() == 1) y += s.Write(Text(std::string(PageTitle(parts.front()->kind))), Sheet::Font(kSubtitlePt), 0, y, left);
  if (!record.patient.empty())
    y += s.Mm(1.0) + s.Write(QStringLiteral("Patient: ") + Text(record.patient), Sheet::Font(kSubtitlePt, true), 0,
                             y + s.Mm(1.0), left);

  const QFont small = Sheet::Font(kHeaderPt);
  double r = s.Write(Text(record.programName + " " + record.version), small, width - right, 0, right, kMuted,
                     Qt::AlignRight);
  r += s.Write(Text(DateText(record.time) + ", " + TimeText(record.time) + " Uhr"), small, width - right, r, right,
               kMuted, Qt::AlignRight);
  if (pages > 1)
    r += s.Write(QStringLiteral("Seite %1 von %2").arg(page).arg(pages), small, width - right, r, right, kMuted,
                 Qt::AlignRight);
  y = std::max(y, r) + s.Mm(2.0);
  s.Rule(0, y, width);
  return y + s.Mm(4.0);
}

// One page's part: its title when the page holds several, then the two eyes side by side;
// returns the height it takes.
double WritePart(const Sheet& s, const FittingRecord& record, const RecordPart& part, bool titled, double top,
                 double width) {
  double y = top;
  if (titled) {
    y += s.Write(Text(std::string(PageTitle(part.kind))), Sheet::Font(kSubtitlePt, true), 0, y, width);
    y += s.Mm(2.0);
  }
  const double gap = s.Mm(kColumnGapMm);
  const double column = (width - gap) / 2;
  // Both eyes alike: result and order text side by side where both eyes' lines fit.
  const bool sideBySide = FitsSideBySide(s, part.right, column) && FitsSideBySide(s, part.left, column);
  const double right = WriteEye(s, record, part, true, sideBySide, 0, y, column);
  const double left = WriteEye(s, record, part, false, sideBySide, column + gap, y, column);
  const double height = std::max(right, left);
  if (s.Painting()) {
    s.Painter().setPen(QPen(kRuleColour, s.Mm(0.25)));
    s.Painter().drawLine(QPointF(column + gap / 2, y), QPointF(column + gap / 2, y + height));
  }
  return y + height - top;
}

// A page holding these parts, page `page` of `pages`; returns the height it takes.
double WritePage(const Sheet& s, const FittingRecord& record, const std::vector<const RecordPart*>& parts, int page,
                 int pages, double width) {
  double y = WriteHeader(s, record, parts, page, pages, width);
  for (const RecordPart* part : parts) {
    if (part != parts.front()) y += s.Mm(kPartGapMm);
    y += WritePart(s, record, *part, parts.size() > 1, y, width);
  }
  return y;
}

}  // namespace

void SetUpRecordPage(QPagedPaintDevice& device) {
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
}

QRectF PaintFittingRecord(QPainter& painter, const FittingRecord& record) {
  const QPaintDevice* device = painter.device();
  const double width = device->width();
  const double height = device->height();
  std::vector<const RecordPart*> all;
  for (const RecordPart& part : record.parts) all.push_back(&part);
  if (all.empty()) return QRectF();

  // Pages of parts: every part on one page where it fits, else a page for each part.
  using Pages = std::vector<std::vector<const RecordPart*>>;
  std::vector<Pages> layouts{Pages{all}};
  if (all.size() > 1) {
    Pages each;
    for (const RecordPart* part : all) each.push_back({part});
    layouts.push_back(each);
  }
  const auto fits = [&](const Pages& pages, double accountPt) {
    for (size_t i = 0; i < pages.size(); ++i)
      if (WritePage(Sheet(painter, false, accountPt), record, pages[i], static_cast<int>(i) + 1,
                    static_cast<int>(pages.size()), width) > height)
        return false;
    return true;
  };
  const Pages* chosen = nullptr;
  double accountPt = kAccountPt.back();
  for (const Pages& pages : layouts) {
    for (double pt : kAccountPt)
      if (fits(pages, pt)) {
        chosen = &pages;
        accountPt = pt;
        break;
      }
    if (chosen) break;
  }
  // Even the smallest account type is too large: each page is drawn smaller, laid out on a
  // page as much wider as it is taller, so that it fills the width and fits.
  if (!chosen) chosen = &layouts.back();

  auto* paged = dynamic_cast<QPagedPaintDevice*>(painter.device());
  QRectF used;
  const int count = static_cast<int>(chosen->size());
  for (int i = 0; i < count; ++i) {
    if (i > 0 && paged) paged->newPage();
    const auto& parts = (*chosen)[static_cast<size_t>(i)];
    const double needed = WritePage(Sheet(painter, false, accountPt), record, parts, i + 1, count, width);
    if (needed <= height) {
      used = used.united(QRectF(0, 0, width, WritePage(Sheet(painter, true, accountPt), record, parts, i + 1, count, width)));
      continue;
    }
    const double shrink = height / needed;
    painter.save();
    painter.scale(shrink, shrink);
    const double drawn = WritePage(Sheet(painter, true, accountPt), record, parts, i + 1, count, width / shrink);
    painter.restore();
    used = used.united(QRectF(0, 0, width, drawn * shrink));
  }
  return used;
}

}  // namespace record
