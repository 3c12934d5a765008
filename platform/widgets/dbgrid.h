#pragma once

#include <QTableWidget>

// A data grid. Without data it shows the empty form such grids have: a title row, an
// indicator column 12 pixels wide, one untitled column 64 pixels wide and one empty row
// without a marker, on the window's colour, with a disabled vertical scroll bar.
class DBGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit DBGrid(QWidget *parent = nullptr);

    static constexpr int IndicatorWidth = 12;
    static constexpr int DefaultColumnWidth = 64;

protected:
    // The empty row holds nothing to tell: its cell taking the focus is not reported to
    // assistive technology, whose grid has no cells (the grid itself has the focus).
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
};
