#include "protocol/RegisterCodec.h"

#include "config/ChannelModelOps.h"
#include "config/InterpolationTable.h"
#include "config/ParameterBlock.h"
#include "config/StatusTexts.h"

namespace vorn {

namespace {

// The conversion wraps modulo 2^32, so -1 becomes 0xFFFFFFFF and the shifts and masks below work
// on unsigned values.
std::uint32_t Bits(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

std::uint16_t At(std::uint16_t base, int offset) {
    return static_cast<std::uint16_t>(base + offset);
}

// Interpolation is bits 0-2, the minimum edge bits 3-5 and the unit type bits 16-19. The edge code
// stays unshifted, which lets UnitConfigurationValue simply add it back: 0x0003002A gives 2, 0x28
// and 3.
void ApplyUnitIdentity(ChannelModel& model, std::uint32_t v, RegisterRefresh& refresh) {
    model.interpolationCode = static_cast<int>(v & 7);
    model.minimumEdgeCode = static_cast<int>(v & 0x38);
    model.unitTypeCode = static_cast<int>((v >> 16) & 0xF);
    // Each presentation starts from its usual figure: a 20 um scale, or 100 nm per count.
    if (model.resolutionPresentation()) {
        model.resolution = 100.0f;
    } else {
        model.scalePitch = 20.0f;
    }
    // Must follow the assignments above, because the pitch text is built from the model as it
    // stands at this point.
    RecomputeResolution(model, PitchFieldText(model));
    refresh.unitIdentity = true;
    refresh.interpolationItem = InterpolationItemForCode(model.interpolationCode);
    refresh.minimumEdgeItem = MinimumEdgeItemForCode(model.minimumEdgeCode);
}

// Bank 0x80 output groups of CN2..CN4.
bool ApplyOutputGroup(ChannelModel& model, int lo, std::uint32_t v, RegisterRefresh& refresh) {
    using namespace output_register;
    for (int k = 2; k <= 4; ++k) {
        // Groups start 0x30 apart and their last register is at offset 20, so at most one
        // connector matches. Low byte 0x74 is offset 52 for CN2, which is refused, then 4 for CN3,
        // its numerator.
        const int offset = lo - (addr::GroupBase(k) & 0xFF);
        if (!StoreOutputRegister(model.connector(k), offset, v)) continue;
        refresh.connector = k;
        // A division offset raises none of these three flags: the connector is reported, but any()
        // stays false.
        refresh.ratioText = offset == Denominator || offset == Numerator;
        refresh.windowText = offset == WindowMinimum || offset == WindowMaximum;
        refresh.pulseText = offset == PulseShape;
        return true;
    }
    return false;
}

}  // namespace

// Plain values are reinterpreted as signed, so 0xFFFFFFFF is stored as -1. An unknown offset,
// negative ones included, leaves the record untouched, which lets ApplyOutputGroup probe one
// connector after another.
bool StoreOutputRegister(ConnectorRecord& record, int offset, std::uint32_t value) {
    using namespace output_register;
    const auto v = static_cast<std::int32_t>(value);
    switch (offset) {
        case Denominator:
            record.denominator = v;
            return true;
        case Numerator:
            record.numerator = v;
            return true;
        case WindowMinimum:
            record.windowMinimum = v;
            return true;
        case WindowMaximum:
            record.windowMaximum = v;
            return true;
        case DivisionOffset:
            record.divisionOffset = v;
            return true;
        case PulseShape:
            // 0x05000064 splits into a width of 100 and a delay of 5; the delay read back is
            // always 0 to 255.
            record.pulseWidth = static_cast<int>(value & 0xFFFFFF);
            record.pulseDelay = static_cast<int>(value >> 24);
            return true;
        default:
            return false;
    }
}

// Each count is stored as reported and none is derived from another, so the four fields may
// disagree until all their responses have arrived.
bool StoreRotaryRegister(ConnectorRecord& record, int offset, std::uint32_t value) {
    using namespace rotary_register;
    const auto v = static_cast<std::int32_t>(value);
    switch (offset) {
        case PulsesPerRevolution:
            record.pulsesPerRevolution = v;
            return true;
        case Negative:
            record.negativePulsesPerRevolution = v;
            return true;
        case MinusOne:
            record.pulsesPerRevolutionMinusOne = v;
            return true;
        case Half:
            record.halfPulsesPerRevolution = v;
            return true;
        default:
            return false;
    }
}

RegisterWrites RatioWrites(const ChannelModel& model, int updateMode) {
    RegisterWrites writes;
    const int k = model.selectedConnector;
    if (!IsOutput(k)) return writes;
    const ConnectorRecord& record = model.connector(k);
    const std::uint16_t base = addr::GroupBase(k);
    writes.add(At(base, output_register::Numerator), Bits(record.numerator));
    writes.add(At(base, output_register::Denominator), Bits(record.denominator));
    writes.add(At(base, output_register::DivisionOffset), Bits(record.divisionOffset));
    // The command comes after the values it is to put into effect. It brings the list to its
    // capacity of four, so one more write in this sequence would be dropped by add.
    if (updateMode == UpdateNow) writes.add(addr::UpdateNow, 0);
    if (updateMode == UpdateAtOrigin) writes.add(addr::UpdateAtOrigin, 0);
    return writes;
}

// The limits go out as the record holds them, without a check of their order, and no update
// command follows.
RegisterWrites WindowWrites(const ChannelModel& model) {
    RegisterWrites writes;
    const int k = model.selectedConnector;
    if (!IsOutput(k)) return writes;
    const ConnectorRecord& record = model.connector(k);
    writes.add(At(addr::GroupBase(k), output_register::WindowMinimum), Bits(record.windowMinimum));
    writes.add(At(addr::GroupBase(k), output_register::WindowMaximum), Bits(record.windowMaximum));
    return writes;
}

RegisterWrites PulseShapeWrites(const ChannelModel& model) {
    RegisterWrites writes;
    const int k = model.selectedConnector;
    if (!IsOutput(k)) return writes;
    const ConnectorRecord& record = model.connector(k);
    // The entered width is not masked: one of 2^24 or more reaches into the delay bits.
    const std::uint32_t value =
        (Bits(record.pulseDelay) << 24) | static_cast<std::uint32_t>(record.pulseWidth);
    // A delay of 5 and a width of 100 give 0x05000064. Only the low eight bits of the delay
    // survive the shift.
    writes.add(At(addr::GroupBase(k), output_register::PulseShape), value);
    return writes;
}

RegisterWrites ConnectorFlagsWrites(const ChannelModel& model) {
    RegisterWrites writes;
    writes.add(addr::ConnectorFlags, model.connectorFlags);
    return writes;
}

// Both methods share one register, so both are sent whichever connector is selected; sending one
// alone would zero the other. Methods 2 for CN1 and 1 for CN2 give 0x0102.
RegisterWrites HomeMethodsWrites(const ChannelModel& model) {
    RegisterWrites writes;
    const std::uint32_t value = (Bits(model.connector(1).homeMethod) & 3) |
                                ((Bits(model.connector(2).homeMethod) & 3) << 8);
    writes.add(addr::HomeMethods, value);
    writes.add(addr::UpdateNow, 0);
    return writes;
}

RegisterWrites CompensationWordsWrites(const ChannelModel& model) {
    RegisterWrites writes;
    // The mask keeps a negative CN1 word out of CN2's half: -1 and 3 give 0x0003FFFF.
    const std::uint32_t value = (Bits(model.connector(1).compensationWord) & 0xFFFF) |
                                ((Bits(model.connector(2).compensationWord) & 0xFFFF) << 16);
    writes.add(addr::CompensationWords, value);
    return writes;
}

// Unlike the other builders it changes the model, but only after the connector check, so CN3 and
// CN4 records stay as they were. A count of 1024 derives -1024, 1023 and 512.
RegisterWrites PulsesPerRevolutionWrites(ChannelModel& model) {
    RegisterWrites writes;
    const int k = model.selectedConnector;
    if (k != 1 && k != 2) return writes;
    ConnectorRecord& record = model.connector(k);
    const std::int32_t count = record.pulsesPerRevolution;
    // Wrapping 32-bit arithmetic, as the unit's registers have it; C++ division truncates
    // toward zero, so -7 gives -3.
    record.negativePulsesPerRevolution = static_cast<std::int32_t>(0u - Bits(count));
    record.pulsesPerRevolutionMinusOne = static_cast<std::int32_t>(Bits(count) - 1u);
    record.halfPulsesPerRevolution = count / 2;
    using namespace rotary_register;
    const std::uint16_t base = addr::RotaryBase(k);
    writes.add(At(base, PulsesPerRevolution), Bits(record.pulsesPerRevolution));
    writes.add(At(base, Negative), Bits(record.negativePulsesPerRevolution));
    writes.add(At(base, MinusOne), Bits(record.pulsesPerRevolutionMinusOne));
    writes.add(At(base, Half), Bits(record.halfPulsesPerRevolution));
    return writes;
}

// Codes 2 and 0x28 with unit type 3 give 0x36A | 0x18000 = 0x1836A. The type sits one bit lower
// here than in the identity word, so that word cannot be sent back as it came.
std::uint32_t UnitConfigurationValue(const ChannelModel& model) {
    // Bits 6, 8 and 9 are always set; the unit type code rides along from bit 15.
    const auto value =
        static_cast<std::uint32_t>(model.interpolationCode + model.minimumEdgeCode + 0x340);
    return value | (static_cast<std::uint32_t>(model.unitTypeCode) << 15);
}

RegisterWrites UnitConfigurationWrites(const ChannelModel& model) {
    RegisterWrites writes;
    writes.add(addr::UnitConfiguration, UnitConfigurationValue(model));
    return writes;
}

// The model is taken non-const for the pulses-per-revolution case alone, and updateMode matters
// only to the ratio.
RegisterWrites SettingWrites(ChannelModel& model, EntryKind entryKind, int updateMode) {
    switch (entryKind) {
        case EntryKind::Ratio:
            return RatioWrites(model, updateMode);
        case EntryKind::Window:
            return WindowWrites(model);
        case EntryKind::Pulse:
            return PulseShapeWrites(model);
        case EntryKind::TypeAndDirection:
            return ConnectorFlagsWrites(model);
        case EntryKind::HomeMethod:
            return HomeMethodsWrites(model);
        case EntryKind::Compensation:
            return CompensationWordsWrites(model);
        case EntryKind::PulsesPerRevolution:
            return PulsesPerRevolutionWrites(model);
        default:
            return {};
    }
}

bool CopiesToParameterBlock(std::uint16_t address) {
    if (!InParameterBlock(address)) return false;
    return address != addr::UpdateNow && address != addr::UpdateAtOrigin &&
           address != addr::CountClear;
}

bool CopyToParameterBlock(std::span<std::uint8_t, ParameterBlockSize> block, std::uint16_t address,
                          std::uint32_t value) {
    // The block's bound also keeps a raw write to 0x83FD..0x83FF from running past its end.
    return CopiesToParameterBlock(address) && SetBlockRegister(block, address, value);
}

// An address that matches nothing returns a default refresh, with connector 0 and no flags set.
RegisterRefresh ApplyRegisterValue(ChannelModel& model, const RegisterValue& response) {
    RegisterRefresh refresh;
    const std::uint32_t v = response.value;
    if (response.hi == 0x88) {
        if (response.lo == (addr::UnitIdentity & 0xFF)) ApplyUnitIdentity(model, v, refresh);
        return refresh;
    }
    if (response.hi != 0x80) return refresh;

    const int lo = response.lo;
    switch (lo) {
        case 0x00:
            ApplyConnectorFlags(model, v, false);
            refresh.typeAndStates = true;
            return refresh;
        case 0x0C:
            // Both halves are passed on as 0 to 65535 without sign extension, so 0xFFFF arrives as
            // 65535.
            SetCompensationWord(model, 1, static_cast<int>(v & 0xFFFF));
            SetCompensationWord(model, 2, static_cast<int>(v >> 16));
            return refresh;
        case 0x10:
            // The response carries two bits per home method (the image carries four).
            model.connector(1).homeMethod = static_cast<int>(v & 3);
            model.connector(2).homeMethod = static_cast<int>((v >> 8) & 3);
            refresh.homeText = true;
            return refresh;
        default:
            break;
    }
    for (int k = 1; k <= 2; ++k) {
        // Low byte 0x64 is offset 52 for CN1, which is refused, then 4 for CN2, its negative
        // count. Rotary and output ranges do not overlap, so trying rotary first takes nothing
        // from the output groups.
        if (StoreRotaryRegister(model.connector(k), lo - (addr::RotaryBase(k) & 0xFF), v)) {
            refresh.connector = k;
            return refresh;
        }
    }
    // The result can be ignored: when no group matches, refresh is still at its defaults.
    ApplyOutputGroup(model, lo, v, refresh);
    return refresh;
}

}  // namespace vorn
