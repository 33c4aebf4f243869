/*
 * Checks the saved configuration file: 1024 bytes of parameter block followed by one unit type
 * byte. SaveConfiguration builds it from the model, ReadConfigurationFile judges bytes against the
 * connected unit's type without being given a model, and TakeConfiguration then puts an accepted
 * result into the model and reports whether it did. ConfigurationFileName settles the name by a
 * rule of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FilesFixtures.h"
#include "files/ConfigurationFile.h"

namespace vorn {
namespace {

using namespace files_test;

// A name is kept when its last path component is longer than four characters and ends in exactly
// ".dat". In "units/a.dat" that component has five characters and stays, while in "units/.dat" it
// has four and gains a second ending, although the whole path is longer.
TEST(ConfigurationFileName, DatIsAppendedUnlessTheNameEndsInItExactly) {
    struct Case {
        std::string chosen;
        std::string name;
    };
    const Case cases[] = {
        {"/t/unit", "/t/unit.dat"},
        {"/t/unit.dat", "/t/unit.dat"},
        {"/t/unit.DAT", "/t/unit.DAT.dat"},  // the comparison is case-sensitive
        {"/t/unit.Dat", "/t/unit.Dat.dat"},
        {".dat", ".dat.dat"},  // four characters are never enough
        {"a.dat", "a.dat"},
        {"dat", "dat.dat"},
        {"/t/unit.da", "/t/unit.da.dat"},
        {"/t/unit.dat.bak", "/t/unit.dat.bak.dat"},
        {"/t/unit.comp", "/t/unit.comp.dat"},
        // The rule looks at the file name alone, not at the folders before it.
        {"/home/u/.dat", "/home/u/.dat.dat"},
        {"/home/u/unit", "/home/u/unit.dat"},
        {"units.dat/unit", "units.dat/unit.dat"},
        {"units/.dat", "units/.dat.dat"},
        {"units/a.dat", "units/a.dat"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConfigurationFileName(c.chosen), c.name) << c.chosen;
}

TEST(SaveConfiguration, TheBlockThenTheLowByteOfTheUnitTypeCode) {
    ChannelModel model = ModelOf(PatternBlock(3), 5);
    const ConfigurationFileBytes file = SaveConfiguration(model);

    ASSERT_EQ(file.size(), 1025u);
    EXPECT_TRUE(std::equal(model.parameterBlock.begin(), model.parameterBlock.end(), file.begin()));
    EXPECT_EQ(file[0], 3);
    // The pattern is (index * 7 + seed) modulo 256. Here 1023 * 7 + 3 = 7164, which leaves 252;
    // with byte 0 above, this pins both ends of the block.
    EXPECT_EQ(file[1023], static_cast<std::uint8_t>((1023 * 7 + 3) & 0xFF));
    EXPECT_EQ(file[1024], 5);
    EXPECT_EQ(model.typeByteCell, 5);

    model.unitTypeCode = 0x10D;  // only the low byte is written
    EXPECT_EQ(SaveConfiguration(model)[1024], 0x0D);
}

TEST(SaveConfiguration, TwoSavesWithNothingBetweenGiveIdenticalFiles) {
    ChannelModel model = ModelOf(PatternBlock(9), 4);
    const ConfigurationFileBytes first = SaveConfiguration(model);
    const ConfigurationFileBytes second = SaveConfiguration(model);
    EXPECT_EQ(first, second);

    // Without a unit: type 0 and an all-zero block, still 1025 bytes.
    ChannelModel fresh;
    ClearModel(fresh);
    // A value-initialised file is all zeros, and that includes the type byte at index 1024.
    EXPECT_EQ(SaveConfiguration(fresh), ConfigurationFileBytes{});
}

TEST(ReadConfigurationFile, TheTypeByteMustMatchTheConnectedUnit) {
    struct Case {
        std::uint8_t fileType;
        int unitType;
        FileCheck check;
    };
    const Case cases[] = {
        {5, 5, FileCheck::Accepted},         {0, 0, FileCheck::Accepted},
        {15, 15, FileCheck::Accepted},       {4, 5, FileCheck::OtherUnitType},
        {5, 4, FileCheck::OtherUnitType},    {0, 1, FileCheck::OtherUnitType},
        {0x15, 5, FileCheck::OtherUnitType},  // the whole byte is compared
    };
    const ParameterBlock block = PatternBlock(1);
    for (const Case& c : cases) {
        const OpenedConfiguration opened =
            ReadConfigurationFile(FileBytes(block, c.fileType), c.unitType);
        // The cast makes the message print a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(opened.check, c.check) << int(c.fileType) << " on " << c.unitType;
        if (c.check == FileCheck::Accepted) {
            EXPECT_EQ(opened.block, block);
            EXPECT_EQ(opened.typeByte, c.fileType);
        } else {
            EXPECT_EQ(opened.block, ParameterBlock{}) << "a refused file keeps nothing";
        }
    }
}

TEST(ReadConfigurationFile, ShortFilesAreRefusedAndLongerOnesReadOnlyToTheirTypeByte) {
    const ParameterBlock block = PatternBlock(2);
    const std::vector<std::uint8_t> whole = FileBytes(block, 1);
    // 1024 is the edge case: the block is complete but the type byte is absent, so there is
    // nothing to compare with the unit's type.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4}, std::size_t{1024}}) {
        const std::span<const std::uint8_t> shorter(whole.data(), size);
        const OpenedConfiguration opened = ReadConfigurationFile(shorter, 1);
        EXPECT_EQ(opened.check, FileCheck::ShortFile) << size;
        EXPECT_EQ(opened.block, ParameterBlock{}) << size;
    }
    const OpenedConfiguration longer = ReadConfigurationFile(FileBytes(block, 1, 40), 1);
    EXPECT_EQ(longer.check, FileCheck::Accepted);
    EXPECT_EQ(longer.block, block);
}

TEST(TakeConfiguration, OnlyAnAcceptedFileReplacesTheBlockAndTheTypeByteCell) {
    ChannelModel model = ModelOf(PatternBlock(4), 1);
    model.typeByteCell = 1;
    // A copy of the whole model, held against it after each refusal.
    const ChannelModel before = model;

    std::vector<std::uint8_t> shortFile = FileBytes(PatternBlock(8), 1);
    // 1000 bytes cut into the block itself, whereas the second file has its full length and fails
    // on type 3 against 1. Both ways of being refused must leave the model as it was.
    shortFile.resize(1000);
    std::vector<std::uint8_t> otherType = FileBytes(PatternBlock(8), 3);
    for (std::vector<std::uint8_t>* bytes : {&shortFile, &otherType}) {
        EXPECT_FALSE(TakeConfiguration(model, ReadConfigurationFile(*bytes, 1)));
        EXPECT_EQ(model, before);
    }

    EXPECT_TRUE(TakeConfiguration(model, ReadConfigurationFile(FileBytes(PatternBlock(8), 1), 1)));
    EXPECT_EQ(model.parameterBlock, PatternBlock(8));
    EXPECT_EQ(model.typeByteCell, 1);
}

}  // namespace
}  // namespace vorn
