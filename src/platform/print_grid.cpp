/*
 * Prints a grid on a printer or into a PDF, with header and footer lines written in small "/"
 * codes. printGrid picks the output and hands the printer to drawGrid, which settles every measure
 * before drawing its first page: header and footer heights, column widths, then scale or column
 * bands, then rows per page. All measuring uses the printer's own font metrics, so text takes on
 * paper the room computed for it. A page count of 0 means failure; the reason goes to the caller's
 * error text if one was given.
 */
#include "platform/print_grid.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// The font header codes start from, and the one that "/f" followed by a digit goes back to.
QFont plainFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(10);
    return f;
}

// Blanks between codes separate them; they do not print at the ends of a part.
void trimPart(QList<HeaderRun>& runs) {
    // Removes blank runs from the start until a run with visible text or a page number, which
    // counts as content though its text is empty. "  /fb1 Total" leaves just "Total": the first
    // run vanishes whole and the second loses its blank.
    while (!runs.isEmpty() && !runs.first().pageNumber) {
        QString& t = runs.first().text;
        qsizetype blanks = 0;
        while (blanks < t.size() && t.at(blanks).isSpace())
            ++blanks;
        t.remove(0, blanks);
        if (!t.isEmpty()) break;
        runs.removeFirst();
    }
    while (!runs.isEmpty() && !runs.last().pageNumber) {
        QString& t = runs.last().text;
        while (!t.isEmpty() && t.back().isSpace())
            t.chop(1);
        if (!t.isEmpty()) break;
        runs.removeLast();
    }
}

// Measures of one header line, in device units: ascent places the shared baseline, height is the
// step to the next line.
struct Metrics {
    double ascent = 0;
    double height = 0;
};

// The tallest font on the line rules all three parts, so a large title and a small date beside it
// sit on one baseline.
Metrics lineMetrics(const HeaderLine& line, QPaintDevice* device) {
    Metrics m;
    auto take = [&](const QFont& f) {
        const QFontMetricsF fm(f, device);
        m.ascent = std::max(m.ascent, fm.ascent());
        m.height = std::max(m.height, fm.height());
    };
    bool any = false;
    for (const QList<HeaderRun>& part : line.parts)
        for (const HeaderRun& r : part) {
            take(r.font);
            any = true;
        }
    // A line without runs, as between two "/n", still takes the height of the font in force when
    // it was closed.
    if (!any) take(line.font);
    return m;
}

// Measuring and drawing both take their text from here, so a page number has the same width in
// both.
QString runText(const HeaderRun& r, int page) {
    return r.pageNumber ? QString::number(page) : r.text;
}

// Depends on the page: going from 9 to 10 widens a part with a page number, so centred and
// right-hand parts are placed anew on each page.
double partWidth(const QList<HeaderRun>& runs, int page, QPaintDevice* device) {
    double w = 0;
    for (const HeaderRun& r : runs)
        w += QFontMetricsF(r.font, device).horizontalAdvance(runText(r, page));
    return w;
}

// Draws header or footer lines from `top` down; returns their height.
double drawLines(QPainter& p, const QList<HeaderLine>& lines, const QRectF& area, double top,
                 int page) {
    double y = top;
    for (const HeaderLine& line : lines) {
        const Metrics m = lineMetrics(line, p.device());
        // Each part is placed by its own width alone; nothing is wrapped or shortened to keep it
        // clear of its neighbours.
        for (int part = 0; part < 3; ++part) {
            const QList<HeaderRun>& runs = line.parts[std::size_t(part)];
            const double w = partWidth(runs, page, p.device());
            double x = part == HeaderLine::Left     ? area.left()
                       : part == HeaderLine::Centre ? area.center().x() - w / 2
                                                    : area.right() - w;
            for (const HeaderRun& r : runs) {
                p.setFont(r.font);
                const QString t = runText(r, page);
                // drawText takes the baseline, not the top, hence the ascent added to y.
                p.drawText(QPointF(x, y + m.ascent), t);
                x += QFontMetricsF(r.font, p.device()).horizontalAdvance(t);
            }
        }
        y += m.height;
    }
    return y - top;
}

// Must add up the same line heights as drawLines: the table's top and the footer's start are
// computed from this before anything is drawn.
double linesHeight(const QList<HeaderLine>& lines, QPaintDevice* device) {
    double h = 0;
    for (const HeaderLine& line : lines)
        h += lineMetrics(line, device).height;
    return h;
}

} // namespace

// Makes plain text pass through parseHeaderCodes unchanged: "Compras/pagas" becomes
// "Compras//pagas", which prints with one slash, where "/p" would have put the page number.
QString headerText(const QString& text) {
    QString t = text;
    return t.replace(QLatin1Char('/'), QStringLiteral("//"));
}

// Reads the codes from left to right, gathering text until a code changes the font, the part or
// the line. "/lCaixa/rPág. /p" gives a left run "Caixa" and, on the right, "Pág. " followed by a
// page-number run; the blank before the number stays, since it is not at an end of the part.
QList<HeaderLine> parseHeaderCodes(const QString& codes) {
    QList<HeaderLine> lines(1);
    QFont font = plainFont();
    int part = HeaderLine::Left;
    QString text;
    // A run takes the font and part in force when it is flushed, so each code that changes either
    // must flush first, or text already read would take the new setting.
    auto flush = [&] {
        if (!text.isEmpty()) lines.last().parts[std::size_t(part)] << HeaderRun{text, font, false};
        text.clear();
    };
    // The quoted value of a code such as /fn"Arial"; empty when the quote does not close.
    auto quoted = [&](qsizetype& i) -> std::optional<QString> {
        // The index moves past the closing quote only on success; on failure the caller's position
        // still stands and the code is read as text.
        if (i >= codes.size() || codes.at(i) != QLatin1Char('"')) return std::nullopt;
        const qsizetype end = codes.indexOf(QLatin1Char('"'), i + 1);
        if (end < 0) return std::nullopt;
        const QString value = codes.mid(i + 1, end - i - 1);
        i = end + 1;
        return value;
    };
    // Past the end this gives a null character, which matches no code, so a "/" closing the text
    // prints as itself.
    auto at = [&](qsizetype i) { return i < codes.size() ? codes.at(i) : QChar(); };

    qsizetype i = 0;
    while (i < codes.size()) {
        const QChar c = codes.at(i);
        if (c != QLatin1Char('/')) {
            text += c;
            ++i;
            continue;
        }
        const QChar k = at(i + 1);
        const QChar k2 = at(i + 2);
        const QChar k3 = at(i + 3);
        if (k == QLatin1Char('/')) {
            text += QLatin1Char('/');
            i += 2;
        } else if (k == QLatin1Char('n')) {
            flush();
            // Kept for the height of the line should it turn out empty. The font carries over to
            // the next line, while the part goes back to the left.
            lines.last().font = font;
            lines.append(HeaderLine{});
            part = HeaderLine::Left;
            i += 2;
        } else if (k == QLatin1Char('f') && (k2 == QLatin1Char('n') || k2 == QLatin1Char('z'))) {
            qsizetype j = i + 3;
            const std::optional<QString> value = quoted(j);
            if (!value) {
                // Without a complete quoted value only the slash is taken as text; the letters
                // after it follow as ordinary characters.
                text += c;
                ++i;
                continue;
            }
            flush();
            // A size that is not a number above zero leaves the font size as it was, though the
            // code itself is consumed and does not print.
            if (k2 == QLatin1Char('n'))
                font.setFamily(*value);
            else if (const double size = value->toDouble(); size > 0)
                font.setPointSizeF(size);
            i = j;
        } else if (k == QLatin1Char('f') &&
                   (k2 == QLatin1Char('b') || k2 == QLatin1Char('i') || k2 == QLatin1Char('u')) &&
                   (k3 == QLatin1Char('0') || k3 == QLatin1Char('1'))) {
            flush();
            const bool on = k3 == QLatin1Char('1');
            if (k2 == QLatin1Char('b'))
                font.setBold(on);
            else if (k2 == QLatin1Char('i'))
                font.setItalic(on);
            else
                font.setUnderline(on);
            i += 4;
        } else if (k == QLatin1Char('f') && k2.isDigit()) {
            // Any digit does the same: family, size and style all return to the plain font.
            flush();
            font = plainFont();
            i += 3;
        } else if (k == QLatin1Char('l') || k == QLatin1Char('c') || k == QLatin1Char('r')) {
            flush();
            part = k == QLatin1Char('l')   ? HeaderLine::Left
                   : k == QLatin1Char('c') ? HeaderLine::Centre
                                           : HeaderLine::Right;
            i += 2;
        } else if (k == QLatin1Char('p')) {
            flush();
            // The number is left open here and filled in by runText for each page, so the codes
            // are parsed once for the whole printout.
            lines.last().parts[std::size_t(part)] << HeaderRun{{}, font, true};
            i += 2;
        } else {
            // An unknown code prints as typed: "24/dez" needs no doubling, as "/d" means nothing
            // here.
            text += c;
            ++i;
        }
    }
    flush();
    lines.last().font = font;
    for (HeaderLine& line : lines)
        for (QList<HeaderRun>& runs : line.parts)
            trimPart(runs);
    // An empty list, unlike one empty line, takes no height and leaves no gap above the table.
    // Codes that print nothing, such as "/c" alone, still keep their line.
    if (codes.trimmed().isEmpty()) lines.clear();
    return lines;
}

// The ending of the destination decides: ".pdf" in either case is a file to write, anything else
// the name of an installed printer.
int printGrid(const Grid& grid, const GridPrintSettings& s, const QString& destination,
              QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return 0;
    };
    QPrinter printer(QPrinter::HighResolution);
    if (destination.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(destination);
        printer.setPageSize(QPageSize(QPageSize::A4)); // a printer brings its own paper
    } else {
        if (destination.isEmpty()) return fail(QStringLiteral("Nenhuma impressora instalada"));
        if (QPrinterInfo::printerInfo(destination).isNull())
            return fail(QStringLiteral("Impressora não encontrada: ") + destination);
        printer.setPrinterName(destination);
    }
    const int pages = drawGrid(grid, s, printer, error);
    // drawGrid fails with an empty reason when painting cannot begin; this puts the destination in
    // its place and leaves a more exact reason alone.
    if (pages == 0 && error && error->isEmpty())
        *error = QStringLiteral("Não foi possível imprimir em ") + destination;
    return pages;
}

// Lays out and paints the whole printout on a printer already set up with its output. Returns the
// pages printed, or 0 on failure, even if earlier pages were already drawn.
int drawGrid(const Grid& grid, const GridPrintSettings& s, QPrinter& printer, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return 0;
    };
    printer.setDocName(s.jobName);
    // Puts the origin at the paper's corner, so that the margins below are measured from the
    // paper's edge. These settings come before begin, which opens the first page with them.
    printer.setFullPage(true);
    printer.setPageOrientation(s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);

    QPainter p;
    if (!p.begin(&printer)) return fail({});

    const double res = printer.resolution();
    // Column widths are in screen pixels; res / screen turns them into device units. A column of
    // 100 pixels at 96 dpi is 1250 units at 1200 dpi.
    const double screen = grid.logicalDpiX() > 0 ? grid.logicalDpiX() : 96;
    // 1440 twips make an inch: a margin of 720 at 1200 dpi is 600 units.
    auto twips = [res](int t) { return t * res / 1440.0; };
    // A printer cannot print closer to the edge than its hardware allows.
    const QMarginsF minimum = printer.pageLayout().minimumMargins();
    auto points = [res](double pt) { return pt * res / 72.0; };
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF area = paper.adjusted(std::max(twips(s.marginLeft), points(minimum.left())),
                                       std::max(twips(s.marginTop), points(minimum.top())),
                                       -std::max(twips(s.marginRight), points(minimum.right())),
                                       -std::max(twips(s.marginBottom), points(minimum.bottom())));

    const QList<HeaderLine> header = parseHeaderCodes(s.header);
    const QList<HeaderLine> footer = parseHeaderCodes(s.footer);
    const double headerH = linesHeight(header, &printer);
    const double footerH = linesHeight(footer, &printer);
    const double gap = header.isEmpty() ? 0 : points(6);

    // The table in device units before any shrinking.
    const QFont font = grid.font();
    const QFontMetricsF fm(font, &printer);
    const double pad = 3 * res / screen;
    const double rowH = fm.height() + 2 * pad;
    // The rows printed, by their place in the printout.
    const int rowCount = !s.rows.isEmpty() ? int(s.rows.size())
                         : s.block.row2 >= s.block.row && s.block.row >= 1
                             ? s.block.row2 - s.block.row + 1
                             : 0;
    // Maps a place in the printout to a grid row. A list of rows wins over the block's row range,
    // and may hold rows with gaps or in another order.
    const auto rowAt = [&s](int i) { return s.rows.isEmpty() ? s.block.row + i : s.rows.at(i); };
    const bool hasRows = rowCount > 0;
    const int lastRow = !s.rows.isEmpty() ? *std::max_element(s.rows.cbegin(), s.rows.cend())
                        : hasRows         ? s.block.row2
                                          : 0;
    QList<int> cols;
    QList<double> widths;
    for (int c = s.block.col; c <= s.block.col2; ++c) {
        // Column 0 is not printed as a data column, nor are hidden ones. From here on, cols and
        // widths run in step, and bands index into both.
        if (c < 1 || grid.isColHidden(c)) continue;
        cols << c;
        widths << grid.colWidth(c) * res / screen;
    }
    const GridModel& cells = grid.cells();
    // Figures print whole: a column narrower on screen than its heading or than a number, code or
    // date it holds widens on paper (a text too long still shows its start, as on screen).
    for (qsizetype i = 0; i < cols.size(); ++i) {
        const int c = cols.at(i);
        // Widening has to come before the table's width is added up, since scale and bands rest on
        // it. Every printed row is looked at, so a column keeps one width on all pages.
        double precisa = s.colHeaders ? fm.horizontalAdvance(cells.text(0, c)) + 2 * pad : 0;
        for (int k = 0; k < rowCount; ++k) {
            const QString t = cells.text(rowAt(k), c).trimmed();
            if (pareceNumero(t)) precisa = std::max(precisa, fm.horizontalAdvance(t) + 2 * pad);
        }
        widths[i] = std::max(widths.at(i), precisa);
    }
    // Sized for the highest row number printed, which has the most digits, so the column is
    // equally wide on every page and band.
    const double rowHeaderW =
        s.rowHeaders ? fm.horizontalAdvance(QString::number(std::max(lastRow, 1))) + 4 * pad : 0;
    double tableW = rowHeaderW;
    for (double w : widths)
        tableW += w;

    double scale = 1;
    QList<QPair<int, int>> bands; // first and last index into cols
    // Fitting only ever shrinks: a table of 12000 units in an area of 9000 gets scale 0.75, a
    // narrower one stays at 1.
    if (s.fitToPage || tableW <= area.width()) {
        if (tableW > area.width()) scale = area.width() / tableW;
        bands << qMakePair(0, int(cols.size()) - 1);
    } else {
        int first = 0;
        double w = rowHeaderW;
        for (int i = 0; i < cols.size(); ++i) {
            // The i > first test gives each band at least one column, even one wider than the
            // page. With 100 units of room, row numbers of 10 and three columns of 40, the first
            // two make 90 and the third would make 130, so it opens a second band, which repeats
            // the row numbers.
            if (i > first && w + widths.at(i) > area.width()) {
                bands << qMakePair(first, i - 1);
                first = i;
                w = rowHeaderW;
            }
            w += widths.at(i);
        }
        bands << qMakePair(first, int(cols.size()) - 1);
    }

    const double tableTop = area.top() + headerH + gap;
    const double headingH = s.colHeaders ? rowH : 0;
    // Only the table is scaled, so its heading is shrunk here while header, footer and gap count
    // in full.
    const double room = area.bottom() - footerH - tableTop - headingH * scale;
    // With 9000 units of room and rows of 400 at scale 0.75, 30 rows fit. At least 1, or the page
    // loop would never move forward when no row fits.
    const int perPage = std::max(1, int(std::floor(room / (rowH * scale))));

    const QColor shade(224, 224, 224);
    const QPen linePen(QColor(128, 128, 128), std::max(1.0, res / 300));
    const QPen borderPen(Qt::black, std::max(1.0, res / 150));
    // Clips to the cell, so a long text is cut at its edge instead of running into the next; save
    // and restore keep that clip from the cells that follow.
    auto cellText = [&](QPainter& painter, const QRectF& r, const QString& t, Qt::Alignment a) {
        painter.save();
        painter.setClipRect(r);
        painter.drawText(r.adjusted(pad, 0, -pad, 0),
                         int(a | Qt::AlignVCenter) | Qt::TextSingleLine, t);
        painter.restore();
    };

    int page = 0;
    for (const auto& band : bands) {
        // All rows of one band are printed before the next band starts, and page numbers run on
        // across bands. The page == 0 test lets a printout without rows still give a page, with
        // its headings.
        for (int start = 0; page == 0 || start < rowCount; start += perPage) {
            // begin has already opened the first page, so a new one is asked for only from the
            // second on.
            if (page > 0 && !printer.newPage()) {
                p.end();
                return fail(QStringLiteral("Falha ao imprimir a página ") +
                            QString::number(page + 1));
            }
            ++page;
            p.setPen(Qt::black);
            drawLines(p, header, area, area.top(), page);
            drawLines(p, footer, area, area.bottom() - footerH, page);

            const int last = std::min(rowCount, start + perPage) - 1;
            // From here to the restore, coordinates are unscaled table units with the origin at
            // the table's corner; header and footer above were drawn in paper coordinates.
            p.save();
            p.translate(area.left(), tableTop);
            p.scale(scale, scale);
            p.setFont(font);
            double bandW = rowHeaderW;
            for (int i = band.first; i <= band.second; ++i)
                bandW += widths.at(i);
            auto row = [&](double y, int r) { // r == 0: the headings
                double x = 0;
                if (s.rowHeaders) {
                    const QRectF rect(x, y, rowHeaderW, rowH);
                    if (s.shadows) p.fillRect(rect, shade);
                    if (r > 0) cellText(p, rect, QString::number(r), Qt::AlignRight);
                    x += rowHeaderW;
                }
                for (int i = band.first; i <= band.second; ++i) {
                    const int c = cols.at(i);
                    const QRectF rect(x, y, widths.at(i), rowH);
                    x += widths.at(i);
                    if (r == 0) {
                        if (s.shadows) p.fillRect(rect, shade);
                        p.setPen(Qt::black);
                        cellText(p, rect, cells.text(0, c), Qt::AlignHCenter);
                        continue;
                    }
                    // An invalid colour means the cell sets none: no fill, and black text.
                    const QColor back = cells.backColor(r, c);
                    const QColor fore = cells.foreColor(r, c);
                    if (s.color && back.isValid()) p.fillRect(rect, back);
                    p.setPen(s.color && fore.isValid() ? fore : QColor(Qt::black));
                    const CellType type = cells.cellType(r, c);
                    if (type == CellType::Text || type == CellType::ComboBox) {
                        cellText(p, rect, cells.text(r, c), cells.colAlignment(c));
                    } else {
                        // Cells of the remaining types print as a centred square, crossed when the
                        // text is "1".
                        const double side = std::min(rect.height(), rect.width()) - 2 * pad;
                        const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2,
                                         side, side);
                        p.drawRect(box);
                        if (cells.text(r, c) == QLatin1String("1")) {
                            p.drawLine(box.topLeft(), box.bottomRight());
                            p.drawLine(box.topRight(), box.bottomLeft());
                        }
                    }
                }
            };
            double y = 0;
            if (s.colHeaders) {
                row(y, 0);
                y += rowH;
            }
            for (int i = start; i <= last; ++i, y += rowH)
                row(y, rowAt(i));
            // Lines come after the cells, whose fills would otherwise cover them.
            if (s.gridLines) {
                p.setPen(linePen);
                // Repeats the same additions that gave y, so the comparison is exact and no line
                // falls on the bottom edge, which is left to the border.
                for (double ly = rowH; ly < y; ly += rowH)
                    p.drawLine(QPointF(0, ly), QPointF(bandW, ly));
                double lx = rowHeaderW;
                if (s.rowHeaders) p.drawLine(QPointF(lx, 0), QPointF(lx, y));
                for (int i = band.first; i <= band.second; ++i) {
                    lx += widths.at(i);
                    p.drawLine(QPointF(lx, 0), QPointF(lx, y));
                }
            }
            // y stays 0 with neither headings nor rows, and then there is nothing to frame.
            if (s.border && y > 0) {
                p.setPen(borderPen);
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(0, 0, bandW, y));
            }
            p.restore();
            if (!hasRows) break;
        }
    }
    // Ending the painting can itself fail, so the page count is returned only once it has
    // succeeded.
    if (!p.end())
        return fail(QStringLiteral("Falha ao concluir a impressão em ") +
                    (printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                   : printer.printerName()));
    return page;
}

} // namespace kv
