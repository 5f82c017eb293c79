/*
 * Turns a failed device outcome into one line on err and an exit status: not found or not
 * connected gives NotFound, a file error gives FileProblem, anything else gives Protocol.
 */
#include "DeviceFailure.h"

#include "CliTexts.h"
#include "ExitCodes.h"

namespace vardo::cli {

int reportDeviceFailure(CommandOutcome outcome, const std::string& failureText, std::FILE* err) {
    const auto say = [&](std::string_view head, bool withReason) {
        std::string line(head);
        // The reason follows ": " after a heading, or stands alone when the heading is empty: a
        // file error with "disk full" prints just "disk full".
        if (withReason && !failureText.empty()) line += (line.empty() ? "" : ": ") + failureText;
        std::fprintf(err, "%s\n", line.c_str());
    };
    switch (outcome) {
    case CommandOutcome::NotFound:
    case CommandOutcome::NotConnected:
        say(cliText(clitext::NotFound), true);
        return NotFound;
    case CommandOutcome::FileError:
        say(failureText.empty() ? cliText(clitext::CannotWrite) : "", true);
        return FileProblem;
    case CommandOutcome::TimedOut:
        // Timeouts and stops print their own text and leave failureText out.
        say(cliText(clitext::TimedOut), false);
        return Protocol;
    case CommandOutcome::Stopped:
        say(cliText(clitext::Stopped), false);
        return Protocol;
    default:
        // Without a reason the line is the general CommunicationFailed text.
        say(failureText.empty() ? cliText(clitext::CommunicationFailed) : "", true);
        return Protocol;
    }
}

} // namespace vardo::cli
