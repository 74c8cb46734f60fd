// Screenshot files: numbered names and what happens when a file cannot be written.

#include "engine/render/png_writer.h"
#include "engine/render/texture.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace brakmoor {
namespace {

// Checks how screenshot paths are numbered and that WritePng either stores exact pixels or reports
// why it failed. Each row pairs a path and number with the expected name. The writer tests decode
// the file again with Texture::Decode, so the two must agree on RGBA byte order.
struct NameCase {
    const char* path;
    int index;
    const char* expected;
};
class NumberedName : public ::testing::TestWithParam<NameCase> {};

TEST_P(NumberedName, PutsTheNumberBeforeTheExtension) {
    EXPECT_EQ(NumberedPath(GetParam().path, GetParam().index), GetParam().expected);
}

// The number is padded to four digits but never cut. Dots in folder names and a leading dot do not
// start an extension, and a name without one gains .png.
INSTANTIATE_TEST_SUITE_P(Names, NumberedName,
                         ::testing::Values(NameCase{"out.png", 1, "out-0001.png"},
                                           NameCase{"shots/run.v2/frame.png", 12, "shots/run.v2/frame-0012.png"},
                                           NameCase{"shots.d/frame", 3, "shots.d/frame-0003.png"},
                                           NameCase{".hidden", 5, ".hidden-0005.png"},
                                           NameCase{"big.png", 12345, "big-12345.png"}));

TEST(PngWriter, WrittenFileDecodesToTheSamePixels) {
    TempData data;
    const std::string path = data.root() + "/shot.png";
    // Four RGBA pixels. The last has unequal channels, so a swapped order would show.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255};
    std::string error;
    ASSERT_TRUE(WritePng(path, 2, 2, pixels, error)) << error;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    auto texture = Texture::Decode(bytes.str(), error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->pixels(), pixels);
}

TEST(PngWriter, ReportsFilesItCannotWrite) {
    std::string error;
    EXPECT_FALSE(WritePng("/no/such/folder/shot.png", 1, 1, {0, 0, 0, 255}, error));
    EXPECT_NE(error.find("/no/such/folder/shot.png"), std::string::npos) << error;
    // A 2 x 2 picture needs 16 bytes, not 4.
    EXPECT_FALSE(WritePng("x.png", 2, 2, {0, 0, 0, 255}, error)) << "too few bytes for the size";
    EXPECT_FALSE(WritePng("", 1, 1, {0, 0, 0, 255}, error));
}

}  // namespace
}  // namespace brakmoor
