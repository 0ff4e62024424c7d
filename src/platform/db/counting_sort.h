#pragma once
// A stable counting sort: `items` in the order of key(item), a number below `buckets`, items
// of equal key in the order they had. When every item has one key they stay as they are.
// `scratch` takes the items' former order; passing the same one to each call saves memory.

#include <cstddef>
#include <numeric>
#include <vector>

namespace r14::db {

template <typename T, typename Key>
void countingSort(std::vector<T>& items, std::vector<T>& scratch, std::size_t buckets, Key key)
{
    std::vector<std::size_t> start(buckets + 1, 0);
    for (const T& item : items)
        ++start[std::size_t(key(item)) + 1];
    for (std::size_t n : start) {
        if (n == items.size())
            return;
    }
    std::partial_sum(start.begin(), start.end(), start.begin());
    scratch.resize(items.size());
    for (const T& item : items)
        scratch[start[std::size_t(key(item))]++] = item;
    items.swap(scratch);
}

} // namespace r14::db
