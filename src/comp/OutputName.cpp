#include "comp/OutputName.h"

namespace vorn {

std::string OutputFileName(std::string_view chosen, const OutputFile& file) {
    std::string name(chosen);
    if (chosen.size() <= file.extension.size() || !chosen.ends_with(file.extension)) {
        name += file.extension;
    }
    return name;
}

}  // namespace vorn
