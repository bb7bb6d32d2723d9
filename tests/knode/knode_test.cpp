#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "knode/knode.h"
#include "tests/support/log_capture.h"
#include "tests/support/requires_device_root.h"
#include "tests/support/temp_dir.h"

namespace {

using Cells = unsigned int[4];

// Nodes are host files here: with no image set, paths reach the host unchanged.
class KnodeTest : public testing::Test {
protected:
    qvtest::ScopedEnv noImage_ {"QUORVANTIS_ROOT", ""};
    qvtest::TempDir dir_;
    qvtest::LogCapture log_;

    std::string Node(const std::string &name, const std::string &contents)
    {
        return dir_.WriteFile(name, contents);
    }
    std::string Missing() const { return dir_.path() + "/no-such-node"; }
};

// Exposes the descriptor to check how it was opened and that it is released.
template <typename Base>
struct Probe : Base {
    using Base::Base;
    int Descriptor() const { return this->fd.Get(); }
};

TEST_F(KnodeTest, ConstructionTouchesNothing)
{
    KnodeReader reader(Missing());
    KnodeWriter writer(Missing());
    KnodeIoctl control(Missing());
    Knode plain(Missing(), O_RDONLY);
    EXPECT_TRUE(log_.Lines().empty());
}

struct RawCase {
    int line;
    std::string contents;
    std::string expected;
};

TEST_F(KnodeTest, ReadRawStrKeepsAtMost127BytesUpToTheFirstZero)
{
    const RawCase cases[] = {
        {__LINE__, "", ""},
        {__LINE__, "online\n", "online\n"}, // a sysfs line feed stays
        {__LINE__, std::string("sm8550\0junk", 11), "sm8550"},
        {__LINE__, std::string(127, 'a'), std::string(127, 'a')},
        {__LINE__, std::string(128, 'b'), std::string(127, 'b')}, // exactly the buffer
        {__LINE__, std::string(200, 'c'), std::string(127, 'c')},
    };
    for (const RawCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line);
        KnodeReader reader(Node("raw", c.contents));
        std::string text = "old";
        EXPECT_EQ(reader.ReadRawStr(text), 0);
        EXPECT_EQ(text, c.expected);
    }
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(KnodeTest, ReadRawStrReadsOnFromWhereTheLastReadStoppedLosingNothing)
{
    std::string contents;
    for (int i = 0; i < 200; ++i) {
        contents += static_cast<char>('a' + i % 26);
    }
    KnodeReader reader(Node("long", contents));
    std::string first;
    std::string second;
    ASSERT_EQ(reader.ReadRawStr(first), 0);
    ASSERT_EQ(reader.ReadRawStr(second), 0);
    EXPECT_EQ(first, contents.substr(0, 127));
    EXPECT_EQ(second, contents.substr(127));
}

TEST_F(KnodeTest, ReadRawStrOnAMissingNodeIsNoDevice)
{
    KnodeReader reader(Missing());
    std::string text = "kept";
    EXPECT_EQ(reader.ReadRawStr(text), -19);
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(log_.ContainsAt('W', "Knode::IsOpen:"));
    EXPECT_TRUE(log_.ContainsAt('W', "file path " + Missing() + " is invalid"));
}

TEST_F(KnodeTest, ReadRawStrOnADirectoryFailsTheRead)
{
    // A directory opens read-only; the read is what fails.
    KnodeReader reader(dir_.path());
    std::string text = "kept";
    EXPECT_EQ(reader.ReadRawStr(text), -1);
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(log_.ContainsAt('E', "KnodeReader::ReadRawStr:"));
    EXPECT_TRUE(log_.ContainsAt('E', "read file " + dir_.path() + " len -1 failed, error is Is a directory"));
}

TEST_F(KnodeTest, PathsLongerThan4096CharactersAreInvalid)
{
    // 4097 characters, though the file behind most of the name exists.
    std::string path = dir_.path();
    path += std::string(4096 - path.size(), '/') + "x";
    ASSERT_EQ(path.size(), 4097U);
    Node("x", "text");
    KnodeReader reader(path);
    std::string text;
    EXPECT_EQ(reader.ReadRawStr(text), -19);
    EXPECT_TRUE(log_.ContainsAt('W', "is invalid"));

    // A name of exactly 4096 characters passes the library's own bound; it is
    // then the platform's realpath that resolves it or not (glibc does, musl
    // refuses a name as long as PATH_MAX), and the library does as it says.
    std::string fits = dir_.path() + std::string(4095 - dir_.path().size(), '/') + "x";
    ASSERT_EQ(fits.size(), 4096U);
    char resolved[PATH_MAX + 1] = {};
    const bool platformResolves = realpath(fits.c_str(), resolved) != nullptr;
    KnodeReader fitting(fits);
    EXPECT_EQ(fitting.ReadRawStr(text), platformResolves ? 0 : -19);
    if (platformResolves) {
        EXPECT_EQ(text, "text");
    }
}

TEST_F(KnodeTest, ReadTakesExactlySixteenBytes)
{
    const std::string cells("\0\0\0\x01\0\0\0\x02\0\0\0\x0a\0\0\0\xff", 16);
    for (const std::string &contents : {cells, cells + "\0\0\0\x07"}) {
        SCOPED_TRACE(contents.size());
        KnodeReader reader(Node("cells", contents));
        Cells value = {};
        ASSERT_EQ(reader.Read(value), 0);
        EXPECT_EQ(memcmp(value, cells.data(), sizeof(value)), 0);
    }
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(KnodeTest, ReadOfAShortNodeFailsAndWipesTheValue)
{
    const std::string path = Node("short", std::string(12, '\x11'));
    KnodeReader reader(path);
    Cells value = {0xFFFFFFFFU, 0xFFFFFFFFU, 0xFFFFFFFFU, 0xFFFFFFFFU};
    EXPECT_EQ(reader.Read(value), -1);
    EXPECT_THAT(value, testing::Each(0U));
    // The template instance is named without its bindings.
    EXPECT_TRUE(log_.ContainsAt('E', "KnodeReader::Read:"));
    // A short read sets no error number: the line carries the system's text for 0.
    EXPECT_TRUE(log_.ContainsAt('E', "read file " + path + " len 12 failed, error is " + strerror(0)));
}

TEST_F(KnodeTest, ReadOfAnEmptyNodeOrADirectoryFails)
{
    for (const std::string &path : {Node("empty", ""), dir_.path()}) {
        SCOPED_TRACE(path);
        KnodeReader reader(path);
        Cells value = {1, 2, 3, 4};
        EXPECT_EQ(reader.Read(value), -1);
        EXPECT_THAT(value, testing::Each(0U));
    }
    EXPECT_TRUE(log_.ContainsAt('E', "len 0 failed"));
    EXPECT_TRUE(log_.ContainsAt('E', "len -1 failed, error is Is a directory"));
}

TEST_F(KnodeTest, ReadOfAMissingNodeIsMinusOneWhereReadRawStrIsNoDevice)
{
    KnodeReader reader(Missing());
    Cells value = {};
    EXPECT_EQ(reader.Read(value), -1);
    std::string text;
    EXPECT_EQ(reader.ReadRawStr(text), -19);
    // Each operation tried to open the node again.
    const std::vector<std::string> messages = log_.Messages();
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string &m) { return m.find("is invalid") != std::string::npos; }),
              2);
}

TEST_F(KnodeTest, IoctlWithANullArgumentIsInvalidWithoutOpening)
{
    KnodeIoctl control(Missing());
    EXPECT_EQ(control.Ioctl(FIONREAD, nullptr), -22);
    EXPECT_TRUE(log_.Lines().empty());
    int count = 0;
    EXPECT_EQ(control.Ioctl(FIONREAD, &count), -19);
    EXPECT_TRUE(log_.ContainsAt('W', "is invalid"));
}

TEST_F(KnodeTest, IoctlPassesTheRequestToTheOpenNode)
{
    Probe<KnodeIoctl> control(Node("device", "12345"));
    int pending = -1;
    EXPECT_EQ(control.Ioctl(FIONREAD, &pending), 0);
    EXPECT_EQ(pending, 5);
    EXPECT_EQ(fcntl(control.Descriptor(), F_GETFL) & (O_ACCMODE | O_NONBLOCK), O_RDWR | O_NONBLOCK);
    // A request the node does not know is passed back as the platform fails it.
    EXPECT_EQ(control.Ioctl(0x7FFF, &pending), -1);
}

TEST_F(KnodeTest, NodesOpenCloseOnExecAndCloseOnDestruction)
{
    int descriptor = -1;
    {
        Probe<KnodeWriter> writer(Node("attribute", ""));
        ASSERT_TRUE(writer.IsOpen());
        descriptor = writer.Descriptor();
        EXPECT_EQ(fcntl(descriptor, F_GETFL) & O_ACCMODE, O_WRONLY);
        EXPECT_NE(fcntl(descriptor, F_GETFD) & FD_CLOEXEC, 0);
        EXPECT_TRUE(writer.IsOpen());
        EXPECT_EQ(writer.Descriptor(), descriptor); // opened once
    }
    EXPECT_EQ(fcntl(descriptor, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
}

// What a FIFO in place of a node gives; true when it is what it should be.
bool ReadAndWriteAFifo(const std::string &fifo)
{
    bool read = false;
    bool blocking = false;
    {
        Probe<KnodeReader> reader(fifo);
        std::string text = "old";
        Cells value = {1, 2, 3, 4};
        // No writer: the reads find the end at once.
        read = reader.ReadRawStr(text) == 0 && text.empty() && reader.Read(value) == -1;
        // The descriptor keeps the reader's own flags: later reads may block.
        blocking = (fcntl(reader.Descriptor(), F_GETFL) & O_NONBLOCK) == 0;
    }
    // No reader: a writer fails to open instead of waiting for one.
    KnodeWriter writer(fifo);
    return read && blocking && !writer.IsOpen();
}

// Nothing may block on a FIFO, for the library's own load reads such nodes.
// The work runs in a child that an alarm ends if it hangs.
TEST_F(KnodeTest, AFifoInPlaceOfANodeNeverBlocks)
{
    if (!QV_TEST_DEVICE_ROOT) {
        GTEST_SKIP() << "the device form opens a node with the object's own flags, where a driver may act on "
                        "O_NONBLOCK; only the host form, over images from elsewhere, opens without blocking";
    }
    const std::string fifo = dir_.path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EXIT((alarm(30), _exit(ReadAndWriteAFifo(fifo) ? 0 : 1)), testing::ExitedWithCode(0), "");
}

TEST_F(KnodeTest, WriterOnAReadOnlyAttributeFailsToOpen)
{
    // sysfs refuses writers of a read-only attribute even to root.
    const std::string attribute = "/sys/devices/system/cpu/online";
    if (access(attribute.c_str(), R_OK) != 0) {
        GTEST_SKIP() << attribute << " is not there to try";
    }
    KnodeWriter writer(attribute);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_TRUE(log_.ContainsAt('E', "Knode::IsOpen:"));
    EXPECT_TRUE(log_.ContainsAt('E', "open file " + attribute + " failed, error is "));
}

TEST_F(KnodeTest, DevicePathsAreReadInsideTheImage)
{
    QV_REQUIRE_DEVICE_ROOT();
    dir_.WriteFile("proc/device-tree/model", std::string("board\0", 6));
    dir_.MakeSymlink("proc/device-tree/alias", "/proc/device-tree/model");
    qvtest::ScopedEnv image("QUORVANTIS_ROOT", dir_.path());
    for (const char *node : {"/proc/device-tree/model", "/proc/device-tree/alias"}) {
        SCOPED_TRACE(node);
        KnodeReader reader(node);
        std::string text;
        EXPECT_EQ(reader.ReadRawStr(text), 0);
        EXPECT_EQ(text, "board");
    }
}

} // namespace
