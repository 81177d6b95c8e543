// What the board's layout files share: the stored form of a cell and an icon, the number
// check of the schema, the occupancy of a page's grid and the search for a free cell in it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "vorlane/board/layout.hpp"

namespace vorlane::board {

Value cellValue(int col, int row);
Value iconValue(int col, int row, Value bg);
bool isFiniteNumber(const Value& v);

// ---- Occupancy of a page's grid.

class Occupancy {
 public:
  Occupancy(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns) * rows, 0), takenInRow_(rows, 0) {}

  bool fits(int col, int row, int cols, int rows, int rowLimit) const {
    if (col < 0 || row < 0 || col + cols > columns_ || row + rows > rowLimit) return false;
    for (int r = row; r < row + rows; ++r)
      for (int c = col; c < col + cols; ++c)
        if (taken(c, r)) return false;
    return true;
  }

  void mark(int col, int row, int cols, int rows, char value = 1) {
    if (row + rows > rows_) grow(row + rows);
    for (int r = row; r < row + rows; ++r)
      for (int c = std::max(0, col); c < std::min(columns_, col + cols); ++c) {
        char& cell = cells_[static_cast<std::size_t>(r) * columns_ + c];
        takenInRow_[r] += (value != 0) - (cell != 0);
        cell = value;
      }
    if (value == 0) fullRows_ = std::min(fullRows_, std::max(0, row));
    while (fullRows_ < rows_ && takenInRow_[fullRows_] == columns_) ++fullRows_;
  }

  // The rows from the top that are all full: a search for a free cell starts below them.
  int leadingFullRows() const { return fullRows_; }

  // Every cell of the row taken: nothing placed across it fits.
  bool rowFull(int row) const { return row < rows_ && takenInRow_[row] == columns_; }

  bool taken(int col, int row) const {
    if (row >= rows_) return false;
    return cells_[static_cast<std::size_t>(row) * columns_ + col] != 0;
  }

  int columns() const { return columns_; }

 private:
  void grow(int rows) {
    rows_ = std::max(rows, rows_ * 2);
    cells_.resize(static_cast<std::size_t>(columns_) * rows_, 0);
    takenInRow_.resize(rows_, 0);
  }

  int columns_;
  int rows_;
  std::vector<char> cells_;
  std::vector<int> takenInRow_;  // cells taken in each row
  int fullRows_ = 0;
};

struct Spot {
  int col;
  int row;
};

// The wanted cell when it fits, else the nearest one that does (squared distance, the first
// found in reading order winning ties), else (0, rowLimit).
Spot nearestFree(const Occupancy& grid, Spot wanted, int cols, int rows, int rowLimit);
int clampToInt(const Value& v);

}  // namespace vorlane::board
