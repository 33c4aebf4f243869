#pragma once

#include <string>

namespace vorn {

// The file F1 opens in this run: the help file's choice (app/HelpFile.h) for the program's own
// folder, asking the file system which files are there.
class HelpLocation {
  public:
    static std::string ForThisProgram();
};

}  // namespace vorn
