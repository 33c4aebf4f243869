// The configuration file (".dat"): any bytes are opened for a unit whose type the file's own type
// byte names and for one of another type. A short file or one of another type is refused, says
// what it should and changes nothing; an accepted file is the block and type byte of its first
// 1025 bytes, the download carries exactly that block, and its reload decodes it into a model
// whose every field stays within its register bits, the same whatever the image held beyond.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "FuzzCheck.h"
#include "ModelChecks.h"
#include "config/ChannelModelOps.h"
#include "files/ConfigurationFile.h"
#include "files/ConfigurationOpen.h"
#include "files/ConfigurationTexts.h"
#include "protocol/ImageDecoder.h"
#include "wire/Codes.h"

namespace {

using namespace vorn;
using fuzz::Check;

ChannelModel UnitOfType(int unitTypeCode) {
    ChannelModel model;
    ClearModel(model);
    model.selectedConnector = 3;
    model.unitTypeCode = unitTypeCode;
    model.parameterBlock.fill(0x5A);
    model.typeByteCell = 0xEE;
    return model;
}

void CheckRefused(const ChannelModel& before, std::span<const std::uint8_t> bytes) {
    ChannelModel model = before;
    const ConfigurationOpen open = OpenConfiguration(bytes, model.unitTypeCode);
    const bool queued = TakeOpenedFile(model, open).has_value();
    Check(open.step == ConfigurationOpen::Step::Refuse && !queued && model == before,
          "a refused file queues nothing and changes nothing");
    const bool shortFile = bytes.size() < static_cast<std::size_t>(ConfigurationFileSize);
    const bool boxed = open.refusal == config_text::ShortFile;
    Check(boxed == shortFile, "a short file is refused with its box, another type without one");
}

void CheckAccepted(const ChannelModel& before, std::span<const std::uint8_t> bytes) {
    const std::span<const std::uint8_t> block = bytes.first(ParameterBlockSize);
    ChannelModel model = before;
    const ConfigurationOpen open = OpenConfiguration(bytes, model.unitTypeCode);
    Check(open.step == ConfigurationOpen::Step::Ask && open.question == config_text::ApplyQuestion,
          "an accepted file is asked about before it goes to the unit");
    const std::optional<ParameterDownload> download = TakeOpenedFile(model, open);
    Check(download.has_value(), "an accepted file answered Yes is downloaded");
    Check(std::equal(block.begin(), block.end(), model.parameterBlock.begin()) &&
              model.typeByteCell == bytes[ParameterBlockSize],
          "the model takes the file's block and type byte");
    Check(download->size() == 2, "an opened file queues the flags write and the block write");
    const QueuedFrame flags = (*download)[0];
    const QueuedFrame blockWrite = (*download)[1];
    Check(flags.code == cmd::RegisterWrite && flags.payload.size() == 6 &&
              flags.payload[0] == 0x00 && flags.payload[1] == 0x80 &&
              std::equal(block.begin(), block.begin() + 4, flags.payload.begin() + 2),
          "register 0x8000 is written with the block's first four bytes");
    Check(blockWrite.code == cmd::BlockWrite &&
              blockWrite.payload.size() == 2 + static_cast<std::size_t>(ParameterBlockSize) &&
              blockWrite.payload[0] == 0x00 && blockWrite.payload[1] == 0x80 &&
              std::equal(block.begin(), block.end(), blockWrite.payload.begin() + 2),
          "the block write carries the file's block to 0x8000");

    // The reload after the download decodes the block; an image with the same first half and
    // anything after it decodes the same.
    ChannelModel reloaded = model;
    DecodeParameterImage(reloaded, ParameterBlockView(reloaded.parameterBlock));
    fuzz::CheckModel(reloaded);
    Check(std::equal(block.begin(), block.end(), reloaded.parameterBlock.begin()),
          "the reload leaves the block as the file gave it");
    Check(reloaded.selectedConnector == before.selectedConnector &&
              reloaded.unitTypeCode == before.unitTypeCode &&
              reloaded.typeByteCell == model.typeByteCell,
          "the reload touches neither the selection nor the unit type");
    ChannelModel fromImage = model;
    std::array<std::uint8_t, MemoryImageSize> image{};
    std::copy(block.begin(), block.end(), image.begin());
    std::fill(image.begin() + ParameterBlockSize, image.end(), std::uint8_t{0xA5});
    DecodeParameterImage(fromImage, ParameterBlockView(image.data(), ParameterBlockSize));
    Check(fromImage == reloaded, "the reload decodes as an image of the same block");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const bool whole = size >= static_cast<std::size_t>(ConfigurationFileSize);
    const int ownType = whole ? bytes[ParameterBlockSize] : 1;
    // Unit type codes have four bits: a type byte of 16 or more matches no unit.
    for (const int unitType : {ownType & 0xF, (ownType + 1) & 0xF}) {
        const ChannelModel before = UnitOfType(unitType);
        const OpenedConfiguration opened = ReadConfigurationFile(bytes, unitType);
        const bool accepted = whole && bytes[ParameterBlockSize] == unitType;
        Check(opened.accepted() == accepted, "a file is accepted exactly when whole and of type");
        if (!accepted) {
            Check(opened.block == ParameterBlock{} && opened.typeByte == 0,
                  "a refused file keeps nothing of what it holds");
            CheckRefused(before, bytes);
            continue;
        }
        CheckAccepted(before, bytes);

        // Saving the model that took the file writes the file's first 1025 bytes back.
        ChannelModel saved = before;
        TakeConfiguration(saved, opened);
        const ConfigurationFileBytes file = SaveConfiguration(saved);
        Check(std::equal(file.begin(), file.end(), bytes.begin()),
              "a saved configuration is the file it was opened from");
    }
    return 0;
}
