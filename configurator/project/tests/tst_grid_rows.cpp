/*
 * Tests Insert_Grid_Row and Delete_Grid_Row on a grid whose cells record where they came from.
 * numberedGrid builds it, one call shifts the rows, and sources reads back which original row each
 * data row now holds. The heading row and the row numbers in column 0 have to come through
 * unchanged.
 */
#include "project/grid_cells.h"
#include "project/grid_rows.h"

#include <QtTest>

// Each data cell holds "<column>:<source row>", so a moved row is recognised in every column,
// the hidden and the check-box ones included.
namespace {

// rows counts the heading row, so 11 gives data rows 1 to 10. Rows after filled get only their
// number in column 0.
GridCells numberedGrid(int columns, int rows, int filled) {
    GridCells g(columns, rows);
    for (int r = 1; r < rows; ++r) {
        g.setText(0, r, QString::number(r));
        if (r <= filled)
            for (int c = 1; c < columns; ++c)
                g.setText(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
    }
    for (int c = 0; c < columns; ++c)
        g.setText(c, 0, QStringLiteral("H%1").arg(c));
    return g;
}

// For each data row, the row its contents came from (0: empty).
QList<int> sources(const GridCells &g) {
    QList<int> out;
    for (int r = 1; r < g.rowCount(); ++r) {
        const QString first = g.text(1, r);
        const int src = first.isEmpty() ? 0 : first.section(QLatin1Char(':'), 1).toInt();
        for (int c = 1; c < g.columnCount(); ++c) {
            // Column 1 names the source row and the other columns must agree with it: after "1:4",
            // column 3 has to hold "3:4". A row put together from two sources, or an empty row
            // with a leftover cell, turns the whole result into {-1}, which no case expects.
            const QString want = src ? QStringLiteral("%1:%2").arg(c).arg(src) : QString();
            if (g.text(c, r) != want)
                return {-1};
        }
        out << src;
    }
    return out;
}

} // namespace

class TestGridRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void moves_data();
    void moves();
};

void TestGridRows::moves_data() {
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("filled");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("delete row 2 of five")
        << false << 5 << 11 << 5 << 2 << QList<int>{1, 3, 4, 5, 0, 0, 0, 0, 0, 0};
    QTest::newRow("delete first of full 16")
        << false << 6 << 17 << 16 << 1 << QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0};
    QTest::newRow("delete last row only empties it")
        << false << 6 << 11 << 10 << 10 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    // The grid keeps its size, so inserting into a full one pushes the last row out: 4 to 9 move
    // down and 10 is lost.
    QTest::newRow("insert row 4 of full 10")
        << true << 5 << 11 << 10 << 4 << QList<int>{1, 2, 3, 0, 4, 5, 6, 7, 8, 9};
    QTest::newRow("insert at row 1") << true << 6 << 11 << 3 << 1 << QList<int>{0, 1, 2, 3, 0, 0, 0, 0, 0, 0};
    QTest::newRow("insert last row only empties it")
        << true << 6 << 11 << 10 << 10 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    QTest::newRow("delete heading row does nothing")
        << false << 5 << 11 << 3 << 0 << QList<int>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0};
    // With 11 rows the last valid index is 10, so 11 is the first one out of range.
    QTest::newRow("insert past the end does nothing")
        << true << 5 << 11 << 3 << 11 << QList<int>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0};
}

void TestGridRows::moves() {
    QFETCH(bool, insert);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, filled);
    QFETCH(int, row);
    QFETCH(QList<int>, expected);

    GridCells g = numberedGrid(columns, rows, filled);
    if (insert)
        Insert_Grid_Row(row, g);
    else
        Delete_Grid_Row(row, g);

    QCOMPARE(sources(g), expected);
    for (int r = 1; r < rows; ++r)
        QCOMPARE(g.text(0, r), QString::number(r));
    for (int c = 0; c < columns; ++c)
        QCOMPARE(g.text(c, 0), QStringLiteral("H%1").arg(c));
}

QTEST_GUILESS_MAIN(TestGridRows)
#include "tst_grid_rows.moc"
