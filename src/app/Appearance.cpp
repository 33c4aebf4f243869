/*
 * Dresses the main window through IControls, taking places from the LeftColumn template and
 * picture names from a set number and a base name. LoadPictureSet records the set that Picture and
 * LinkPicture use from then on, while LoadButtonPictures goes by its argument alone, so a change
 * of set needs both with the same number. Attach must precede the methods that touch controls.
 */
#include "app/Appearance.h"

#include <array>

#include "app/MainWindowIds.h"
#include "app/MainWindowTemplate.h"
#include "app/Pictures.h"

namespace vorn {
namespace {

struct PictureButton {
    int id;
    const char* name;
};

// The name is the middle part of a picture's name: "mtr" gives btn_mtr_normal and btn_mtr_pressed.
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

struct Tip {
    int id;
    const char* text;
};

// BtnLogo has no row, so InstallTooltips gives it neither a tooltip nor the hand cursor.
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

}  // namespace

void Appearance::LoadPictureSet(int set) {
    // Stored first, because Picture below reads it.
    m_set = set;
    for (const main_template::Control& c : main_template::LeftColumn) {
        if (c.kind == main_template::Kind::Picture) m_controls->place(c.id, c.where);
    }
    for (int k = 1; k <= 4; ++k) {
        m_controls->setPicture(main_ids::PicStateOf(k), Picture("cn" + std::to_string(k) + "_off"));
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
    // Resolution units carry no position on CN2: a blank picture takes the button's place.
    const bool resolution = set == 1;
    for (const main_template::Control& c : main_template::LeftColumn) {
        if (c.kind != main_template::Kind::PictureButton) continue;
        // Every button is placed again on each call, so CN2 returns from out of view when the set
        // goes back to 0.
        const bool away = c.id == main_ids::BtnCn2 && resolution;
        m_controls->place(c.id, away ? main_template::OutOfView : c.where);
    }
    // The blank takes its place from the template's CN2 entry, which therefore has to exist; it is
    // placed for both sets but shown only for resolution.
    m_controls->place(main_ids::PicCn2Blank, main_template::InLeftColumn(main_ids::BtnCn2)->where);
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

std::string Appearance::LinkPicture(bool connected, bool phase) const {
    // Connected in phase true gives link_on_1, the picture LoadPictureSet starts with.
    return Picture(std::string(connected ? "link_on_" : "link_off_") + (phase ? '1' : '0'));
}

void Appearance::Resize(int width) {
    // The window may have been moved, so its corner is read afresh.
    const Rect now = m_controls->windowRect();
    m_controls->setWindowRect({now.left, now.top, width, Height});
}

}  // namespace vorn
