#pragma once

// Small projects for the report tests: records of each table, their comments and the project comment,
// written as a project file through the store.
#include "RecordFactory.h"
#include "ScriptedPrompt.h"

#include "project/CommentFile.h"
#include "project/ProjectStore.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vardo::test {

struct ReportProjectFixture {
    std::vector<ResultRecord> h, d, scan;
    std::map<std::string, std::string> hComments, scanComments; // by comment key
    std::string projectComment;
};

// n H records numbered from 1, distinct.
inline std::vector<ResultRecord> hRecords(std::uint32_t n) {
    std::vector<ResultRecord> out;
    for (std::uint32_t i = 1; i <= n; ++i)
        out.push_back(makeRecord(ResultKind::H, i, i));
    return out;
}

// An open store on a scratch folder holding fixture; the caller may save it.
class ReportStore {
public:
    ReportStore(const std::string& folder, const ReportProjectFixture& fixture)
        : store_(prompt_, view_, viewState_,
                 StoreConfig{folder + "/work/", folder + "/fallback/", folder + "/prog/"}) {
        std::filesystem::create_directories(folder + "/work");
        path_ = folder + "/Obj5.expl";
        store_.CreateProject(path_);
        for (const auto* list : {&fixture.h, &fixture.d, &fixture.scan})
            for (const auto& r : *list)
                store_.CheckNewResult(r);
        store_.ArchScanIndCreate();
        CommentFile comments = store_.comments();
        for (const auto& [key, text] : fixture.hComments)
            comments.write(kCommentSections[0], key, text);
        for (const auto& [key, text] : fixture.scanComments)
            comments.write(kCommentSections[2], key, text);
        if (!fixture.projectComment.empty()) comments.write(kNoteSection, kNoteKey, fixture.projectComment);
    }
    ~ReportStore() { store_.RemoveTempDir(); }

    ProjectStore& store() { return store_; }
    // Saves the project file and returns its path.
    std::string save() {
        store_.SaveProject(path_);
        return path_;
    }

private:
    ScriptedPrompt prompt_;
    ProjectView view_;
    ViewState viewState_;
    ProjectStore store_;
    std::string path_;
};

} // namespace vardo::test
