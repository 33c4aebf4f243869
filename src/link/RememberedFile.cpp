#include "link/RememberedFile.h"

#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace vorn::remembered_file {

namespace {

// A folder an environment variable names, when it names one the base directory rule accepts.
std::optional<std::filesystem::path> AbsoluteFolder(const char* variable) {
    if (!variable || *variable == '\0') return std::nullopt;
    std::filesystem::path folder(variable);
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

}  // namespace

std::optional<std::filesystem::path> InConfigFolder(std::string_view name,
                                                    const char* xdgConfigHome, const char* home) {
    std::optional<std::filesystem::path> config = AbsoluteFolder(xdgConfigHome);
    if (!config) {
        config = AbsoluteFolder(home);
        if (config) *config /= ".config";
    }
    if (!config) return std::nullopt;
    return *config / ConfigFolder / name;
}

bool WriteWhole(const std::filesystem::path& file, std::string_view text) {
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return false;
    }
    std::random_device random;
    std::filesystem::path temp = file;
    temp += ".tmp" + std::to_string(random());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    return true;
}

}  // namespace vorn::remembered_file
