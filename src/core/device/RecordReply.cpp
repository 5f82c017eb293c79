#include "device/RecordReply.h"

#include <cstring>

namespace vardo {

ResultRecord widenRecordReply(const std::uint8_t* reply) {
    std::uint8_t out[32] = {};
    std::memcpy(out + 4, reply, 6); // second, minute, hour, day, month, year
    out[0] = reply[6];              // number, widened with zero high bytes
    out[1] = reply[7];
    std::memcpy(out + 10, reply + 8, 6);  // kind, instrument byte, bar type, instrument byte, diameter
    std::memcpy(out + 16, reply + 16, 6); // thickness, instrument byte, point number
    const std::uint8_t fill[] = {0xFF, 0x00, 0xFF, 0xFF, 0x00, 0x00};
    std::memcpy(out + 22, fill, sizeof fill);
    out[28] = reply[22];
    out[29] = reply[23];
    ResultRecord r = ResultRecord::fromBytes(out);
    sealRecord(r);
    return r;
}

} // namespace vardo
