/*
 * Reads the instrument's result archive in two steps that DataRd chains: a parameter step that
 * learns how many records wait, then a record step that fetches them and merges each one through a
 * hand-over. Variant 0 gets the count from one parameter reply, then receives all records as one
 * stream after a header. The other variants receive a record map in chunks, check its CRC and
 * count its set bits. They then request each record by index, each reply with its own CRC. A
 * failed exchange returns a StepResult whose code numbers the failing stage.
 */
#include "device/USBThread.h"

#include "device/Crc32Words.h"
#include "device/DeviceTexts.h"
#include "device/RecordReply.h"

#include <bit>

namespace vardo {

using namespace protocol;

StepResult USBThread::DataRd() {
    if (!link_.connected) return notConnected();
    const bool variant0 = link_.variant == 0;
    linkPanelBusy_ = false;
    StepResult result = variant0 ? paramStep0() : paramStep12();
    // With nothing to fetch there is no record step: it would only talk to a closed or unusable link.
    if (result.ok()) result = variant0 ? recordStep0() : recordStep12();
    // beginParameterStep sets this flag once the link panel shows the read, so a step that fails
    // before that leaves the panel untouched.
    if (linkPanelBusy_) {
        setStatus("");
        ShowLink();
        linkPanelBusy_ = false;
    }
    // Only code-0 integrity failures get the incomplete-read message here; a result with a
    // non-zero code, such as the map CRC one set to 4, is not shown by this branch.
    if (result.code == 0 && result.outcome == CommandOutcome::IntegrityFailure)
        showFailure(std::string(kDeviceTexts[devtext::ReadIncomplete]) + ": " + result.reason);
    return result;
}

bool USBThread::beginParameterStep() {
    if (!findInstrument()) return false;
    setStatus(devtext::ReadingParameters);
    ShowLink();
    linkPanelBusy_ = true;
    return true;
}

StepResult USBThread::announceCount(std::uint32_t count) {
    // Both record steps loop over recordCount_; variant 0 later overwrites it from its records
    // header.
    recordCount_ = static_cast<std::uint16_t>(count);
    if (count == 0) {
        usb_.CloseDevice();
        setStatus(devtext::NoNewData);
        ShowStatus();
        Link(LinkColour::Grey);
        return StepResult::ended(CommandOutcome::NothingNew);
    }
    setStatus(devtext::ReadingData);
    ShowStatus();
    Link(LinkColour::Green);
    return StepResult::done();
}

StepResult USBThread::paramStep0() {
    if (!beginParameterStep()) return StepResult::ended(CommandOutcome::NotFound);
    if (!send(command(kParameters))) return failed(1);
    std::uint32_t length = 0;
    if (!receiveLength(length)) return failed(2);
    // The length is checked before receiving, so no more than the buffer holds is ever read into
    // it.
    if (length > replyBuffer_.size())
        return {3, CommandOutcome::IntegrityFailure, std::string(kDeviceTexts[devtext::ReplyTooLong])};
    if (!receive(replyBuffer_.data(), length)) return failed(3);
    // Byte 0 is the protocol version, byte 1 the record size and bytes 2-3 the little-endian
    // record count; the count is read only when all four bytes arrived.
    const std::uint16_t count = length >= 4 ? le16(&replyBuffer_[2]) : 0;
    int failure = -1;
    if (length < 4 || replyBuffer_[0] != kProtocolVersion)
        failure = devtext::InvalidProtocolVersion;
    else if (replyBuffer_[1] != kRecordBytes)
        failure = devtext::ParamRecordSize;
    else if (count > kMaxRecordsVariant0)
        failure = devtext::TooManyRecords;
    if (failure >= 0) {
        usb_.CloseDevice();
        return integrityFailure(failure);
    }
    return announceCount(count);
}

StepResult USBThread::recordStep0() {
    if (!send(command(kRecords))) return failed(1);
    handover([&] { client_.clearReadCounters(); });
    std::uint8_t header[kRecordsHeader];
    if (!receive(header, sizeof header)) return failed(2);
    // The records header has its own count in its first two bytes and the record size at offset 4;
    // this count, not the parameter one, bounds the loop.
    recordCount_ = le16(header);
    if (le32(header + 4) != kRecordBytes) {
        usb_.CloseDevice();
        return integrityFailure(devtext::RecordSize);
    }
    ProgressShow();
    const std::uint32_t n = recordCount_;
    for (std::uint32_t i = 0; i < n; ++i) {
        // Progress runs from 5 up to just under 100: with n = 4 it shows 5, 28, 52 and 76 for i =
        // 0 to 3.
        progress_ = static_cast<int>(i * 95 / n + 5);
        ProgressSet();
        std::uint8_t bytes[kRecordSize];
        if (!receive(bytes, sizeof bytes)) return failed(3);
        const ResultRecord record = ResultRecord::fromBytes(bytes);
        // A false return from handover ends the read as Stopped.
        if (!handover([&] { client_.mergeRecord(record); }))
            return StepResult::ended(CommandOutcome::Stopped);
    }
    usb_.CloseDevice();
    setStatus(std::string(kDeviceTexts[devtext::DataReaded]) + " (" + std::to_string(n) + ")");
    ShowStatus();
    Link(LinkColour::Grey);
    ProgressHide();
    return StepResult::done();
}

StepResult USBThread::paramStep12() {
    if (!beginParameterStep()) return StepResult::ended(CommandOutcome::NotFound);
    if (!send(command(kRecordMap))) return failed(1);
    std::size_t filled = 0;
    while (filled < parameterBlock_.size()) {
        std::uint32_t chunk = 0;
        if (!receiveLength(chunk)) return failed(2);
        // A chunk longer than the room left, or an empty one that would never end the loop, is refused.
        if (chunk == 0 || chunk > parameterBlock_.size() - filled)
            return {3, CommandOutcome::IntegrityFailure, std::string(kDeviceTexts[devtext::ReplyTooLong])};
        if (!receive(parameterBlock_.data() + filled, chunk)) return failed(3);
        filled += chunk;
    }
    // The last kCheckValue bytes of the block hold the little-endian CRC of everything before
    // them.
    const std::size_t checked = parameterBlock_.size() - kCheckValue;
    if (Crc32Words(parameterBlock_.data(), checked) != le32(parameterBlock_.data() + checked)) {
        StepResult result = integrityFailure(devtext::MapCrcError);
        Link(LinkColour::Grey);
        result.code = 4; // the caller reports it as a failed exchange, which closes the device
        return result;
    }
    std::uint32_t count = 0;
    // Each set bit of the map marks one record, so the count is the total popcount of its 32-bit
    // little-endian words.
    for (std::size_t w = 0; w < kRecordMapBytes / 4; ++w)
        count += static_cast<std::uint32_t>(std::popcount(le32(&parameterBlock_[4 * w])));
    return announceCount(count);
}

StepResult USBThread::recordStep12() {
    ProgressShow();
    const std::uint32_t n = recordCount_;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!send(command(kRecord, i))) return failed(1);
        std::uint32_t length = 0;
        if (!receiveLength(length)) return failed(2);
        // Any length other than kRecordReply is refused before receiving; longer and shorter
        // replies get different texts.
        if (length != kRecordReply) {
            const int text = length > kRecordReply ? devtext::ReplyTooLong : devtext::ShortReply;
            return {3, CommandOutcome::IntegrityFailure,
                    std::string(kDeviceTexts[static_cast<std::size_t>(text)])};
        }
        if (!receive(recordReply_.data(), length)) return failed(3);
        if (Crc32Words(recordReply_.data(), kRecordReplyData) !=
            le32(recordReply_.data() + kRecordReplyData)) {
            StepResult result = integrityFailure(devtext::RecordCrcError);
            Link(LinkColour::Grey);
            ProgressHide();
            return result;
        }
        // The reply data becomes a ResultRecord, the same type that variant 0 merges.
        const ResultRecord record = widenRecordReply(recordReply_.data());
        if (!handover([&] { client_.mergeRecord(record); }))
            return StepResult::ended(CommandOutcome::Stopped);
        progress_ = static_cast<int>(i * 95 / n + 5);
        ProgressSet();
    }
    setStatus(std::string(kDeviceTexts[devtext::DataReaded]) + " (" + std::to_string(n) + ")");
    ShowStatus();
    Link(LinkColour::Grey);
    ProgressHide();
    return StepResult::done();
}

} // namespace vardo
