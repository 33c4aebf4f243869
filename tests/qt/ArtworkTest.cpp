/*
 * Checks the picture resources by taking the names from AllNames through both sets: each must
 * exist, paint enough pixels and differ in its file bytes from its twin in the other set.
 * PaintedPixels draws off screen and counts, while Bytes reads the raw resource for the
 * comparisons. The other tests compare pictures that must differ within one set, and ask for names
 * that must not resolve.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "app/Pictures.h"
#include "app/qt/SkinLook.h"
#include "qt/QtArtwork.h"

namespace vorn {
namespace {

// Every picture name the logic uses (app/Pictures.h).
std::vector<std::string> AllNames() {
    // The list is kept by hand, so a picture missing here goes unchecked: 6 single names, 20 for
    // buttons, 12 for the connectors and 4 for the link make 42.
    std::vector<std::string> names{"logo",        "cn2_blank",   "header_com",
                                   "header_full", "badge_scale", "badge_resolution"};
    for (const char* b :
         {"logo", "mtr", "com", "hide", "cn1", "cn2", "cn3", "cn4", "save", "open"}) {
        names.push_back(std::string("btn_") + b + "_normal");
        names.push_back(std::string("btn_") + b + "_pressed");
    }
    for (int k = 1; k <= 4; ++k) {
        names.push_back("cn" + std::to_string(k) + "_off");
        names.push_back("cn" + std::to_string(k) + "_on");
        names.push_back("header_cn" + std::to_string(k));
    }
    for (const char* l : {"link_on_0", "link_on_1", "link_off_0", "link_off_1"}) names.push_back(l);
    return names;
}

// A path that can't be opened gives an empty array, so two missing pictures compare equal and fail
// an EXPECT_NE, but one missing alone would pass as different.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Renders at twice the size, as on a 200 % screen, and counts the painted pixels.
int PaintedPixels(const std::string& name) {
    // At a ratio of 2 these 120 x 80 pixels are 60 x 40 painter units, just the rectangle drawn
    // below.
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (!QtArtwork::Draw(painter, QRectF(0, 0, 60, 40), name)) return 0;
    painter.end();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) != 0;
    }
    return painted;
}

TEST(ArtworkTest, EveryPictureExistsInBothSetsDrawsAndDiffersBetweenThem) {
    for (const std::string& name : AllNames()) {
        const std::string set0 = pictures::Name(0, name);
        const std::string set1 = pictures::Name(1, name);
        ASSERT_TRUE(QtArtwork::Exists(set0)) << set0;
        ASSERT_TRUE(QtArtwork::Exists(set1)) << set1;
        // 500 is about 5 % of the 9600 pixels.
        EXPECT_GT(PaintedPixels(set0), 500) << set0;
        EXPECT_GT(PaintedPixels(set1), 500) << set1;
        EXPECT_NE(Bytes(QtArtwork::ResourcePath(set0)), Bytes(QtArtwork::ResourcePath(set1)))
            << name;
    }
}

TEST(ArtworkTest, BlinkingPicturesDifferBetweenTheirPhases) {
    for (int set : {0, 1}) {
        for (const char* state : {"link_on_", "link_off_"}) {
            EXPECT_NE(
                Bytes(QtArtwork::ResourcePath(pictures::Name(set, std::string(state) + "0"))),
                Bytes(QtArtwork::ResourcePath(pictures::Name(set, std::string(state) + "1"))));
        }
        EXPECT_NE(Bytes(QtArtwork::ResourcePath(pictures::Name(set, "btn_cn1_normal"))),
                  Bytes(QtArtwork::ResourcePath(pictures::Name(set, "btn_cn1_pressed"))));
    }
}

TEST(ArtworkTest, UnknownNamesDrawNothingAndTheLookHasItsIconAndBackground) {
    EXPECT_FALSE(QtArtwork::Exists(""));
    EXPECT_FALSE(QtArtwork::Exists("set2/logo"));
    EXPECT_EQ(PaintedPixels("set0/no_such_picture"), 0);
    EXPECT_TRUE(QFile::exists(SkinLook::IconPath()));
    EXPECT_TRUE(QFile::exists(SkinLook::MonitorBackgroundPath()));
}

}  // namespace
}  // namespace vorn
