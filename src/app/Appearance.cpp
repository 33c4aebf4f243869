#include "app/Appearance.h"

#include <array>

#include "app/MainWindowIds.h"
#include "app/Pictures.h"

namespace vorn {
namespace {

struct Placed {
    int id;
    Rect where;
};

struct PictureButton {
    int id;
    const char* name;
};

constexpr std::array<PictureButton, 10> kPictureButtons{{
    {main_ids::BtnLogo, "logo"},
    {main_ids::BtnMonitor, "mtr"},
    {main_ids::BtnCom, "com"},
    {main_ids::BtnHide, "hide"},
    {main_ids::BtnCn1, "cn1"},
    {main_ids::BtnCn2, "cn2"},
    {main_ids::BtnCn3, "cn3"},
    {main_ids::BtnCn4, "cn4"},
    {main_ids::BtnSave, "save"},
    {main_ids::BtnOpen, "open"},
}};

constexpr std::array<Placed, 5> kIndicators{{
    {main_ids::PicLink, {20, 100, 55, 26}},
    {main_ids::PicStateCn4, {51, 153, 55, 26}},
    {main_ids::PicStateCn2, {134, 153, 55, 26}},
    {main_ids::PicStateCn3, {51, 179, 55, 26}},
    {main_ids::PicStateCn1, {135, 179, 55, 26}},
}};

// CN2 is left out: its place depends on the set.
constexpr std::array<Placed, 8> kLeftColumn{{
    {main_ids::BtnLogo, {17, 18, 116, 41}},
    {main_ids::BtnMonitor, {16, 69, 180, 22}},
    {main_ids::BtnCom, {121, 90, 69, 61}},
    {main_ids::BtnCn4, {18, 216, 85, 124}},
    {main_ids::BtnCn3, {16, 344, 85, 124}},
    {main_ids::BtnCn1, {101, 344, 85, 124}},
    {main_ids::BtnSave, {20, 480, 36, 32}},
    {main_ids::BtnOpen, {60, 480, 36, 32}},
}};

constexpr Rect kCn2Place{102, 215, 85, 124};
constexpr Rect kOutOfView{800, 800, 85, 124};

struct Tip {
    int id;
    const char* text;
};

constexpr std::array<Tip, 9> kTooltips{{
    {main_ids::BtnCn1, "CN1 Setting"},
    {main_ids::BtnCn2, "CN2 Setting"},
    {main_ids::BtnCn3, "CN3 Setting"},
    {main_ids::BtnCn4, "CN4 Setting"},
    {main_ids::BtnMonitor, "Monitoring dialog"},
    {main_ids::BtnCom, "COM port Open"},
    {main_ids::BtnHide, "Hide menu"},
    {main_ids::BtnSave, "Save VORN-1000 parameters"},
    {main_ids::BtnOpen, "Open VORN-1000 parameters"},
}};

constexpr std::array<int, 4> kStatePictures{main_ids::PicStateCn1, main_ids::PicStateCn2,
                                            main_ids::PicStateCn3, main_ids::PicStateCn4};

}  // namespace

void Appearance::LoadPictureSet(int set) {
    m_set = set;
    for (const Placed& p : kIndicators) m_controls->place(p.id, p.where);
    for (int k = 1; k <= 4; ++k) {
        m_controls->setPicture(kStatePictures[static_cast<std::size_t>(k - 1)],
                               Picture("cn" + std::to_string(k) + "_off"));
    }
    m_controls->setPicture(main_ids::PicLink, Picture("link_on_1"));
    m_controls->setPicture(main_ids::PicComHeader, Picture("header_com"));
}

void Appearance::LoadButtonPictures(int set) {
    for (const PictureButton& b : kPictureButtons) {
        const std::string base = std::string("btn_") + b.name;
        m_controls->setButtonPictures(b.id, pictures::Name(set, base + "_normal"),
                                      pictures::Name(set, base + "_pressed"));
    }
    for (const Placed& p : kLeftColumn) m_controls->place(p.id, p.where);
    // Resolution units carry no position on CN2: a blank picture takes the button's place.
    const bool resolution = set == 1;
    m_controls->place(main_ids::BtnCn2, resolution ? kOutOfView : kCn2Place);
    m_controls->place(main_ids::PicCn2Blank, kCn2Place);
    m_controls->setPicture(main_ids::PicCn2Blank, pictures::Name(set, "cn2_blank"));
    m_controls->setShown(main_ids::PicCn2Blank, resolution);
}

void Appearance::InstallTooltips() {
    for (const Tip& t : kTooltips) {
        m_controls->setTooltip(t.id, t.text);
        m_controls->setHandCursor(t.id);
    }
}

std::string Appearance::Picture(const std::string& name) const {
    return pictures::Name(m_set, name);
}

void Appearance::Resize(int width) {
    const Rect now = m_controls->windowRect();
    m_controls->setWindowRect({now.left, now.top, width, Height});
}

}  // namespace vorn
