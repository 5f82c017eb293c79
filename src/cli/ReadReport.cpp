/*
 * Reports how a read into a project ended: a summary on out, as JSON or text, then any failures on
 * err, combined into one exit status. A device outcome other than Done or NothingNew is turned
 * into its status by reportDeviceFailure; records that were read but not stored add a line on err
 * and status FileProblem when nothing else failed.
 */
#include "ReadReport.h"

#include "CliTexts.h"
#include "DeviceFailure.h"
#include "ExitCodes.h"
#include "Json.h"

#include "device/ReadSummary.h"

namespace vardo::cli {

namespace {

// The key set is fixed; only the version text needs escaping, through jsonString, and complete is
// written as a bare true or false.
void printJson(const ReadReport& r, bool complete, std::FILE* out) {
    const ReadCounters& c = r.counters;
    std::fprintf(out,
                 "{\"version\":%s,\"variant\":%d,"
                 "\"H\":{\"read\":%u,\"added\":%u,\"matched\":%u},"
                 "\"D\":{\"read\":%u,\"added\":%u,\"matched\":%u},"
                 "\"Scan\":{\"runs_read\":%u,\"points_read\":%u,\"added_runs\":%u,\"matched_runs\":%u},"
                 "\"not_stored\":%u,\"complete\":%s}\n",
                 jsonString(r.version).c_str(), r.variant, c.ReadH, c.AddedH, c.MatchedH, c.ReadD, c.AddedD,
                 c.MatchedD, c.ScanRunsRead, c.ScanPointsRead, c.AddedScanRuns, c.MatchedScanRuns,
                 c.AppendFailed, complete ? "true" : "false");
}

void printText(const ReadReport& r, std::FILE* out) {
    std::fprintf(out, "%s\n%s", r.version.c_str(), readSummaryText(r.counters, currentLanguage()).c_str());
    std::fprintf(out, "%s %u\n", std::string(cliText(clitext::ScanPointsRead)).c_str(),
                 r.counters.ScanPointsRead);
}

} // namespace

int reportRead(const ReadReport& r, std::FILE* out, std::FILE* err) {
    // A read that found nothing new still counts as complete, so it exits Ok.
    const bool complete = r.outcome == CommandOutcome::Done || r.outcome == CommandOutcome::NothingNew;
    // "Added" counts only what reached the archive; what did not is a failure of its own.
    if (r.json)
        printJson(r, complete, out);
    else
        printText(r, out);
    // Flushing out before anything goes to err keeps the summary ahead of the failure lines when
    // both streams share one terminal.
    std::fflush(out);
    // The device failure's status comes first.
    int code = complete ? Ok : reportDeviceFailure(r.outcome, r.failureText, err);
    if (r.counters.AppendFailed) {
        std::fprintf(err, "%s %u\n", std::string(cliText(clitext::NotStored)).c_str(),
                     r.counters.AppendFailed);
        // FileProblem only replaces Ok, so a failed read keeps its own status even when records
        // were also left unstored.
        if (code == Ok) code = FileProblem;
    }
    return code;
}

} // namespace vardo::cli
