/*
 * Checks that ByteWriter appends integers low byte first, without padding.
 */
#include <gtest/gtest.h>
#include "ByteWriter.h"
TEST(ByteWriter, LittleEndian){ ByteWriter w; w.U16(0x1234).U32(1); EXPECT_EQ(w.size(),6u); EXPECT_EQ(w.data()[0],0x34); }
