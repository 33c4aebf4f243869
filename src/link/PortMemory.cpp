#include "link/PortMemory.h"

#include <array>
#include <fstream>
#include <string_view>
#include <system_error>

#include "link/RememberedFile.h"
#include "wire/LeadingNumber.h"

namespace vorn {

namespace {

// The blanks of a text-mode read: what the C library's isspace calls blank.
bool IsBlank(char c) {
    return leading_number::IsBlank(c, NumberRules::Blanks::CSpace);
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
    return remembered_file::InConfigFolder(FileName, xdgConfigHome, home).value_or(here);
}

std::string PortMemory::RememberedText(int port) {
    return "COMPORT=  " + std::to_string(port);
}

bool PortMemory::WriteRememberedPort(const std::filesystem::path& file, int port) {
    return remembered_file::WriteWhole(file, RememberedText(port));
}

}  // namespace vorn
