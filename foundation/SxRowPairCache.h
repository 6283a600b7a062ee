#pragma once
// The last two rows a drawing made from source rows, kept for the destination rows that read
// a pair of them: an enlarged picture's neighbouring rows read the same pair, made once.
#include <vector>

template <typename Value>
class SxRowPairCache
{
public:
    explicit SxRowPairCache(size_t rowLength)
    {
        for (std::vector<Value>& row : rows)
            row.resize(rowLength);
    }

    // Source row y as make(out, y) writes it. A miss replaces the row the last lookup did not
    // return, so the pair one destination row reads never evicts itself.
    template <typename Make>
    const Value* row(int y, const Make& make)
    {
        for (int slot = 0; slot < 2; ++slot)
            if (rowIndex[slot] == y)
                return rows[lastSlot = slot].data();
        lastSlot = 1 - lastSlot;
        rowIndex[lastSlot] = y;
        make(rows[lastSlot].data(), y);
        return rows[lastSlot].data();
    }

private:
    std::vector<Value> rows[2];
    int rowIndex[2] = { -1, -1 };
    int lastSlot = 1;
};
