#pragma once

#include <string>

// Picture names shared by the window logic and the artwork. Every name exists in both sets:
// "set0/<name>" for the scale pitch presentation, "set1/<name>" for the resolution one.
//   logo
//   btn_<b>_normal, btn_<b>_pressed   b = logo mtr com hide cn1 cn2 cn3 cn4 save open
//   cn<k>_off, cn<k>_on               k = 1..4, the connector state pictures
//   link_on_0, link_on_1              connected, two phases so the indicator blinks
//   link_off_0, link_off_1            disconnected
//   header_cn<k>, header_com, header_full
//   badge_scale, badge_resolution     unit badges
//   cn2_blank                         stands in for the CN2 button on resolution units
namespace vorn::pictures {

inline std::string Name(int set, const std::string& name) {
    return "set" + std::to_string(set) + "/" + name;
}

}  // namespace vorn::pictures
