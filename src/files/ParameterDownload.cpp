/*
 * Builds both payloads once, in the constructor, then serves them by index as command and payload
 * pairs. The factories differ only in the source they record, which decides the frame count,
 * whether the register write is handed out, and the label text.
 */
#include "files/ParameterDownload.h"

#include "files/ConfigurationTexts.h"

namespace vorn {

ParameterDownload::ParameterDownload(ParameterBlockView block, Source source)
    : m_source(source),
      m_connectorFlags(
          BuildRegisterWrite(addr::ConnectorFlags, BlockRegister(block, addr::ConnectorFlags))),
      m_block(BuildBlockWrite(addr::ParameterBase, block)) {}

ParameterDownload ParameterDownload::OfOpenedFile(ParameterBlockView block) {
    return ParameterDownload(block, Source::OpenedFile);
}

ParameterDownload ParameterDownload::OfSpecialSetting(ParameterBlockView block) {
    return ParameterDownload(block, Source::SpecialSetting);
}

// The payload spans point into this object, so the download must outlive the frames taken from it.
QueuedFrame ParameterDownload::operator[](std::size_t i) const {
    if (m_source == Source::OpenedFile && i == 0) return {cmd::RegisterWrite, m_connectorFlags};
    return {cmd::BlockWrite, m_block};
}

std::size_t ParameterDownload::QueuedBytes() const {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < size(); ++i) bytes += 1 + (*this)[i].payload.size();
    return bytes;
}

std::optional<std::string_view> ParameterDownload::StatusLabelText() const {
    if (m_source == Source::OpenedFile) return config_text::Downloading;
    return std::nullopt;
}

}  // namespace vorn
