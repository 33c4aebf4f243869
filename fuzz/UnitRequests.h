#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "FedStream.h"
#include "FuzzCheck.h"
#include "wire/Codes.h"

namespace vorn::fuzz {

// What the connects and the operator's commands asked of the unit, and the frames the unit then
// received, each of which must have been asked for: the connect's three frames once per open,
// register reads for READ and the connect (and one more for a value cut short), register writes
// for Count Clear and OPEN with their values, block writes for a download with the block it
// sends, store configuration for Write to MEM, a table memory read for "Save data from table
// mem.". A press the window turns down still counts as asked: only frames nobody asked for fail.
// At most one memory read is out at a time: the unit answers each with a block, and a second
// read before the first's block came would have it answer both.
class UnitRequests {
  public:
    enum class MemoryRead { None, Parameter, Table };

    // A port open: the connect's start request, unit identity read and parameter memory read.
    void Opened() {
        m_connectStart = m_connectIdentity = m_connectParameters = true;
        m_asked.insert(addr::UnitIdentity);
    }
    void RawRead(std::uint16_t address) {
        ++m_reads[address];
        m_asked.insert(address);
    }
    void CountClear() {
        Write(addr::CountClear, 0);
        Write(addr::UpdateAtOrigin, 0);
    }
    void TableDownload() { ++m_tableDownloads; }
    // OPEN of a configuration whose parameter block is `block`: its connector flags, then all.
    void ParameterDownload(std::span<const std::uint8_t> block) {
        Write(addr::ConnectorFlags, static_cast<std::uint32_t>(block[0]) | block[1] << 8 |
                                        block[2] << 16 |
                                        static_cast<std::uint32_t>(block[3]) << 24);
        m_parameterBlocks.emplace_back(block.begin(), block.end());
    }
    void StoreConfiguration() { ++m_stores; }
    void TableMemoryRead() { ++m_tableReads; }

    // The memory read out has been answered or given up: a block was cut, the line was lost, or
    // the table memory read ended (saved or timed out).
    void BlockCut() { m_out = MemoryRead::None; }
    void LinkLost() { m_out = MemoryRead::None; }
    void TableMemoryReadEnded() {
        if (m_out == MemoryRead::Table) m_out = MemoryRead::None;
    }

    // A frame the unit received. `fed` tells how many values for an address the unit sent, each
    // of which may have been cut short and read again.
    void Received(std::uint8_t code, std::span<const std::uint8_t> payload, const FedStream& fed) {
        switch (code) {
            case cmd::StartRequest:
                Check(std::exchange(m_connectStart, false), "a start request only for a connect");
                return;
            case cmd::IdlePoll:
                return;
            case cmd::RegisterRead:
                return ReceivedRead(Address(payload), fed);
            case cmd::RegisterWrite: {
                const auto v = static_cast<std::uint32_t>(payload[2]) | payload[3] << 8 |
                               payload[4] << 16 | static_cast<std::uint32_t>(payload[5]) << 24;
                const auto credit = m_writes.find({Address(payload), v});
                Check(credit != m_writes.end() && credit->second > 0,
                      "a register write only as Count Clear or OPEN asked, with its value");
                --credit->second;
                return;
            }
            case cmd::BlockWrite:
                return ReceivedBlockWrite(Address(payload), payload.subspan(2));
            case cmd::StoreConfiguration:
                Check(Take(m_stores), "store configuration only for Write to MEM");
                return;
            case cmd::ReadTableMemory:
                Check(Take(m_tableReads), "a table memory read only for Save data from table mem.");
                return ReadOut(MemoryRead::Table);
            case cmd::ReadParameterMemory:
                Check(std::exchange(m_connectParameters, false),
                      "a parameter memory read only for a connect");
                return ReadOut(MemoryRead::Parameter);
            default:
                Check(false, "the unit receives only command frames");
        }
    }

  private:
    static std::uint16_t Address(std::span<const std::uint8_t> payload) {
        return static_cast<std::uint16_t>(payload[0] | payload[1] << 8);
    }
    static bool Take(int& credits) {
        if (credits == 0) return false;
        --credits;
        return true;
    }
    void Write(std::uint16_t address, std::uint32_t value) {
        ++m_writes[{address, value}];
        m_asked.insert(address);
    }

    void ReceivedRead(std::uint16_t address, const FedStream& fed) {
        if (address == addr::UnitIdentity && std::exchange(m_connectIdentity, false)) return;
        if (Take(m_reads[address])) return;
        // Read again: only an address asked for, once for each value of it the unit sent.
        std::size_t& again = m_readAgain[address];
        Check(m_asked.count(address) != 0 && again < fed.RegisterValuesFor(address),
              "a register read only for READ, a connect or a value of it cut short");
        ++again;
    }

    void ReceivedBlockWrite(std::uint16_t address, std::span<const std::uint8_t> data) {
        switch (address) {
            case addr::TableHalf0:
                Check(Take(m_tableDownloads), "a table block write only for a table download");
                ++m_secondHalves;
                return;
            case addr::TableHalf1:
                Check(Take(m_secondHalves), "the second table half only after the first");
                return;
            case addr::ParameterBase: {
                const auto block = std::find_if(m_parameterBlocks.begin(), m_parameterBlocks.end(),
                                                [&](const std::vector<std::uint8_t>& b) {
                                                    return std::equal(b.begin(), b.end(),
                                                                      data.begin(), data.end());
                                                });
                Check(block != m_parameterBlocks.end(),
                      "a parameter block write only for OPEN, with the file's block");
                m_parameterBlocks.erase(block);
                return;
            }
            default:
                Check(false, "a block write only to a table half or the parameter block");
        }
    }

    void ReadOut(MemoryRead read) {
        Check(m_out == MemoryRead::None,
              "no memory read while another is out, before its block came or the line was lost");
        m_out = read;
    }

    bool m_connectStart = false;
    bool m_connectIdentity = false;
    bool m_connectParameters = false;
    std::map<std::uint16_t, int> m_reads;
    std::map<std::uint16_t, std::size_t> m_readAgain;
    std::set<std::uint16_t> m_asked;
    std::map<std::pair<std::uint16_t, std::uint32_t>, int> m_writes;
    std::vector<std::vector<std::uint8_t>> m_parameterBlocks;
    int m_tableDownloads = 0;
    int m_secondHalves = 0;
    int m_stores = 0;
    int m_tableReads = 0;
    MemoryRead m_out = MemoryRead::None;
};

}  // namespace vorn::fuzz
