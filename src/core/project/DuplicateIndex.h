#pragma once

#include "project/RecordMirror.h"

#include <cstdint>
#include <vector>

namespace vardo {

// A hash set over the records of one archive, holding only their positions (4 bytes each, at most half
// full), so that the merge's "already present" test costs the same at ten records and at a million.
class DuplicateIndex {
public:
    bool isBuilt() const { return built_; }
    void reset();
    void build(const RecordMirror& records);
    bool contains(const RecordMirror& records, const ResultRecord& r) const;
    // The record at position must already be in records.
    void add(const RecordMirror& records, std::size_t position);
    std::size_t memoryBytes() const { return slots_.capacity() * sizeof(std::uint32_t); }

private:
    void grow(const RecordMirror& records);
    void place(std::uint64_t hash, std::uint32_t slotValue);

    std::vector<std::uint32_t> slots_; // position + 1; 0 is empty
    std::size_t count_ = 0;
    bool built_ = false;
};

std::uint64_t hashRecord(const ResultRecord& r);

} // namespace vardo
