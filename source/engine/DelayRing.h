#pragma once

#include <algorithm>
#include <array>
#include <vector>

// Several delay lines of different lengths side by side: one ring of rows, a value per line in each
// row. Every line writes the same row and reads the row its own length back, so one sample's writes
// land next to each other. Between two wraps (rowsWithoutWrap) the rows of a line advance linearly:
// line k's read at sample i of a run is read (k)[i * numLines], its write write()[i * numLines + k].
template <int numLines>
struct DelayRing
{
    std::vector<float> values;
    std::array<int, numLines> lengths {};
    int rows = 0;
    int writeRow = 0;

    // Allocates: not on the audio thread.
    void setLengths (const std::array<int, numLines>& newLengths)
    {
        lengths = newLengths;
        rows = *std::max_element (lengths.begin(), lengths.end());
        values.assign ((size_t) (rows * numLines), 0.0f);
        writeRow = 0;
    }

    void clear() noexcept
    {
        std::fill (values.begin(), values.end(), 0.0f);
        writeRow = 0;
    }

    int readRow (int line) const noexcept
    {
        const int row = writeRow - lengths[(size_t) line];
        return row >= 0 ? row : row + rows;
    }

    // How many of the next numSamples samples no line's read or write row wraps around.
    int rowsWithoutWrap (int numSamples) const noexcept
    {
        int count = std::min (numSamples, rows - writeRow);
        for (int line = 0; line < numLines; ++line)
            count = std::min (count, rows - readRow (line));
        return count;
    }

    const float* read (int line) const noexcept { return values.data() + (size_t) (readRow (line) * numLines + line); }
    float* write() noexcept { return values.data() + (size_t) (writeRow * numLines); }

    void advance (int numSamples) noexcept
    {
        writeRow += numSamples;
        if (writeRow >= rows)
            writeRow -= rows;
    }
};
