/*
 * Checks the language codes, the parsing of the remembered text and its round trip through a real
 * file. The first two tests work on strings alone. The fixture gives each file test a random path
 * under the temporary directory and removes it afterwards. The steps of the file test build on
 * each other, from a missing file to a written, a replaced and an unwritable one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "files/LanguageChoice.h"

namespace vorn {
namespace {

TEST(LanguageChoice, CodesAreKoAndEnOnly) {
    EXPECT_EQ(LanguageChoice::FromCode("ko"), Language::Given);
    EXPECT_EQ(LanguageChoice::FromCode("en"), Language::English);
    // An unknown code gives no value, unlike the remembered file below, which falls back to Given.
    // The match is on the whole code and minds case.
    for (const char* code : {"", "EN", "en_US", "kr", "english"})
        EXPECT_FALSE(LanguageChoice::FromCode(code).has_value()) << code;
    for (const Language l : {Language::Given, Language::English})
        EXPECT_EQ(LanguageChoice::FromCode(LanguageChoice::Code(l)), l);
}

TEST(LanguageChoice, ARememberedFileThatNamesNoLanguageMeansTheGivenTexts) {
    struct Case {
        std::string text;
        Language expected;
    };
    // Blanks and a CR around the value are dropped, but the key minds case. The length 12 takes in
    // the NUL after the 11 characters of "LANGUAGE=en", which a plain literal would lose.
    const Case cases[] = {
        {"LANGUAGE=en\n", Language::English},
        {"LANGUAGE=en", Language::English},
        {"  LANGUAGE= en \r\n", Language::English},
        {"LANGUAGE=ko\n", Language::Given},
        {"LANGUAGE=fr\n", Language::Given},
        {"language=en\n", Language::Given},
        {"\nLANGUAGE=en\n", Language::Given},  // only the first line counts
        {std::string("LANGUAGE=en\0", 12), Language::Given},
        {"", Language::Given},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageChoice::ParseRemembered(c.text), c.expected) << c.text;
}

class LanguageFile : public testing::Test {
  protected:
    LanguageFile() {
        std::random_device random;
        // Only the path is chosen here; the folder stays missing, so the first write has to create
        // it.
        m_folder = std::filesystem::temp_directory_path() /
                   ("vorn-language-test-" + std::to_string(random()) + std::to_string(random()));
    }
    ~LanguageFile() override {
        // With an error code remove_all reports a failure instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::filesystem::path m_folder;
};

TEST_F(LanguageFile, IsWrittenWholeAndReadBackMakingItsFolder) {
    const std::filesystem::path file = m_folder / "vorn-manager" / "language.cfg";
    EXPECT_EQ(LanguageChoice::ReadRemembered(file), Language::Given);  // missing
    ASSERT_TRUE(LanguageChoice::WriteRemembered(file, Language::English));
    EXPECT_EQ(LanguageChoice::ReadRemembered(file), Language::English);
    ASSERT_TRUE(LanguageChoice::WriteRemembered(file, Language::Given));
    EXPECT_EQ(LanguageChoice::ReadRemembered(file), Language::Given);
    // Nothing but the file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                            std::filesystem::directory_iterator()),
              1);
    // A folder in the file's place reads as the given texts and cannot be written.
    EXPECT_EQ(LanguageChoice::ReadRemembered(m_folder), Language::Given);
    // Here "x" is a regular file where the write needs a folder, so it fails whatever the user's
    // rights.
    std::filesystem::create_directories(m_folder / "plain");
    std::ofstream(m_folder / "plain" / "x") << "file";
    EXPECT_FALSE(LanguageChoice::WriteRemembered(m_folder / "plain" / "x" / "language.cfg",
                                                 Language::English));
}

}  // namespace
}  // namespace vorn
