#include "device/USBThread.h"

#include "device/Crc32Words.h"
#include "device/DeviceTexts.h"
#include "device/RecordReply.h"

#include <bit>
#include <cstring>

namespace vardo {

namespace {

constexpr std::uint32_t kMaxRecordsVariant0 = 1500;
constexpr std::size_t kMapBytes = 480;
constexpr std::size_t kRecordReplyBytes = 28;

std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

unsigned USBThread::DataRd() {
    stepOutcome_ = CommandOutcome::Done;
    auto complete = [&](unsigned code, CommandOutcome outcome) {
        outcome_ = outcome;
        return code;
    };
    if (!link_.connected) return complete(0, CommandOutcome::NotConnected);
    const bool variant0 = link_.variant == 0;
    bool fetch = false;
    const unsigned param = variant0 ? paramStep0(fetch) : paramStep12(fetch);
    // With nothing to fetch there is no record step: it would only talk to a closed or unusable link.
    if (param != 0 || !fetch)
        return complete(param, param == 4   ? CommandOutcome::IntegrityFailure
                               : param != 0 ? CommandOutcome::TransferFailed
                                            : stepOutcome_);
    const unsigned records = variant0 ? recordStep0() : recordStep12();
    if (records == 0) {
        setStatus("");
        ShowLink();
    }
    return complete(records, records != 0 ? CommandOutcome::TransferFailed : stepOutcome_);
}

bool USBThread::beginParameterStep() {
    if (!link_.connected) {
        stepOutcome_ = CommandOutcome::NotConnected;
        return false;
    }
    if (!findInstrument()) {
        stepOutcome_ = CommandOutcome::NotFound;
        return false;
    }
    setStatus(devtext::ReadingParameters);
    ShowLink();
    return true;
}

bool USBThread::announceCount(std::uint32_t count) {
    recordCount_ = static_cast<std::uint16_t>(count);
    if (count == 0) {
        usb_.CloseDevice();
        setStatus(devtext::NoNewData);
        ShowStatus();
        Link(LinkColour::Grey);
        stepOutcome_ = CommandOutcome::NothingNew;
        return false;
    }
    setStatus(devtext::ReadingData);
    ShowStatus();
    Link(LinkColour::Green);
    return true;
}

unsigned USBThread::paramStep0(bool& fetch) {
    if (!beginParameterStep()) return 0;
    const std::uint8_t command[] = {0x02, 0xFD};
    if (!send(command, 2)) return 1;
    std::uint32_t length = 0;
    if (!receiveLength(length)) return 2;
    if (length > replyBuffer_.size()) {
        setStatus(devtext::ReplyTooLong);
        ShowStatus();
        return 3;
    }
    if (!receive(replyBuffer_.data(), length)) return 3;
    const std::uint16_t count = length >= 4 ? le16(&replyBuffer_[2]) : 0;
    int failure = -1;
    if (length < 4 || replyBuffer_[0] != 1)
        failure = devtext::InvalidProtocolVersion;
    else if (replyBuffer_[1] != 32)
        failure = devtext::ParamRecordSize;
    else if (count > kMaxRecordsVariant0)
        failure = devtext::TooManyRecords;
    if (failure >= 0) {
        integrityFailure(failure);
        usb_.CloseDevice();
        stepOutcome_ = CommandOutcome::IntegrityFailure;
        return 0;
    }
    fetch = announceCount(count);
    return 0;
}

unsigned USBThread::recordStep0() {
    if (!link_.connected) return 0;
    const std::uint8_t command[] = {0x03, 0xFC};
    if (!send(command, 2)) return 2;
    handover([&] { client_.clearReadCounters(); });
    std::uint8_t header[8];
    if (!receive(header, 8)) return 2;
    recordCount_ = le16(header);
    if (le32(header + 4) != 32) {
        setStatus(devtext::RecordSize);
        ShowStatus();
        setStatus(devtext::OutdatedProtocol);
        ShowStatus();
        usb_.CloseDevice();
        stepOutcome_ = CommandOutcome::IntegrityFailure;
        return 0;
    }
    ProgressShow();
    const std::uint32_t n = recordCount_;
    for (std::uint32_t i = 0; i < n; ++i) {
        progress_ = static_cast<int>(i * 95 / n + 5);
        ProgressSet();
        std::uint8_t bytes[32];
        if (!receive(bytes, 32)) return 3;
        const ResultRecord record = ResultRecord::fromBytes(bytes);
        if (!handover([&] { client_.mergeRecord(record); })) return 0;
    }
    usb_.CloseDevice();
    setStatus(std::string(kDeviceTexts[devtext::DataReaded]) + " (" + std::to_string(n) + ")");
    ShowStatus();
    Link(LinkColour::Grey);
    ProgressHide();
    return 0;
}

unsigned USBThread::paramStep12(bool& fetch) {
    if (!beginParameterStep()) return 0;
    const std::uint8_t command[] = {0x0A, 0xF5};
    if (!send(command, 2)) return 1;
    std::size_t filled = 0;
    while (filled < parameterBlock_.size()) {
        std::uint32_t chunk = 0;
        if (!receiveLength(chunk)) return 2;
        // A chunk longer than the room left, or an empty one that would never end the loop, is refused.
        if (chunk == 0 || chunk > parameterBlock_.size() - filled) {
            setStatus(devtext::ReplyTooLong);
            ShowStatus();
            return 3;
        }
        if (!receive(parameterBlock_.data() + filled, chunk)) return 3;
        filled += chunk;
    }
    const std::size_t checked = parameterBlock_.size() - 4;
    if (Crc32Words(parameterBlock_.data(), checked) != le32(parameterBlock_.data() + checked)) {
        integrityFailure(devtext::MapCrcError);
        Link(LinkColour::Grey);
        return 4;
    }
    std::uint32_t count = 0;
    for (std::size_t w = 0; w < kMapBytes / 4; ++w)
        count += static_cast<std::uint32_t>(std::popcount(le32(&parameterBlock_[4 * w])));
    fetch = announceCount(count);
    return 0;
}

unsigned USBThread::recordStep12() {
    if (!link_.connected) return 0;
    ProgressShow();
    const std::uint32_t n = recordCount_;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t command[] = {0x0B, 0xF4, static_cast<std::uint8_t>(i & 0xFF),
                                        static_cast<std::uint8_t>(i >> 8)};
        if (!send(command, 4)) return 2;
        std::uint32_t length = 0;
        if (!receiveLength(length)) return 2;
        if (length != kRecordReplyBytes) {
            setStatus(devtext::ReplyTooLong);
            ShowStatus();
            return 3;
        }
        if (!receive(recordReply_.data(), length)) return 3;
        if (Crc32Words(recordReply_.data(), 24) != le32(recordReply_.data() + 24)) {
            integrityFailure(devtext::RecordCrcError);
            Link(LinkColour::Grey);
            ProgressHide();
            stepOutcome_ = CommandOutcome::IntegrityFailure;
            return 0;
        }
        const ResultRecord record = widenRecordReply(recordReply_.data());
        if (!handover([&] { client_.mergeRecord(record); })) return 0;
        progress_ = static_cast<int>(i * 95 / n + 5);
        ProgressSet();
    }
    setStatus(std::string(kDeviceTexts[devtext::DataReaded]) + " (" + std::to_string(n) + ")");
    ShowStatus();
    Link(LinkColour::Grey);
    ProgressHide();
    return 0;
}

} // namespace vardo
