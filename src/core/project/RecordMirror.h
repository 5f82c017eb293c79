#pragma once

#include "project/ResultRecord.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace vardo {

// The in-memory copy of one archive file, 32 bytes a record. Stored in fixed chunks so that growing a
// million-record archive never copies it or doubles its footprint.
class RecordMirror {
public:
    static constexpr std::size_t kChunkRecords = std::size_t{1} << 15; // 1 MiB a chunk

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const ResultRecord& operator[](std::size_t i) const {
        return chunks_[i / kChunkRecords][i % kChunkRecords];
    }

    void push_back(const ResultRecord& r);
    // Appends whole records from raw bytes (count records).
    void appendBytes(const void* data, std::size_t count);
    void clear();
    // Appends up to n records left uninitialised for the caller to fill, at most to the end of the current
    // chunk, and returns where they lie and how many were appended.
    std::pair<ResultRecord*, std::size_t> growBack(std::size_t n);

    // Calls fn(const ResultRecord* first, std::size_t count) over contiguous runs, in order.
    template <typename Fn> void forEachSpan(Fn&& fn) const {
        for (std::size_t c = 0, left = size_; left > 0; ++c) {
            const std::size_t n = left < kChunkRecords ? left : kChunkRecords;
            fn(chunks_[c].get(), n);
            left -= n;
        }
    }

private:
    std::vector<std::unique_ptr<ResultRecord[]>> chunks_;
    std::size_t size_ = 0;
};

} // namespace vardo
