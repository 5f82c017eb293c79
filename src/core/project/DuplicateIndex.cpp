/*
 * An open-addressing hash set with linear probing over record positions. Slots hold position + 1
 * so that 0 marks an empty slot, and a lookup compares the full record in the mirror. build fills
 * it at once, add inserts one record and doubles the table past half full, and reset frees it.
 */
#include "project/DuplicateIndex.h"

#include <cstring>

namespace vardo {

std::uint64_t hashRecord(const ResultRecord& r) {
    std::uint64_t w[4];
    // Hashes the record's first 32 bytes as four 64-bit words, mixing each in turn, then scrambles
    // the result once more.
    std::memcpy(w, &r, sizeof w);
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::uint64_t x : w) {
        h ^= x * 0xC2B2AE3D27D4EB4Full;
        h = (h << 31) | (h >> 33);
        h *= 0x9E3779B97F4A7C15ull;
    }
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return h;
}

void DuplicateIndex::reset() {
    // Swapping with an empty vector releases the memory that memoryBytes reports by capacity.
    std::vector<std::uint32_t>().swap(slots_);
    count_ = 0;
    built_ = false;
}

void DuplicateIndex::place(std::uint64_t hash, std::uint32_t slotValue) {
    const std::size_t mask = slots_.size() - 1;
    // Needs a power-of-two size and at least one empty slot, or the probe never ends; both hold
    // since sizes start at 1024 and only double while at most half full.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        if (slots_[i] == 0) {
            slots_[i] = slotValue;
            return;
        }
    }
}

void DuplicateIndex::build(const RecordMirror& records) {
    std::size_t capacity = 1024;
    // Capacity is a power of two at least twice the record count: 1500 records give 4096 slots.
    while (capacity < records.size() * 2)
        capacity *= 2;
    std::vector<std::uint32_t>(capacity, 0).swap(slots_);
    count_ = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        place(hashRecord(records[i]), static_cast<std::uint32_t>(i + 1));
        ++count_;
    }
    built_ = true;
}

void DuplicateIndex::grow(const RecordMirror& records) {
    std::vector<std::uint32_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    for (std::uint32_t v : old)
        if (v != 0) place(hashRecord(records[v - 1]), v);
}

bool DuplicateIndex::contains(const RecordMirror& records, const ResultRecord& r) const {
    if (slots_.empty()) return false;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashRecord(r) & mask;; i = (i + 1) & mask) {
        const std::uint32_t v = slots_[i];
        if (v == 0) return false;
        if (records[v - 1] == r) return true;
    }
}

void DuplicateIndex::add(const RecordMirror& records, std::size_t position) {
    if (slots_.empty()) slots_.assign(1024, 0);
    if ((count_ + 1) * 2 > slots_.size()) grow(records);
    place(hashRecord(records[position]), static_cast<std::uint32_t>(position + 1));
    ++count_;
}

} // namespace vardo
