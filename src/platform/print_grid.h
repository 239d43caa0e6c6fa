#pragma once

#include "platform/grid.h"

#include <QFont>
#include <QList>
#include <QString>
#include <array>

class QPrinter;

namespace kv {

// One piece of a printed header or footer line: a text in one font, or the page number.
struct HeaderRun {
    QString text;
    QFont font;
    bool pageNumber = false;
};

// A header line: what stands at the left, in the centre and at the right.
struct HeaderLine {
    enum Part { Left, Centre, Right };
    std::array<QList<HeaderRun>, 3> parts;
    QFont font; // the font in force at the line's end: the height of a line without text
};

// Reads a header or footer written in the grid control's codes: "/n" new line, "/f1" the plain
// font again, "/fn\"name\"" font name, "/fz\"size\"" font size, "/fb1" "/fi1" "/fu1" bold,
// italic, underline on ("0" off), "/l" "/c" "/r" the rest of the line left, centred or at the
// right, "/p" the page number, "//" a "/" of the text. Anything else is text.
QList<HeaderLine> parseHeaderCodes(const QString& codes);
// A text that shows as it is inside a header: each "/" doubled.
QString headerText(const QString& text);

// How a block of a grid is printed, as the grid control's print settings said it.
struct GridPrintSettings {
    QString header; // in header codes
    QString footer;
    // Margins in twips (1,440 to the inch) from the paper's edges.
    int marginLeft = 720;
    int marginRight = 2;
    int marginTop = 3;
    int marginBottom = 4;
    bool colHeaders = true; // the column headings above the cells, on every page
    bool rowHeaders = true; // the row numbers at the left
    bool border = true;
    bool color = true; // the cells' colours; otherwise black on white
    bool gridLines = true;
    bool shadows = true;   // headings shaded
    bool fitToPage = true; // shrink the block to the paper's width; otherwise wide blocks run
                           // onto further pages, column band by column band
    bool landscape = false;
    GridBlock block; // rows and columns printed; a block with row2 < row has no rows
    QList<int> rows; // when not empty, the rows printed in this order instead of the block's
    QString jobName;
};

// Prints the block of the grid with the header and footer on every page. The destination is a
// printer's name or the path of a PDF file to write (a name ending in ".pdf"). Returns the
// number of pages, or 0 with the reason in *error when nothing could be printed.
int printGrid(const Grid& grid, const GridPrintSettings& settings, const QString& destination,
              QString* error);
// The same onto a printer already chosen: a printer, a PDF file or a preview window's pages.
int drawGrid(const Grid& grid, const GridPrintSettings& settings, QPrinter& printer,
             QString* error);

} // namespace kv
