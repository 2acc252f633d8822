#pragma once

class GridCells;

// Row operations shared by both PDO tables. They move every column but the row numbers in
// column 0, hidden columns and the check-box column included, and keep the number of rows.
// A row outside the data rows (the heading row, or past the end) changes nothing.

// Moves the rows below `Row` up by one; the last row becomes empty.
void Delete_Grid_Row(int Row, GridCells &Grid);

// Moves `Row` and the rows below it down by one and empties `Row`; the last row's contents
// are lost.
void Insert_Grid_Row(int Row, GridCells &Grid);
