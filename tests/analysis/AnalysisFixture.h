/*
 * Test helpers that build project files from records and open them in a ProjectStore. reading
 * makes a sealed record with a chosen thickness and can spoil its check word. writeProjectFile
 * lays out the header, the comment bytes and the H, D and Scan records in that order. AnalysisTest
 * owns a temporary folder, a scripted prompt, a view and the store; open writes p.expl there and
 * opens it, and TearDown fails the test if a scripted prompt was never shown.
 */
#pragma once

#include "project/ProjectHeader.h"
#include "project/ProjectStore.h"

#include "RecordFactory.h"
#include "ScriptedPrompt.h"
#include "TempDir.h"
#include "text/Language.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vardo::test {

// An H, D or Scan record with the given H; `valid` false gives it a wrong check word.
inline ResultRecord reading(ResultKind kind, std::uint32_t number, float h, bool valid = true) {
    ResultRecord r = makeRecord(kind, number, number);
    r.Thickness = h;
    sealRecord(r);
    // XOR with a nonzero mask always changes the check word, so the record fails its check.
    if (!valid) r.CheckWord ^= 0x5A5A;
    return r;
}

// A project file written byte by byte: header, the comment file's bytes, the H, D and Scan archives.
inline void writeProjectFile(const std::string& path, const std::vector<ResultRecord>& h,
                             const std::vector<ResultRecord>& d, const std::vector<ResultRecord>& scan,
                             const std::string& comments = "") {
    ProjectHeader header = ProjectHeader::fresh();
    // The header's counts have to match the comment bytes and records appended below.
    header.CommentSize = static_cast<std::uint32_t>(comments.size());
    header.CountH = static_cast<std::uint32_t>(h.size());
    header.CountD = static_cast<std::uint32_t>(d.size());
    header.CountScan = static_cast<std::uint32_t>(scan.size());
    // The header is copied as raw bytes, so its in-memory layout is what the file holds.
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes += comments;
    for (const auto* archive : {&h, &d, &scan})
        for (const ResultRecord& r : *archive)
            bytes.append(reinterpret_cast<const char*>(r.bytes()), kRecordSize);
    writeFile(path, bytes);
}

class AnalysisTest : public ::testing::Test {
protected:
    AnalysisTest()
        : store(prompt, view, viewState,
                StoreConfig{dir.file("tmp/"), dir.file("fallback/"), dir.file("prog/")}) {
        // English is set so that tests can compare output with English text.
        setCurrentLanguage(Language::English);
        std::filesystem::create_directories(dir.file("tmp"));
    }
    void TearDown() override { EXPECT_TRUE(prompt.done()) << "a scripted message box was not shown"; }

    void open(const std::vector<ResultRecord>& h, const std::vector<ResultRecord>& d,
              const std::vector<ResultRecord>& scan, const std::string& comments = "") {
        writeProjectFile(dir.file("p.expl"), h, d, scan, comments);
        ASSERT_TRUE(store.OpenProject(dir.file("p.expl")));
    }

    TempDir dir;
    ScriptedPrompt prompt;
    ProjectView view;
    ViewState viewState;
    ProjectStore store;
};

} // namespace vardo::test
