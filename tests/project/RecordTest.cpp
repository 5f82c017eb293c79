#include "app/Profile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace vardo {
namespace {
TEST(Record, Placeholder) { SUCCEED(); }
}
}
