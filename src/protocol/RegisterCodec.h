#pragma once

#include <cstdint>
#include <span>

#include "config/ChannelModel.h"
#include "config/EntryKind.h"
#include "protocol/Frames.h"
#include "protocol/RegisterWrites.h"

// Between the unit's registers and the channel model: the setting write sequences (each reads
// what it sends from the model, for the selected connector), the parameter block copy, and the
// decoding of register value responses.
namespace vorn {

// Update modes of the ratio entry, as the Parameter Setup dialog hands them back.
inline constexpr int UpdateNow = 0;
inline constexpr int UpdateAtOrigin = 1;

// The registers of an output group (CN2..CN4) by their offset from the group base, and of a
// rotary group (CN1, CN2) by their offset from the rotary base.
namespace output_register {
inline constexpr int Denominator = 0;
inline constexpr int Numerator = 4;
inline constexpr int WindowMinimum = 8;
inline constexpr int WindowMaximum = 12;
inline constexpr int DivisionOffset = 16;
inline constexpr int PulseShape = 20;  // bits 0-23 pulse width, bits 24-31 pulse delay
inline constexpr int Last = PulseShape;
}  // namespace output_register
namespace rotary_register {
inline constexpr int PulsesPerRevolution = 0;
inline constexpr int Negative = 4;
inline constexpr int MinusOne = 8;
inline constexpr int Half = 12;
inline constexpr int Last = Half;
}  // namespace rotary_register

// Stores the value of the register at `offset` of connector's output or rotary group in its
// record, as the unit reports it; false for an offset that is no register of the group.
bool StoreOutputRegister(ConnectorRecord& record, int offset, std::uint32_t value);
bool StoreRotaryRegister(ConnectorRecord& record, int offset, std::uint32_t value);

// Ratio, CN2..CN4 only: numerator, denominator, division offset, then the update command
// register for update mode 0 or 1 (any other mode sends no update command).
RegisterWrites RatioWrites(const ChannelModel& model, int updateMode);
// Window, CN2..CN4 only: window minimum, window maximum.
RegisterWrites WindowWrites(const ChannelModel& model);
// Pulse, CN2..CN4 only: pulse delay << 24 | pulse width (the width is not masked).
RegisterWrites PulseShapeWrites(const ChannelModel& model);
// Type and direction, and the check boxes "Compensation" and "Window Range": the connector
// flags word.
RegisterWrites ConnectorFlagsWrites(const ChannelModel& model);
// Home method: both home methods (two bits each) to 0x8010, then "update now".
RegisterWrites HomeMethodsWrites(const ChannelModel& model);
// Compensation: both compensation words, CN1's in the low half.
RegisterWrites CompensationWordsWrites(const ChannelModel& model);
// Pulses per revolution, CN1 and CN2 only: first derives the negative, minus-one and half
// counts in the selected connector's record, then writes the four rotary registers.
RegisterWrites PulsesPerRevolutionWrites(ChannelModel& model);
// "Set Config.": interpolation code + minimum edge code + 0x340, OR unit type code << 15.
RegisterWrites UnitConfigurationWrites(const ChannelModel& model);
std::uint32_t UnitConfigurationValue(const ChannelModel& model);

// The sequence of an entry kind as the posted result of Parameter Setup runs it; empty for a
// number outside the seven kinds.
RegisterWrites SettingWrites(ChannelModel& model, EntryKind entryKind, int updateMode);

// Whether a write to this address is mirrored in the parameter block: only the registers inside
// 0x8000..0x83FC, never the command registers 0x80F4, 0x80F8 and 0x80FC.
bool CopiesToParameterBlock(std::uint16_t address);
// The copy the window makes for each register write it queues. Returns whether it copied.
bool CopyToParameterBlock(std::span<std::uint8_t, ParameterBlockSize> block, std::uint16_t address,
                          std::uint32_t value);

// What the window must redraw after a register value response. The model is already updated.
struct RegisterRefresh {
    // The connector the response concerns (1..4), 0 when it concerns none or several.
    int connector = 0;
    // 0x8000: the type text of the selected connector on 1030 and all four state pictures.
    bool typeAndStates = false;
    // 0x8010: the home text on 1066 when CN1 or CN2 is selected, from the CN1 texts.
    bool homeText = false;
    // The texts on 1031, 1034, 1036, each only if `connector` is the selected one.
    bool ratioText = false;
    bool windowText = false;
    bool pulseText = false;
    // 0x8804: select `interpolationItem` in combo 1038 (-1: leave it, the unit sent code 4),
    // `minimumEdgeItem` in combo 1047, show the unit type picture, put PitchFieldText and
    // PitchLabelText (config/StatusTexts.h) on 1054 and 1055, and apply the unit type's look.
    // The model already holds the codes, the unit type and the recomputed resolution.
    bool unitIdentity = false;
    int interpolationItem = -1;
    int minimumEdgeItem = -1;

    bool any() const {
        return typeAndStates || homeText || ratioText || windowText || pulseText || unitIdentity;
    }
};

// Stores a register value response in the model (bank 0x80 by its low byte, 0x8804 the unit
// identity; every other address changes nothing) and says what to redraw.
RegisterRefresh ApplyRegisterValue(ChannelModel& model, const RegisterValue& response);

}  // namespace vorn
