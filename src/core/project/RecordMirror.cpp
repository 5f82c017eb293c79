/*
 * Keeps records in fixed chunks and appends to them in two ways: appendBytes copies caller bytes,
 * and growBack hands out uninitialised slots. Both add a chunk only when size_ sits on a chunk
 * boundary and no chunk exists there yet, then write within that chunk. clear drops every chunk,
 * so the next append allocates afresh.
 */
#include "project/RecordMirror.h"

#include <algorithm>
#include <cstring>

namespace vardo {

void RecordMirror::push_back(const ResultRecord& r) {
    appendBytes(&r, 1);
}

void RecordMirror::appendBytes(const void* data, std::size_t count) {
    const auto* src = static_cast<const std::uint8_t*>(data);
    while (count > 0) {
        // Example with 32768 records a chunk: size_ 32760 and count 20 copy 8 records into chunk
        // 0, then open chunk 1 and copy the other 12.
        const std::size_t inChunk = size_ % kChunkRecords;
        if (inChunk == 0 && size_ / kChunkRecords == chunks_.size())
            chunks_.push_back(std::make_unique_for_overwrite<ResultRecord[]>(kChunkRecords));
        const std::size_t n = std::min(count, kChunkRecords - inChunk);
        std::memcpy(&chunks_[size_ / kChunkRecords][inChunk], src, n * kRecordSize);
        src += n * kRecordSize;
        size_ += n;
        count -= n;
    }
}

std::pair<ResultRecord*, std::size_t> RecordMirror::growBack(std::size_t n) {
    const std::size_t inChunk = size_ % kChunkRecords;
    if (inChunk == 0 && size_ / kChunkRecords == chunks_.size())
        chunks_.push_back(std::make_unique_for_overwrite<ResultRecord[]>(kChunkRecords));
    // A request crossing a chunk boundary is cut short: size_ 32760 and n 20 return 8 slots, and
    // the rest needs another call.
    const std::size_t count = std::min(n, kChunkRecords - inChunk);
    ResultRecord* at = &chunks_[size_ / kChunkRecords][inChunk];
    size_ += count;
    return {at, count};
}

void RecordMirror::clear() {
    chunks_.clear();
    size_ = 0;
}

} // namespace vardo
