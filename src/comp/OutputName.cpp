#include "comp/OutputName.h"

#include "wire/SavedFileName.h"

namespace vorn {

std::string OutputFileName(std::string_view chosen, const OutputFile& file) {
    return SavedFileName(chosen, file.extension);
}

}  // namespace vorn
