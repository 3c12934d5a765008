/*
 * Dresses a one-cell table as an empty, read-only grid and keeps that cell's focus changes out of
 * accessibility reports.
 */
#include "dbgrid.h"

#include <QHeaderView>
#include <QScrollBar>

DBGrid::DBGrid(QWidget *parent) : QTableWidget(1, 1, parent)
{
    // Empty items are needed, since a header section without an item shows its number, here 1.
    setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
    setVerticalHeaderItem(0, new QTableWidgetItem(QString()));
    horizontalHeader()->setDefaultSectionSize(DefaultColumnWidth);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(IndicatorWidth);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection); // no row marker, nothing highlighted
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setEnabled(false);
    QPalette p = palette();
    // Cells are painted on the Base role, so the window's colour is copied into it.
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    setPalette(p);
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Past QTableView's, which tells of the cell.
    QAbstractItemView::currentChanged(current, previous);
}
