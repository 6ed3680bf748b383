/*
 * Sets characters on rows of 48 cells, moving one that would cross the row's end to the next row.
 */
#include "lineLayout.h"

#include <QtCore/QtGlobal>

namespace velkora {

LineLayout::Place LineLayout::place(int cells)
{
    if (column + cells > cellsPerLine) {
        ++row;
        column = 0;
    }
    Place placed;
    placed.row = row;
    placed.column = column;
    column += cells;
    return placed;
}

int LineLayout::spacesToNextStop(int tabCells) const
{
    const int from = column == cellsPerLine ? 0 : column;
    // With stops every 8 cells, column 45 gives 3 spaces and a full row gives 8.
    return qMin((from / tabCells + 1) * tabCells, cellsPerLine) - from;
}

} // namespace velkora
