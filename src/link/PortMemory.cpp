#include "link/PortMemory.h"

#include <array>
#include <fstream>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>

#include "wire/LeadingNumber.h"

namespace vorn {

namespace {

// The blanks of a text-mode read: what the C library's isspace calls blank.
bool IsBlank(char c) {
    return leading_number::IsBlank(c, NumberRules::Blanks::CSpace);
}

// A folder an environment variable names, when it names one the base directory rule accepts.
std::optional<std::filesystem::path> AbsoluteFolder(const char* variable) {
    if (!variable || *variable == '\0') return std::nullopt;
    std::filesystem::path folder(variable);
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

}  // namespace

int PortMemory::ReadRememberedPort(const std::filesystem::path& file) {
    // Only a file is read: opening a pipe would wait for a writer and hold the start-up.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return DefaultPort;
    std::ifstream in(file, std::ios::binary);
    if (!in) return DefaultPort;
    std::array<char, MaxRead> buffer{};
    in.read(buffer.data(), buffer.size());
    const auto got = static_cast<std::size_t>(in.gcount());
    return ParseRememberedPort(std::string_view(buffer.data(), got));
}

int PortMemory::ParseRememberedPort(std::string_view text) {
    // A text read ends at the first NUL byte.
    text = text.substr(0, text.find('\0'));
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t wordStart = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i == wordStart) return DefaultPort;
    // Then an integer, as a formatted read takes it: blanks, a sign, decimal digits.
    return ReadLeadingNumber<int>(text.substr(i)).value_or(DefaultPort);
}

std::filesystem::path PortMemory::RememberedFile(bool startFolderHasFile, const char* xdgConfigHome,
                                                 const char* home) {
    const std::filesystem::path here(FileName);
    if (startFolderHasFile) return here;
    std::optional<std::filesystem::path> config = AbsoluteFolder(xdgConfigHome);
    if (!config) {
        config = AbsoluteFolder(home);
        if (config) *config /= ".config";
    }
    if (!config) return here;
    return *config / ConfigFolder / FileName;
}

std::string PortMemory::RememberedText(int port) {
    return "COMPORT=  " + std::to_string(port);
}

bool PortMemory::WriteRememberedPort(const std::filesystem::path& file, int port) {
    const std::string text = RememberedText(port);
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

}  // namespace vorn
