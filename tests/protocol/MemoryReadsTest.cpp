#include <gtest/gtest.h>

#include "protocol/MemoryReads.h"

// Blocks answer the reads in order, one each; a block begun before the oldest read owed was
// queued is bytes out of step.
namespace vorn {
namespace {

TEST(MemoryReads, EachReadOwedTakesOneBlockBegunAfterIt) {
    MemoryReads reads;
    EXPECT_FALSE(reads.Take(0)) << "no read owed";

    reads.Queued(100);  // the connect's parameter memory
    reads.Queued(300);  // "Save data from table mem." while it still loads
    EXPECT_FALSE(reads.Take(99));
    EXPECT_TRUE(reads.Take(100));
    EXPECT_FALSE(reads.Take(250)) << "begun before the second read was queued";
    EXPECT_TRUE(reads.Take(2500));
    EXPECT_FALSE(reads.Owed());
    EXPECT_FALSE(reads.Take(5000)) << "a second answer to one read";
}

TEST(MemoryReads, AReadGivenUpOwesNothing) {
    MemoryReads reads;
    reads.Queued(10);
    reads.Forget();
    EXPECT_FALSE(reads.Take(20));
}

}  // namespace
}  // namespace vorn
