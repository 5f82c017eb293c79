/*
 * Builds the fixtures the benchmarks share: a scratch folder with a project store working in it,
 * deterministic result records, project files of a chosen size, a timed shell copy and the
 * process's resident memory. BenchStore creates the folder before the store and destroys the store
 * before removing the folder, so the store never outlives its files. Records come from benchRecord
 * alone, so the same n always gives the same record, which the merge benchmarks rely on to produce
 * duplicates.
 */
#include "BenchSupport.h"

#include "io/File.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace vardo::bench {

BenchStore::BenchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vardo-bench-XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern holds the created folder's real name
    // afterwards; on failure this throws before any store exists.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    dir = pattern;
    store = std::make_unique<ProjectStore>(prompt, view, viewState,
                                           StoreConfig{dir + "/", dir + "/", "/nonexistent/"});
}

BenchStore::~BenchStore() {
    // The store goes first, while its folder still exists; remove_all then reports errors into ec
    // instead of throwing from a destructor.
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

ResultRecord benchRecord(ResultKind kind, std::uint32_t n) {
    ResultRecord r;
    // Zeroing first also clears padding and any field not set below, so two records built from the
    // same n are equal byte for byte.
    std::memset(&r, 0, sizeof r);
    // For example n = 90061 gives Number 90062, Second 1, Minute 1, Hour 1, Day 2, Month 2,
    // Diameter 12 and Thickness 21.1.
    r.Number = n + 1;
    r.Second = n % 60;
    r.Minute = (n / 60) % 60;
    r.Hour = (n / 3600) % 24;
    r.Day = 1 + (n / 86400) % 28;
    r.Month = 1 + n % 12;
    r.Year = 24;
    r.Kind = static_cast<std::uint8_t>(kind);
    r.Diameter = 6 + n % 35;
    r.Thickness = 5.0f + static_cast<float>(n % 1450) / 10.0f;
    sealRecord(r);
    return r;
}

std::string writeProjectFile(const std::string& path, std::uint32_t records) {
    ProjectHeader h = ProjectHeader::fresh();
    h.CountH = records;
    std::vector<ResultRecord> all(records);
    for (std::uint32_t i = 0; i < records; ++i)
        all[i] = benchRecord(ResultKind::H, i);
    // The header is written first, then the records straight after it with no gap, in index order.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(all.data()),
              static_cast<std::streamsize>(all.size() * sizeof(ResultRecord)));
    return path;
}

double secondsForCp(const std::string& src, const std::string& dst) {
    const std::string cmd = "cp '" + src + "' '" + dst + "'";
    const auto t0 = std::chrono::steady_clock::now();
    // The paths are wrapped in single quotes for the shell; the time includes starting the shell
    // and cp, and a non-zero exit throws.
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("cp failed");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    // statm's first two numbers are total and resident size in pages; only the second is used, and
    // if the file can't be read it stays 0.
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace vardo::bench
