/*
 * Checks that pixels survive a trip through PNG, and that both directions answer bad input with an
 * empty optional. The decoder also explains a refusal in the error string its caller passes in.
 */
#include <gtest/gtest.h>

#include "engine/io/ImageData.h"

using engine::io::DecodeImage;
using engine::io::EncodePng;
using engine::io::ImageData;

TEST(ImageData, PngRoundTripKeepsPixels) {
    ImageData image;
    image.width = 3;
    image.height = 2;
    for (int i = 0; i < 6; ++i) {
        // Alpha runs 0, 40 up to 200, so the first pixel is fully transparent yet coloured (10,
        // 200, 0). A codec that multiplied colour by alpha would lose it.
        std::uint8_t a = std::uint8_t(i * 40);
        image.rgba.insert(image.rgba.end(), {std::uint8_t(10 + i), std::uint8_t(200 - i), std::uint8_t(i * 7), a});
    }
    auto png = EncodePng(image);
    ASSERT_TRUE(png.has_value());
    ASSERT_GT(png->size(), 8u);
    EXPECT_EQ((*png)[1], 'P');
    std::string error;
    auto decoded = DecodeImage(*png, &error);
    ASSERT_TRUE(decoded.has_value()) << error;
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(decoded->rgba, image.rgba);  // rows top to bottom, R G B A
}

TEST(ImageData, RefusesBytesThatAreNoPictureOrTooLarge) {
    // A PNG signature and a header chunk that claims 100000 x 1 pixels.
    std::vector<std::uint8_t> huge = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0, 0,
                                      13,   'I', 'H', 'D', 'R',  0x00, 0x01, 0x86, 0xA0, 0, 0,
                                      0,    1,   8,   6,   0,    0,    0,    0,    0,    0, 0};
    const std::vector<std::uint8_t> cases[] = {
        {},
        {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3},  // cut short
        huge,
    };
    for (const auto& bytes : cases) {
        std::string error;
        EXPECT_FALSE(DecodeImage(bytes, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
    // The header's width bytes 00 01 86 A0 make 100000. No pixel data follows, so a complaint
    // about size shows that the claimed width is checked first.
    std::string error;
    DecodeImage(huge, &error);
    EXPECT_NE(error.find("larger"), std::string::npos) << error;
    EXPECT_FALSE(EncodePng(ImageData{}).has_value());
    // 2 x 2 pixels need 16 bytes, not 3.
    EXPECT_FALSE(EncodePng(ImageData{2, 2, {1, 2, 3}}).has_value());
}
