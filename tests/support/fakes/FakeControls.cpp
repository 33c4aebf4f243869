/*
 * Holds the setters and getters that check an index or touch several fields; writes create a
 * missing record through m_controls[id], while reads go through get and never add one.
 */
#include "fakes/FakeControls.h"

namespace vorn {

void FakeControls::setSelected(int id, int index) {
    Control& c = m_controls[id];
    // A combo box refuses an index it has no item for, when it has items at all.
    const int count = static_cast<int>(c.lines.size());
    // With three lines, index 2 is kept, while 3 or -2 becomes -1. With no lines, whatever index
    // is given is stored unchecked.
    c.selected = (count > 0 && (index < -1 || index >= count)) ? -1 : index;
}

void FakeControls::setButtonPictures(int id, const std::string& normal,
                                     const std::string& pressed) {
    Control& c = m_controls[id];
    c.picture = normal;
    c.pressedPicture = pressed;
}

void FakeControls::deleteLine(int id, int index) {
    std::vector<std::string>& lines = m_controls[id].lines;
    // An index out of range changes no line, though the record now exists.
    if (index >= 0 && index < static_cast<int>(lines.size())) {
        lines.erase(lines.begin() + index);
    }
}

void FakeControls::setLineText(int id, int index, const std::string& line) {
    std::vector<std::string>& lines = m_controls[id].lines;
    if (index >= 0 && index < static_cast<int>(lines.size())) {
        lines[static_cast<std::size_t>(index)] = line;
    }
}

std::string FakeControls::line(int id, int index) const {
    const std::vector<std::string>& lines = get(id).lines;
    if (index < 0 || index >= static_cast<int>(lines.size())) return {};
    return lines[static_cast<std::size_t>(index)];
}

void FakeControls::setRange(int id, int low, int high) {
    Control& c = m_controls[id];
    c.rangeLow = low;
    c.rangeHigh = high;
}

const FakeControls::Control& FakeControls::get(int id) const {
    // Unknown ids share this one default record, which lets a const read answer without inserting
    // into the map.
    static const Control untouched;
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? untouched : it->second;
}

}  // namespace vorn
