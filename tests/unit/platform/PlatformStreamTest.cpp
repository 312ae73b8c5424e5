// Memory streams, exact reads, copying, stream error kinds and the default assignment.
#include <gtest/gtest.h>

#include <string>

#include "platform/Component.h"
#include "platform/Stream.h"

namespace {

// Copies Size() bytes from the start of the stream's memory, whatever the position.
std::string Contents(TMemoryStream& Stream) {
  return std::string(reinterpret_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
}

TMemoryStream StreamOf(const std::string& Bytes) {
  TMemoryStream Stream;
  Stream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  // Rewinds so that reads start at the first byte.
  Stream.SetPosition(0);
  return Stream;
}

TEST(PlatformStream, MemoryStreamReadsWritesAndSeeks) {
  TMemoryStream Stream;
  EXPECT_EQ(Stream.Write("abcdef", 6), 6);
  // Two bytes before the end of 6 bytes gives position 4; writing three bytes there covers 4 to 6,
  // so the size becomes 7.
  EXPECT_EQ(Stream.Seek(-2, TSeekOrigin::soEnd), 4);
  EXPECT_EQ(Stream.Write("XYZ", 3), 3);  // overwrites two bytes and grows by one
  EXPECT_EQ(Contents(Stream), "abcdXYZ");
  Stream.SetPosition(5);
  char Buffer[8] = {};
  // From position 5 of 7 bytes, only 2 remain.
  EXPECT_EQ(Stream.Read(Buffer, 8), 2);  // short at the end
  EXPECT_EQ(std::string(Buffer, 2), "YZ");
  EXPECT_EQ(Stream.Read(Buffer, 8), 0);
  // Positions 7 to 9 become zeros and byte 10 holds '!', so the size is 11.
  Stream.SetPosition(10);  // a write past the end fills the gap with zeros
  Stream.Write("!", 1);
  EXPECT_EQ(Contents(Stream), std::string("abcdXYZ\0\0\0!", 11));
}

TEST(PlatformStream, SetSizeCutsAndKeepsThePositionInside) {
  TMemoryStream Stream = StreamOf("abcdef");
  Stream.SetPosition(5);
  // A size below the position pulls the position back to the new end, here from 5 to 3.
  Stream.SetSize(3);
  EXPECT_EQ(Stream.Position(), 3);
  EXPECT_EQ(Contents(Stream), "abc");
  Stream.Clear();
  EXPECT_EQ(Stream.Size(), 0);
  EXPECT_EQ(Stream.Position(), 0);
}

TEST(PlatformStream, ReadBufferRaisesWhenShortAndLeavesNothingHalfDone) {
  TMemoryStream Stream = StreamOf("abc");
  char Buffer[4];
  try {
    // Four bytes are asked for and only three remain, so EReadError is thrown instead of a partial
    // read.
    Stream.ReadBuffer(Buffer, 4);
    FAIL() << "no error";
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message, "Stream read error");
  }
  // After the failure, an exact read of all three bytes from the start still succeeds.
  Stream.SetPosition(0);
  Stream.ReadBuffer(Buffer, 3);
  EXPECT_EQ(std::string(Buffer, 3), "abc");
}

TEST(PlatformStream, CopyFromWholeSourceOrPart) {
  TMemoryStream Source = StreamOf(std::string(100000, 'x') + "end");
  Source.SetPosition(50);
  TMemoryStream Whole;
  // 100000 bytes of x plus three more gives 100003.
  EXPECT_EQ(Whole.CopyFrom(Source, 0), 100003);  // 0: from the start, whatever the position
  EXPECT_EQ(Contents(Whole), Contents(Source));

  Source.SetPosition(99999);
  TMemoryStream Part;
  // From position 99999 the four bytes are the last x and end.
  EXPECT_EQ(Part.CopyFrom(Source, 4), 4);
  EXPECT_EQ(Contents(Part), "xend");
  EXPECT_THROW(Part.CopyFrom(Source, 1), EReadError);  // nothing left
}

TEST(PlatformStream, StreamErrorsAreTheirOwnKind) {
  try {
    // A write error is caught as the general stream error, and what() carries its message.
    throw EWriteError("Stream write error");
  } catch (const EStreamError& E) {
    EXPECT_EQ(std::string(E.what()), "Stream write error");
  }
}

TEST(PlatformComponent, DefaultAssignRefuses) {
  TComponent A, B;
  try {
    A.Assign(B);
    FAIL() << "no error";
  } catch (const Exception& E) {
    // rfind at position 0 tests only for the prefix; the message must also name the class.
    EXPECT_EQ(E.Message.rfind("Cannot assign ", 0), 0u) << E.Message;
    EXPECT_NE(E.Message.find("TComponent"), std::string::npos) << E.Message;
  }
}

}  // namespace
