#pragma once

#include <QList>

#include <algorithm>

// What the benchmarks print of their runs.
inline double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double minimum(const QList<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}
