#ifndef VELKORA_PRINTER_LINELAYOUT_H
#define VELKORA_PRINTER_LINELAYOUT_H

// One line of text as the printer sets it, left to right on rows of 48 cells: a
// character that does not fit on the row starts the next one.

namespace velkora {

class LineLayout
{
public:
    struct Place
    {
        int row = 0;
        int column = 0; // the first of its cells
    };

    // Sets cells cells (a character, or the spaces of a tab) after what is set already.
    Place place(int cells);

    // The spaces from here to the next stop every tabCells cells, or to the row's end;
    // after a row already full they start the next.
    int spacesToNextStop(int tabCells) const;

    // The rows the line takes so far: one when it is empty.
    int rows() const { return row + 1; }

private:
    int row = 0;
    int column = 0;
};

} // namespace velkora

#endif
