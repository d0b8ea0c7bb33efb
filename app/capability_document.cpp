/*
 * Lays a capability study out as a flat list of blocks, splits the list into A4 pages and paints
 * them with one QPainter. BlocksOf gives every block a height and, where it shows something, a
 * paint function; Paginate reads just the heights and page flags, so the page total is known
 * before drawing starts. PaintCapabilityDocument then walks the pages, putting the heading above
 * the blocks and moving y down by the same heights Paginate added up. Some paint functions refer
 * back into the document, so it has to outlive the blocks. RenderCapabilityPdf sends the same
 * painting through PdfBytes.
 */
#include "capability_document.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <functional>
#include <vector>

#include "control_chart_painter.h"
#include "histogram_painter.h"
#include "protocol_document.h"
#include "qt_text.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

// Tenths of a millimetre, as the protocol's pages.
constexpr double kPageWidth = 2100, kPageHeight = 2970, kMargin = 150;
constexpr double kLine = 44;
constexpr double kTop = kMargin + 160;  // below every page's heading
// Comes to 2780. Paginate stops one line higher, at 2736, which leaves 2736 - 310 = 2426 units for
// blocks.
constexpr double kFooter = kPageHeight - kMargin - 40;
constexpr double kWidth = kPageWidth - 2 * kMargin;

// A piece of a page: its height, how to draw it at y, and whether it begins a page.
struct Block {
  double height = kLine;
  // May be empty: such a block only takes up its height. The painting loop tests for this, because
  // calling an empty std::function throws.
  std::function<void(QPainter&, double y)> paint;
  bool newPage = false;
};

// Draws one line, ending in an ellipsis where it is wider than the 1800 units between the margins.
// The width is measured with the painter's current font, so the font has to be set before the
// call.
void Text(QPainter& painter, double y, const QString& text) {
  painter.drawText(
      QRectF(kMargin, y, kWidth, kLine), Qt::AlignLeft | Qt::AlignVCenter,
      painter.fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(kWidth)));
}

Block Line(QString text, int size = 30, bool bold = false, bool italic = false) {
  // The block is painted after this function has returned, so the lambda owns its text. It sets
  // font and pen itself and so does not depend on what the block before it left in the painter.
  return {kLine, [text = std::move(text), size, bold, italic](QPainter& painter, double y) {
            painter.setFont(DocumentFont(size, bold, italic));
            painter.setPen(Qt::black);
            Text(painter, y, text);
          }};
}

std::vector<Block> BlocksOf(const CapabilityDocument& document) {
  const CapabilityView& v = document.view;
  const Language language = document.language;
  const auto word = [language](TextId id) { return FromCp1250(TextTable(id, language)); };
  std::vector<Block> blocks;
  blocks.push_back(Line(document.source + QStringLiteral("   ") + document.made));
  blocks.push_back(Line(FromCp1250(v.count), 32, true));
  for (const std::string* line : {&v.noGrinds, &v.tooFew, &v.leftOut}) {
    if (!line->empty()) blocks.push_back(Line(FromCp1250(*line)));
  }
  if (!v.grinders.empty()) {
    blocks.push_back(Line(word(txAllGrinders), 32, true));
    for (const GrinderRow& g : v.grinders) {
      blocks.push_back(
          Line(FromCp1250(g.grinder) + QStringLiteral("   n = ") + FromCp1250(g.n) +
                   QStringLiteral("   Cpk ") + FromCp1250(g.cpk[0]) + QStringLiteral(" / ") +
                   FromCp1250(g.cpk[1]) + QStringLiteral("   Cpu ") + FromCp1250(g.cpk[2]) +
                   QStringLiteral("   ") + FromCp1250(g.verdict) +
                   (g.rulesFired.empty() ? QString()
                                         : QStringLiteral("   ") + word(txRule) + QLatin1Char(' ') +
                                               FromCp1250(g.rulesFired)),
               26));
    }
  }
  for (const CharacteristicView& c : v.characteristics) {
    Block name = Line(FromCp1250(c.name), 36, true);
    // The name, at most five lines and the three charts take 6 * 44 + 760 + 440 + 560 = 2024
    // units. That is below the 2426 of a page, so a characteristic stays together on its own.
    name.newPage = true;
    blocks.push_back(std::move(name));
    for (const std::string* line : {&c.indices, &c.verdict, &c.outside, &c.method, &c.inMm}) {
      if (!line->empty()) blocks.push_back(Line(FromCp1250(*line), 28));
    }
    // Refers to the characteristic inside document.view instead of copying it. The chart is 20
    // units shorter than its block, which leaves the gap before the next one.
    blocks.push_back({760, [&c](QPainter& painter, double y) {
                        painter.setFont(DocumentFont(22));
                        PaintControlChart(painter, QRectF(kMargin, y, kWidth, 740), c.individuals);
                      }});
    blocks.push_back({440, [&c](QPainter& painter, double y) {
                        painter.setFont(DocumentFont(22));
                        PaintControlChart(painter, QRectF(kMargin, y, kWidth, 420), c.movingRanges);
                      }});
    blocks.push_back({560, [&c](QPainter& painter, double y) {
                        painter.setFont(DocumentFont(22));
                        PaintHistogram(painter, QRectF(kMargin, y, kWidth * 0.7, 540), c.histogram);
                      }});
  }
  bool anyFlagged = false;
  for (const CharacteristicView& c : v.characteristics)
    anyFlagged = anyFlagged || !c.flaggedLines.empty();
  // Asked first, so that a study without flagged points gets neither the heading nor the page
  // break that comes with it.
  if (anyFlagged) {
    Block heading = Line(word(txFlaggedPoints), 34, true);
    heading.newPage = true;
    blocks.push_back(std::move(heading));
    for (const CharacteristicView& c : v.characteristics) {
      if (c.flaggedLines.empty()) continue;
      blocks.push_back(Line(FromCp1250(c.name), 30, true));
      for (const std::string& line : c.flaggedLines) blocks.push_back(Line(FromCp1250(line), 26));
    }
  }
  if (!v.leftOutLines.empty()) {
    blocks.push_back(Line(FromCp1250(v.leftOut), 30, true));
    for (const std::string& line : v.leftOutLines)
      blocks.push_back(Line(FromCp1250(line), 26, false, true));
  }
  // Who stands behind the study, and which program made it.
  blocks.push_back({kLine * 2, {}});
  for (const TextId who : {txPreparedBy, txApprovedBy}) {
    // The copy of word holds only the language, by value, so it still works after BlocksOf has
    // returned.
    blocks.push_back({kLine * 2, [who, word](QPainter& painter, double y) {
                        painter.setFont(DocumentFont(30));
                        painter.setPen(Qt::black);
                        Text(painter, y, word(who) + QStringLiteral(":"));
                        painter.drawLine(QPointF(kMargin + 450, y + kLine),
                                         QPointF(kMargin + 1200, y + kLine));
                        painter.drawLine(QPointF(kMargin + 1300, y + kLine),
                                         QPointF(kPageWidth - kMargin, y + kLine));
                      }});
  }
  blocks.push_back(Line(QStringLiteral("Brimtal " BRIMTAL_VERSION), 24));
  return blocks;
}

// The pages: the index of each page's first block.
std::vector<std::size_t> Paginate(const std::vector<Block>& blocks) {
  std::vector<std::size_t> starts{0};
  double y = kTop;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // Lines of 44 starting at 310: the 55th ends at 2730 and fits, the 56th would end at 2774,
    // past 2736, and opens the next page.
    const bool full = y + blocks[i].height > kFooter - kLine;
    // Block 0 already has its entry in starts, so it is never a reason to begin a page. A block
    // that is both too tall for the rest and marked newPage still adds one page, not two.
    if (i > 0 && (full || (blocks[i].newPage && y > kTop))) {
      starts.push_back(i);
      y = kTop;
    }
    y += blocks[i].height;
  }
  return starts;
}

// Takes a page number counted from 1. Title and page number share one rectangle, aligned left and
// right; the study's line starts at 230 and the rule lies at 290, so everything stays above the
// first block at 310.
void PaintHeading(QPainter& painter, const CapabilityDocument& document, std::size_t page,
                  std::size_t pages) {
  const CapabilityView& v = document.view;
  painter.setPen(Qt::black);
  painter.setFont(DocumentFont(56, true));
  painter.drawText(QRectF(kMargin, kMargin, kWidth, 70), Qt::AlignLeft | Qt::AlignVCenter,
                   FromCp1250(v.title));
  painter.setFont(DocumentFont(28));
  const QString pageText =
      FromCp1250(TextTable(txPdfPage, document.language)) + QStringLiteral(" %1 ").arg(page) +
      FromCp1250(TextTable(txOf, document.language)) + QStringLiteral(" %1").arg(pages);
  painter.drawText(QRectF(kMargin, kMargin, kWidth, 70), Qt::AlignRight | Qt::AlignVCenter,
                   pageText);
  QStringList study;
  for (const std::string& line : v.header) study << FromCp1250(line);
  Text(painter, kMargin + 80, study.join(QStringLiteral("   ")));
  painter.drawLine(QPointF(kMargin, kTop - 20), QPointF(kPageWidth - kMargin, kTop - 20));
}

}  // namespace

void PaintCapabilityDocument(QPagedPaintDevice& device, const CapabilityDocument& document) {
  // Page size and margins have to be set before the painter begins on the device, or the first
  // page would not have them. The visible margin comes from kMargin alone.
  device.setPageSize(QPageSize(QPageSize::A4));
  device.setPageMargins(QMarginsF(0, 0, 0, 0));
  const std::vector<Block> blocks = BlocksOf(document);
  const std::vector<std::size_t> starts = Paginate(blocks);
  QPainter painter(&device);
  painter.setRenderHint(QPainter::Antialiasing);
  for (std::size_t page = 0; page < starts.size(); ++page) {
    if (page > 0) device.newPage();
    // Stretches 2100 by 2970 logical units over the page, so the coordinates hold at any device
    // resolution.
    painter.setWindow(0, 0, static_cast<int>(kPageWidth), static_cast<int>(kPageHeight));
    PaintHeading(painter, document, page + 1, starts.size());
    double y = kTop;
    // The last page has no following start and runs to the end of the list.
    const std::size_t end = page + 1 < starts.size() ? starts[page + 1] : blocks.size();
    for (std::size_t i = starts[page]; i < end; ++i) {
      if (blocks[i].paint) blocks[i].paint(painter, y);
      y += blocks[i].height;
    }
  }
}

std::string RenderCapabilityPdf(const CapabilityDocument& document) {
  return PdfBytes(FromCp1250(document.view.title), [&document](QPagedPaintDevice& device) {
    PaintCapabilityDocument(device, document);
  });
}

}  // namespace brimtal
