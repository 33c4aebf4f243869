#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#include "platform/IControls.h"
#include "platform/IWindowLogic.h"

namespace vorn {

// What the Parameter Setup dialog is opened for; the number is the one the owner hands over.
namespace entry_kind {
constexpr int Ratio = 0;
constexpr int Window = 1;
constexpr int Pulse = 2;
constexpr int TypeAndDirection = 3;
constexpr int HomeMethod = 4;
constexpr int Compensation = 5;
constexpr int PulsesPerRevolution = 6;
constexpr int Count = 7;
}  // namespace entry_kind

// What the opener fills before it runs the Parameter Setup dialog.
struct ParamEntry {
    int connector = 1;  // the selected connector, 1..4
    Rect placement;     // screen pixels: main window left + 200, top + the kind's offset, 400 x 200
    int entryKind = entry_kind::Ratio;
    std::int32_t leftValue = 0;
    std::int32_t rightValue = 0;
    std::int32_t divisionOffset = 0;  // kind 0 only
    int unitType = 0;                 // kinds 3, 4, 6: the owner's unit type code
};

// The Parameter Setup dialog (template 171). It works on its own copies of the values; on "Set
// Parameter" (button 1039 or Enter) it checks them, fills the owner's hand-back area (left,
// right, division offset, update mode), calls `postResult` and closes with kIdOk. The opener's
// `postResult` must only post WM_USER+1: the owner applies the values after the dialog closed.
// "Cancel" (1038), Esc and the close box end it with kIdCancel and hand back nothing.
class CParamDlg : public IWindowLogic {
  public:
    static constexpr int ResultOk = kIdOk;
    static constexpr int ResultCancel = kIdCancel;

    explicit CParamDlg(const ParamEntry& entry, std::span<std::int32_t, 4> handBack,
                       std::function<void()> postResult);

    void Attach(IControls& controls, ITimers& timers) override;
    void OnInitDialog() override;
    void OnCommand(int controlId) override;
    bool PreTranslateKeyDown(Key key) override;

  private:
    void SetUp();
    void SetParameter();
    void ShowLeftInHex();
    void Show(std::initializer_list<int> ids, bool shown);
    std::string Label(const char* pattern) const;

    IControls* m_controls = nullptr;
    int m_connector;
    Rect m_placement;
    int m_entryKind;
    std::string m_leftLabel;
    std::string m_rightLabel;
    std::int32_t m_leftValue;
    std::int32_t m_rightValue;
    std::span<std::int32_t, 4> m_handBack;
    int m_unitType;
    std::int32_t m_divisionOffset;
    std::function<void()> m_postResult;
};

}  // namespace vorn
